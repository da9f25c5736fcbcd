/*
 * A plain text edit sits in a splitter, joined by a side panel once the first accordion item
 * arrives. Changes made in the edit pass through onEditTextChanged, which compares the characters
 * with the last known text before it reports them, while setText reports on its own. Reading goes
 * through shownText, and trimming touches only what text() returns, never the document.
 * Programmatic changes come in two kinds: setText starts afresh, whereas replaceText and
 * insertText edit through a cursor and can be undone.
 */
#include "qruvcodeeditor.h"

#include "qruvaccordionitem.h"
#include "qruvaccordionpanel.h"
#include "qruvcodetextedit.h"
#include "qruvjsonhighlighter.h"
#include "qruvjsonlayout.h"
#include "qruvresourcemanager.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QSplitter>
#include <QTextBlock>

namespace {

// A number that matches no known type falls back to plain text.
QRUVCodeEditor::ContentsType contentsTypeFromNumber(int type)
{
    return type == QRUVCodeEditor::Json ? QRUVCodeEditor::Json : QRUVCodeEditor::PlainText;
}

// Line ends without their white space, and no empty lines at the end.
QString trimmedText(const QString& text)
{
    // Indents and blank lines in between stay: "a  \n\n b \n\n" becomes "a\n\n b". A text of
    // nothing but white space comes out empty.
    QList<QString> lines = text.split(u'\n');
    for (QString& line : lines) {
        qsizetype end = line.size();
        while (end > 0 && line.at(end - 1).isSpace())
            --end;
        line.truncate(end);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join(u'\n');
}

} // namespace

QRUVCodeEditor::QRUVCodeEditor(ContentsType type, QWidget* parent)
    : QWidget(parent)
    , m_type(type)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    layout->addWidget(m_splitter);

    m_edit = new QRUVCodeTextEdit(m_splitter);
    m_edit->setObjectName(QStringLiteral("codeTextEdit"));
    m_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Measured after the fixed font is set, since it depends on that font: a blank 8 pixels wide
    // gives tab stops every 32.
    m_edit->setTabStopDistance(4 * m_edit->fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    m_edit->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_edit->setContextMenuPolicy(Qt::CustomContextMenu);
    m_splitter->addWidget(m_edit);
    // Extra width goes to the editor; the side panel, added later with factor 0, keeps its size.
    m_splitter->setStretchFactor(0, 1);
    setFocusProxy(m_edit);

    // The highlighter is decided here once, from the type given at construction.
    if (type == Json)
        m_highlighter = new QRUVJsonHighlighter(m_edit->document(), QRUVResourceManager::darkMode());

    connect(m_edit, &QPlainTextEdit::textChanged, this, &QRUVCodeEditor::onEditTextChanged);
    connect(m_edit, &QWidget::customContextMenuRequested, this, &QRUVCodeEditor::showContextMenu);
}

QRUVCodeEditor::QRUVCodeEditor(int type, QWidget* parent)
    : QRUVCodeEditor(contentsTypeFromNumber(type), parent)
{
}

QRUVCodeEditor::~QRUVCodeEditor() = default;

QString QRUVCodeEditor::shownText() const
{
    // toPlainText() would turn non-breaking spaces into blanks; the raw text
    // keeps them and marks line breaks with Unicode separators.
    QString text = m_edit->document()->toRawText();
    // Each separator is replaced by exactly one character, so offsets in the returned string still
    // match cursor positions in the document.
    text.replace(QChar::ParagraphSeparator, u'\n');
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

void QRUVCodeEditor::onEditTextChanged()
{
    // While setText is at work the edit's own signal is ignored; setText announces the change
    // itself once the remembered text is up to date.
    if (m_settingText)
        return;
    // Re-colouring the text also reports a change; only a change of the
    // characters counts.
    QString now = shownText();
    if (now == m_lastText)
        return;
    m_lastText = std::move(now);
    emit textChanged();
}

void QRUVCodeEditor::setText(const QString& text)
{
    // Loading plain text also clears the undo history. The guard makes the result exactly one
    // textChanged, which is sent even if the new text equals the old.
    m_settingText = true;
    m_edit->setPlainText(text);
    m_settingText = false;
    m_lastText = shownText();
    emit textChanged();
}

QString QRUVCodeEditor::text() const
{
    const QString text = shownText();
    return m_trimWhitespace ? trimmedText(text) : text;
}

void QRUVCodeEditor::setTextLines(const QList<QString>& lines)
{
    setText(lines.join(u'\n'));
}

QList<QString> QRUVCodeEditor::textLines() const
{
    const QString all = text();
    // Splitting an empty string would give one empty line; an empty editor is meant to give none.
    if (all.isEmpty())
        return {};
    return all.split(u'\n');
}

void QRUVCodeEditor::replaceText(const QString& text, bool keepCursorPosition)
{
    QString normalised = text;
    // Pairs go first: if single carriage returns were replaced before them, "a\r\nb" would gain an
    // empty line.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(u'\r', u'\n');
    // An equal text leaves the undo history, cursor and selection alone.
    if (normalised == shownText())
        return;

    const QTextCursor old = m_edit->textCursor();
    const int anchor = old.anchor();
    const int position = old.position();
    const int scroll = m_edit->verticalScrollBar()->value();
    const int hscroll = m_edit->horizontalScrollBar()->value();

    QTextCursor cursor(m_edit->document());
    // Selecting and inserting in one block makes the whole replacement a single undo step. The
    // cursor works on the document directly, so this takes effect in a read-only editor too.
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(normalised);
    cursor.endEditBlock();

    if (keepCursorPosition) {
        // characterCount includes the closing paragraph mark: "abc" counts 4, so the last valid
        // position is 3, and an old position of 8 is brought back to 3.
        const int last = qMax(0, m_edit->document()->characterCount() - 1);
        QTextCursor restored(m_edit->document());
        // Anchor first, then position with KeepAnchor, so a selection made backwards keeps its
        // direction.
        restored.setPosition(qMin(anchor, last));
        restored.setPosition(qMin(position, last), QTextCursor::KeepAnchor);
        m_edit->setTextCursor(restored);
        // Comes after setTextCursor, which may scroll to bring the cursor into view.
        m_edit->verticalScrollBar()->setValue(scroll);
        m_edit->horizontalScrollBar()->setValue(hscroll);
    } else {
        cursor.movePosition(QTextCursor::End);
        m_edit->setTextCursor(cursor);
    }
}

void QRUVCodeEditor::setReadOnly(bool readOnly)
{
    m_edit->setReadOnly(readOnly);
    // The cursor line is only highlighted where the user types.
    m_edit->setHighlightCurrentLine(m_edit->highlightCurrentLine());
}

bool QRUVCodeEditor::isReadOnly() const
{
    return m_edit->isReadOnly();
}

void QRUVCodeEditor::setLineNumbersVisible(bool visible, bool highlightCurrentLine)
{
    m_edit->setLineNumbersVisible(visible);
    m_edit->setHighlightCurrentLine(highlightCurrentLine);
}

bool QRUVCodeEditor::lineNumbersVisible() const
{
    return m_edit->lineNumbersVisible();
}

bool QRUVCodeEditor::highlightsCurrentLine() const
{
    return m_edit->highlightCurrentLine();
}

void QRUVCodeEditor::setTrimWhitespace(bool trim)
{
    m_trimWhitespace = trim;
}

void QRUVCodeEditor::setWordWrap(bool wrap)
{
    m_edit->setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
}

bool QRUVCodeEditor::wordWrap() const
{
    return m_edit->lineWrapMode() != QPlainTextEdit::NoWrap;
}

QString QRUVCodeEditor::formatJSON(const QString& text)
{
    return ruvLayoutJson(text);
}

void QRUVCodeEditor::addAccordionItem(QRUVAccordionItem* item)
{
    if (!item)
        return;
    // The panel exists only from the first item on; until then the editor has the splitter to
    // itself. The sizes 600 and 200 give a starting ratio of three to one.
    if (!m_panel) {
        m_panel = new QRUVAccordionPanel(m_splitter);
        m_splitter->addWidget(m_panel);
        m_splitter->setStretchFactor(1, 0);
        m_splitter->setSizes({3 * 200, 200});
    }
    // An item added twice must not be connected twice, or one request would insert its text two
    // times.
    if (m_panel->items().contains(item))
        return;
    m_panel->addItem(item);
    connect(item, &QRUVAccordionItem::insertTextRequested, this, &QRUVCodeEditor::insertText);
    // Applies a visibility chosen before there was a panel.
    m_panel->setVisible(m_accordionVisible);
}

QList<QRUVAccordionItem*> QRUVCodeEditor::accordionItems() const
{
    return m_panel ? m_panel->items() : QList<QRUVAccordionItem*>();
}

void QRUVCodeEditor::setAccordionVisible(bool visible)
{
    m_accordionVisible = visible;
    if (m_panel)
        m_panel->setVisible(visible);
}

bool QRUVCodeEditor::isAccordionVisible() const
{
    // Reports false while no panel exists, whatever has been set; the wish itself stays in
    // m_accordionVisible.
    return m_panel && m_accordionVisible;
}

void QRUVCodeEditor::insertText(const QString& text, int cursorOffset, int selectionLength, bool replaceSelection)
{
    if (m_edit->isReadOnly())
        return;
    QTextCursor cursor = m_edit->textCursor();
    // Without replacement the selection is kept and the text goes in behind it: the cursor
    // collapses to the selection's end, which then becomes the start used below.
    if (!replaceSelection && cursor.hasSelection())
        cursor.setPosition(cursor.selectionEnd());
    const int start = cursor.selectionStart();
    // Its own step of the undo history, not merged with typing around it.
    cursor.beginEditBlock();
    cursor.insertText(text);
    cursor.endEditBlock();

    const int length = int(text.size());
    // Offset and selection are held inside the inserted text: for "foo()" with offset 4 and length
    // 3, only 5 - 4 = 1 character is selected.
    const int offset = qBound(0, cursorOffset, length);
    const int selected = qBound(0, selectionLength, length - offset);
    cursor.setPosition(start + offset);
    cursor.setPosition(start + offset + selected, QTextCursor::KeepAnchor);
    m_edit->setTextCursor(cursor);
    // A request may come from the side panel; focus returns to the editor so that typing goes on
    // at the new cursor.
    m_edit->setFocus(Qt::OtherFocusReason);
}

void QRUVCodeEditor::populateMenu(QMenu* menu, bool includeEditCommands)
{
    if (!menu)
        return;

    if (includeEditCommands) {
        QAction* undo = menu->addAction(tr("&Undo"), QKeySequence::Undo, m_edit, &QPlainTextEdit::undo);
        QAction* redo = menu->addAction(tr("&Redo"), QKeySequence::Redo, m_edit, &QPlainTextEdit::redo);
        menu->addSeparator();
        QAction* cut = menu->addAction(tr("Cu&t"), QKeySequence::Cut, m_edit, &QPlainTextEdit::cut);
        QAction* copy = menu->addAction(tr("&Copy"), QKeySequence::Copy, m_edit, &QPlainTextEdit::copy);
        QAction* paste = menu->addAction(tr("&Paste"), QKeySequence::Paste, m_edit, &QPlainTextEdit::paste);
        menu->addSeparator();
        menu->addAction(tr("Select &All"), QKeySequence::SelectAll, m_edit, &QPlainTextEdit::selectAll);
        menu->addSeparator();
        // These states depend on the selection, undo history and clipboard, so they are worked out
        // each time the menu opens. Copy alone needs no editable text.
        connect(menu, &QMenu::aboutToShow, this, [this, undo, redo, cut, copy, paste] {
            const bool editable = !m_edit->isReadOnly();
            const bool selection = m_edit->textCursor().hasSelection();
            undo->setEnabled(editable && m_edit->document()->isUndoAvailable());
            redo->setEnabled(editable && m_edit->document()->isRedoAvailable());
            cut->setEnabled(editable && selection);
            copy->setEnabled(selection);
            paste->setEnabled(editable && m_edit->canPaste());
        });
    }

    QAction* format = nullptr;
    if (m_type == Json) {
        // Formats the untrimmed text and keeps the cursor, going through replaceText so that the
        // formatting can be undone.
        format = menu->addAction(tr("&Format JSON"), this, [this] { replaceText(formatJSON(shownText()), true); });
        format->setObjectName(QStringLiteral("formatJsonAction"));
    }
    QAction* lineNumbers = menu->addAction(tr("&Line Numbers"));
    lineNumbers->setObjectName(QStringLiteral("lineNumbersAction"));
    lineNumbers->setCheckable(true);
    connect(lineNumbers, &QAction::toggled, this, [this](bool on) { m_edit->setLineNumbersVisible(on); });

    QAction* wrap = menu->addAction(tr("&Word Wrap"));
    wrap->setObjectName(QStringLiteral("wordWrapAction"));
    wrap->setCheckable(true);
    connect(wrap, &QAction::toggled, this, &QRUVCodeEditor::setWordWrap);

    QAction* panel = menu->addAction(tr("&Side Panel"));
    panel->setObjectName(QStringLiteral("sidePanelAction"));
    panel->setCheckable(true);
    connect(panel, &QAction::toggled, this, &QRUVCodeEditor::setAccordionVisible);

    auto refresh = [this, format, lineNumbers, wrap, panel] {
        if (format)
            format->setEnabled(!m_edit->isReadOnly());
        // Ticking an action to mirror the current state would otherwise fire toggled and feed that
        // state back into the editor as if the user had chosen it.
        const QSignalBlocker b1(lineNumbers), b2(wrap), b3(panel);
        lineNumbers->setChecked(m_edit->lineNumbersVisible());
        wrap->setChecked(wordWrap());
        panel->setEnabled(m_panel != nullptr);
        panel->setChecked(isAccordionVisible());
    };
    // Run once now so the menu is right from the start, then again before each showing, since the
    // settings can also change elsewhere.
    refresh();
    connect(menu, &QMenu::aboutToShow, this, refresh);
}

QPlainTextEdit* QRUVCodeEditor::textEdit() const
{
    return m_edit;
}

void QRUVCodeEditor::showContextMenu(const QPoint& pos)
{
    QMenu* menu = m_edit->createStandardContextMenu(pos);
    menu->addSeparator();
    // The standard menu already brings the edit commands, so only the editor's own entries are
    // added.
    populateMenu(menu, false);
    // popup() returns while the menu is still open, so the menu has to delete itself when it
    // closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(m_edit->viewport()->mapToGlobal(pos));
}
