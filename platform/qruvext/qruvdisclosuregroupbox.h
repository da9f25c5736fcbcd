#pragma once

#include <QGroupBox>
#include <QString>

class QToolButton;

// A titled group whose content the user opens and closes with the arrow button in its title
// row (or, when the group is not checkable, by clicking its title). It is a QGroupBox: it
// takes a layout of its own, and setCheckable(true) gives it a check box in the title with
// toggled(bool) (unchecked, the content is disabled).
//
// A closed group shows only its title row; its content keeps its own shown or hidden state.
// Focus that reaches the content of a closed group (Tab) opens it.
class QRUVDisclosureGroupBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit QRUVDisclosureGroupBox(const QString& title, QWidget* parent = nullptr);
    ~QRUVDisclosureGroupBox() override;

    bool isOpen() const { return m_open; }
    void setIsOpen(bool open);

    QToolButton* disclosureButton() const { return m_button; }

signals:
    void openChanged(bool open);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void placeButton();
    void applyOpenState();
    int titleRowHeight() const;

    QToolButton* m_button = nullptr;
    bool m_open = true;
};
