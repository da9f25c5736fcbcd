/*
 * Stacks accordion items in a resizable column inside a scroll area, with the layout itself as the
 * only list of them.
 */
#include "qruvaccordionpanel.h"

#include "qruvaccordionitem.h"

#include <QVBoxLayout>

QRUVAccordionPanel::QRUVAccordionPanel(QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("accordionPanel"));
    setWidgetResizable(true);
    setFrameShape(QFrame::StyledPanel);
    m_column = new QWidget(this);
    m_layout = new QVBoxLayout(m_column);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(4);
    // This stretch must stay last, since addItem inserts at count() - 1: with two items the count
    // is 3 and the new one goes to index 2.
    m_layout->addStretch(1);
    setWidget(m_column);
}

void QRUVAccordionPanel::addItem(QRUVAccordionItem* item)
{
    if (!item || items().contains(item))
        return;
    item->setParent(m_column);
    // Before the stretch at the end, so the items stay at the top.
    m_layout->insertWidget(m_layout->count() - 1, item);
    // A widget is hidden by setParent and needs showing again.
    item->show();
}

QList<QRUVAccordionItem*> QRUVAccordionPanel::items() const
{
    QList<QRUVAccordionItem*> result;
    for (int i = 0; i < m_layout->count(); ++i) {
        // The stretch has no widget, so the cast gives null and skips it.
        if (auto* item = qobject_cast<QRUVAccordionItem*>(m_layout->itemAt(i)->widget()))
            result.append(item);
    }
    return result;
}
