#pragma once

#include <QList>
#include <QString>
#include <QWidget>

class QMenu;
class QPlainTextEdit;
class QRUVAccordionItem;
class QRUVAccordionPanel;
class QRUVCodeTextEdit;
class QRUVJsonHighlighter;
class QSplitter;

// A multi-line text editor for code and notes: a gutter of line numbers, a
// highlight of the cursor's line, colouring of JSON, and an optional side panel
// of accordion items whose entries insert ready-made text at the cursor.
//
// Text is exchanged with "\n" between lines. Every character the user sees is
// kept, non-breaking spaces included; a carriage return given to setText
// starts a new line. With whitespace trimming on, the text is read without
// the white space at the ends of its lines and without empty lines at its
// end; the shown text is left as it is.
class QRUVCodeEditor : public QWidget
{
    Q_OBJECT

public:
    // What the editor holds: plain text, or JSON (coloured, and laid out by
    // the Format JSON command).
    enum ContentsType {
        PlainText = 0,
        Json = 12,
    };

    explicit QRUVCodeEditor(ContentsType type = PlainText, QWidget* parent = nullptr);
    // The same with the type as a number; numbers other than those above mean plain text.
    QRUVCodeEditor(int type, QWidget* parent);
    ~QRUVCodeEditor() override;

    ContentsType contentsType() const { return m_type; }

    // Replaces the whole text and the editor's own undo history. Always
    // emits textChanged, also when the text stays the same.
    void setText(const QString& text);
    QString text() const;

    // The text as lines: setText of the lines joined with "\n", and text()
    // split at every "\n". An empty text has no lines, so
    // setTextLines(textLines()) leaves textLines() as it was.
    void setTextLines(const QList<QString>& lines);
    QList<QString> textLines() const;

    // Replaces the whole text as one step of the editor's own undo history
    // (Ctrl+Z brings the old text back). With `keepCursorPosition` the cursor
    // and the scroll position stay where they were, as far as the new text
    // reaches; otherwise the cursor goes to the end. The same text again
    // changes nothing and emits nothing.
    void replaceText(const QString& text, bool keepCursorPosition);

    void setReadOnly(bool readOnly);
    bool isReadOnly() const;

    // Shows or hides the gutter of line numbers, and switches the highlight
    // of the cursor's line on or off. Both are on for a new editor.
    void setLineNumbersVisible(bool visible, bool highlightCurrentLine);
    bool lineNumbersVisible() const;
    bool highlightsCurrentLine() const;

    void setTrimWhitespace(bool trim);
    bool trimWhitespace() const { return m_trimWhitespace; }

    // Long lines wrap at the editor's width (on for a new editor).
    void setWordWrap(bool wrap);
    bool wordWrap() const;

    // `text` laid out for reading when it is a JSON object or array (see
    // ruvLayoutJson); any other text is answered unchanged.
    static QString formatJSON(const QString& text);

    // Shows `item` in the side panel, which the editor then owns. Its entries
    // insert their text at the cursor (insertText). The panel appears with
    // the first item.
    void addAccordionItem(QRUVAccordionItem* item);
    QList<QRUVAccordionItem*> accordionItems() const;
    void setAccordionVisible(bool visible);
    bool isAccordionVisible() const;

    // Inserts `text` at the cursor, as insertTextRequested of an accordion
    // item describes, and gives the editor the focus. A read-only editor
    // ignores it. Offsets outside the inserted text are held to its ends.
    void insertText(const QString& text, int cursorOffset, int selectionLength, bool replaceSelection);

    // Adds the editor's commands to `menu`: with `includeEditCommands` first
    // Undo, Redo, Cut, Copy, Paste and Select All; then Format JSON (JSON
    // editors only), Line Numbers, Word Wrap and Side Panel. The commands act on
    // this editor and follow its state each time the menu opens.
    void populateMenu(QMenu* menu, bool includeEditCommands);

    // The text area itself (for focus handling and key input).
    QPlainTextEdit* textEdit() const;
    QRUVCodeTextEdit* codeTextEdit() const { return m_edit; }

signals:
    // On every change of the text, by the user or by a call.
    void textChanged();

private:
    QString shownText() const;
    void onEditTextChanged();
    void showContextMenu(const QPoint& pos);

    ContentsType m_type = PlainText;
    QSplitter* m_splitter = nullptr;
    QRUVCodeTextEdit* m_edit = nullptr;
    QRUVAccordionPanel* m_panel = nullptr;
    QRUVJsonHighlighter* m_highlighter = nullptr;
    QString m_lastText;
    bool m_trimWhitespace = false;
    bool m_settingText = false;
    bool m_accordionVisible = true;
};
