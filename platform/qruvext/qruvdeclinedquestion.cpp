#include "qruvdeclinedquestion.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

void QRUVDeclinedQuestion::remember(const void* edit, QWidget* field)
{
    m_edit = edit;
    // Posted behind the events of the action itself (the press after its focus change).
    QTimer::singleShot(0, &m_owner, [this, edit, focusBack = QPointer<QWidget>(field)] {
        if (m_edit == edit)
            m_edit = nullptr;
        if (focusBack && focusBack->isVisible())
            focusBack->setFocus(Qt::OtherFocusReason);
    });
}
