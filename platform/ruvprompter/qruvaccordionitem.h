#pragma once

#include <QString>
#include <QWidget>

class QToolButton;
class QVBoxLayout;

// One collapsible entry of an accordion: a header button with the title and,
// under it, a content widget that the header opens and closes. Subclasses
// provide the content; an entry of the content that the user chooses asks for
// text to be inserted (insertTextRequested), which the widget that shows the
// accordion carries out.
class QRUVAccordionItem : public QWidget
{
    Q_OBJECT

public:
    // `name` becomes the object name.
    explicit QRUVAccordionItem(const QString& name, QWidget* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);

    bool isExpanded() const;
    void setExpanded(bool expanded);

    QToolButton* headerButton() const { return m_header; }

signals:
    // `text` is to be inserted at the cursor; afterwards the cursor stands
    // `cursorOffset` characters into the inserted text and selects
    // `selectionLength` characters from there. With `replaceSelection` the
    // inserted text replaces a selection, otherwise it goes after it.
    void insertTextRequested(const QString& text, int cursorOffset, int selectionLength, bool replaceSelection);

protected:
    // The widget shown under the header; the item becomes its parent.
    void setContentWidget(QWidget* content);

private:
    QToolButton* m_header = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_layout = nullptr;
};
