/*
 * Draws line numbers in a strip beside the text and tints the cursor's line, on top of what
 * QPlainTextEdit does. The strip is a child widget that hands its painting back to the editor,
 * which walks the text blocks down from the first visible one. The editor makes room for the strip
 * through its viewport margin and works that out again when the line count, size or font changes.
 * Scroll and repaint requests of the viewport are passed on to the strip, which keeps the two
 * level.
 */
#include "qruvcodetextedit.h"

#include <QPainter>
#include <QPaintEvent>
#include <QTextBlock>

namespace {

class LineNumberArea : public QWidget
{
public:
    explicit LineNumberArea(QRUVCodeTextEdit* editor)
        : QWidget(editor)
        , m_editor(editor)
    {
        setObjectName(QStringLiteral("lineNumberArea"));
    }

    QSize sizeHint() const override { return {m_editor->lineNumberAreaWidth(), 0}; }

protected:
    void paintEvent(QPaintEvent* event) override { m_editor->paintLineNumberArea(event); }

private:
    QRUVCodeTextEdit* m_editor;
};

} // namespace

QRUVCodeTextEdit::QRUVCodeTextEdit(QWidget* parent)
    : QPlainTextEdit(parent)
    , m_lineNumberArea(new LineNumberArea(this))
{
    connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { updateGutterGeometry(); });
    connect(this, &QPlainTextEdit::updateRequest, this, &QRUVCodeTextEdit::onUpdateRequest);
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        updateCurrentLineHighlight();
        if (m_lineNumbersVisible)
            m_lineNumberArea->update();
    });
    updateGutterGeometry();
    updateCurrentLineHighlight();
}

void QRUVCodeTextEdit::setLineNumbersVisible(bool visible)
{
    m_lineNumbersVisible = visible;
    updateGutterGeometry();
}

void QRUVCodeTextEdit::setHighlightCurrentLine(bool highlight)
{
    m_highlightCurrentLine = highlight;
    updateCurrentLineHighlight();
}

int QRUVCodeTextEdit::lineNumberAreaWidth() const
{
    if (!m_lineNumbersVisible)
        return 0;
    int digits = 1;
    // Counts decimal digits by division: 120 lines go to 12 and then 1, which gives 3; 1000 lines
    // give 4 and widen the gutter by one digit.
    for (int count = qMax(1, blockCount()); count >= 10; count /= 10)
        ++digits;
    // Room for three digits at least, so the text does not jump while typing the first lines.
    digits = qMax(digits, 3);
    return 8 + fontMetrics().horizontalAdvance(QLatin1Char('9')) * digits;
}

QList<int> QRUVCodeTextEdit::visibleLineNumbers() const
{
    QList<int> numbers;
    QTextBlock block = firstVisibleBlock();
    // contentOffset turns the document position into viewport coordinates. The top is negative
    // when the first block is partly scrolled out of view.
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    const int bottomEdge = viewport()->height();
    while (block.isValid() && top <= bottomEdge) {
        // A wrapped line is still one block, so it yields one number however many rows it fills.
        if (block.isVisible())
            numbers.append(block.blockNumber() + 1);
        top += blockBoundingRect(block).height();
        block = block.next();
    }
    return numbers;
}

void QRUVCodeTextEdit::paintLineNumberArea(QPaintEvent* event)
{
    QPainter painter(m_lineNumberArea);
    const QPalette pal = palette();
    painter.fillRect(event->rect(), pal.color(QPalette::AlternateBase));

    const int currentBlock = textCursor().blockNumber();
    const int width = m_lineNumberArea->width() - 4;
    QTextBlock block = firstVisibleBlock();
    qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
    while (block.isValid() && top <= event->rect().bottom()) {
        const qreal height = blockBoundingRect(block).height();
        // Blocks above the area to repaint are stepped over, not skipped outright, because each
        // top is the sum of the heights before it.
        if (block.isVisible() && top + height >= event->rect().top()) {
            QFont font = this->font();
            const bool current = block.blockNumber() == currentBlock;
            font.setBold(current);
            painter.setFont(font);
            QColor colour = pal.color(QPalette::Text);
            if (!current)
                colour.setAlphaF(0.55f);
            painter.setPen(colour);
            // The box is one text row high, which keeps the number of a wrapped line beside its
            // first row.
            painter.drawText(QRectF(0, top, width, fontMetrics().height()), Qt::AlignRight | Qt::AlignVCenter,
                             QString::number(block.blockNumber() + 1));
        }
        top += height;
        block = block.next();
    }
}

void QRUVCodeTextEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    updateGutterGeometry();
}

void QRUVCodeTextEdit::changeEvent(QEvent* event)
{
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
        updateGutterGeometry();
        updateCurrentLineHighlight();
    }
}

void QRUVCodeTextEdit::updateGutterGeometry()
{
    const int width = lineNumberAreaWidth();
    // The margin and the gutter's geometry use the same width; if they differed, the gutter would
    // cover text or leave a gap.
    setViewportMargins(width, 0, 0, 0);
    m_lineNumberArea->setVisible(m_lineNumbersVisible);
    const QRect area = contentsRect();
    m_lineNumberArea->setGeometry(QRect(area.left(), area.top(), width, area.height()));
    m_lineNumberArea->update();
}

void QRUVCodeTextEdit::updateCurrentLineHighlight()
{
    QList<QTextEdit::ExtraSelection> selections;
    if (m_highlightCurrentLine && !isReadOnly()) {
        QTextEdit::ExtraSelection selection;
        QColor colour = palette().color(QPalette::Highlight);
        colour.setAlphaF(0.12f);
        selection.format.setBackground(colour);
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        selection.cursor = textCursor();
        // Only the position is kept, so one line is tinted even when the user has selected
        // several.
        selection.cursor.clearSelection();
        selections.append(selection);
    }
    setExtraSelections(selections);
}

void QRUVCodeTextEdit::onUpdateRequest(const QRect& rect, int dy)
{
    if (!m_lineNumbersVisible)
        return;
    // A scroll shifts the pixels already painted by dy; otherwise just the rows that changed in
    // the viewport are painted again.
    if (dy != 0)
        m_lineNumberArea->scroll(0, dy);
    else
        m_lineNumberArea->update(0, rect.y(), m_lineNumberArea->width(), rect.height());
    if (rect.contains(viewport()->rect()))
        updateGutterGeometry();
}
