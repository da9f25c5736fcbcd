#pragma once

#include <QList>
#include <QScrollArea>

class QRUVAccordionItem;
class QVBoxLayout;

// A scrolling column of accordion items, top to bottom in the order added.
class QRUVAccordionPanel : public QScrollArea
{
    Q_OBJECT

public:
    explicit QRUVAccordionPanel(QWidget* parent = nullptr);

    // Appends `item`; the panel becomes its parent and owns it.
    void addItem(QRUVAccordionItem* item);
    QList<QRUVAccordionItem*> items() const;

private:
    QWidget* m_column = nullptr;
    QVBoxLayout* m_layout = nullptr;
};
