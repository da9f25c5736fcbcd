#pragma once

#include <QPlainTextEdit>

class QPaintEvent;
class QResizeEvent;

// The text area of QRUVCodeEditor: a plain-text editor with an optional gutter
// of line numbers on its left and an optional highlight of the line that holds
// the cursor.
class QRUVCodeTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit QRUVCodeTextEdit(QWidget* parent = nullptr);

    void setLineNumbersVisible(bool visible);
    bool lineNumbersVisible() const { return m_lineNumbersVisible; }
    void setHighlightCurrentLine(bool highlight);
    bool highlightCurrentLine() const { return m_highlightCurrentLine; }

    // The gutter widget (hidden when line numbers are off) and its width in pixels.
    QWidget* lineNumberArea() const { return m_lineNumberArea; }
    int lineNumberAreaWidth() const;

    // The numbers the gutter shows, top to bottom, for the lines now on screen.
    QList<int> visibleLineNumbers() const;

    // Paints the gutter; called by the gutter widget.
    void paintLineNumberArea(QPaintEvent* event);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateGutterGeometry();
    void updateCurrentLineHighlight();
    void onUpdateRequest(const QRect& rect, int dy);

    QWidget* m_lineNumberArea = nullptr;
    bool m_lineNumbersVisible = true;
    bool m_highlightCurrentLine = true;
};
