#include "qruvcombobox.h"

#include "qruvlineedit.h"

#include <QAction>

QRUVComboBox::QRUVComboBox(const QString& name, QWidget* parent) : QComboBox(parent)
{
    setObjectName(name);
    setInsertPolicy(QComboBox::NoInsert);
}

QRUVComboBox::~QRUVComboBox() = default;

void QRUVComboBox::setLineEdit(QRUVLineEdit* lineEdit)
{
    if (!lineEdit)
        return;
    QComboBox::setLineEdit(lineEdit);
    // Taking the line edit over shows its side buttons whatever their actions say (a
    // validity sign would show on a valid text); put them back in step.
    for (QAction* action : lineEdit->actions()) {
        for (QObject* object : action->associatedObjects()) {
            auto* button = qobject_cast<QWidget*>(object);
            if (button && button->parentWidget() == lineEdit)
                button->setVisible(action->isVisible());
        }
    }
    m_ruvLineEdit = lineEdit;
    setInsertPolicy(QComboBox::NoInsert);
    // The default completer completes inline and ignores letter case; typed names must stay
    // exactly as typed.
    setCompleter(nullptr);
}
