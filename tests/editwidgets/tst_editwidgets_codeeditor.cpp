/*
 * Tests QRUVCodeEditor from plain text storage up to its menus. Text goes in through setText,
 * setTextLines, replaceText, key events or an accordion entry, and is read back through text or
 * textLines along with cursor, undo and signal counts. Further tests cover the static JSON
 * formatter, the highlighter of a Json editor and the line number gutter. Accordion items reach
 * the editor through addAccordionItem, which also makes it responsible for deleting them. Tests
 * that need focus, visibility or geometry show the editor and wait for its window first.
 */
#include "qruvcodeeditor.h"
#include "qruvcodetextedit.h"
#include "qruvjsonhighlighter.h"
#include "qruvlistviewaccordionitem.h"

#include <QJsonDocument>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QToolButton>

using Lines = QList<QString>;

class CodeEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void linesRoundTrip_data();
    void linesRoundTrip();
    void setTextKeepsEveryCharacter();
    void typingIsReadBack();
    void textChangedOnEveryChangeOnly();
    void replaceTextIsOneUndoStepAndKeepsCursor();
    void readOnlyRefusesTyping();

    void formatJson_data();
    void formatJson();
    void formatJsonLeavesNonJsonUnchanged_data();
    void formatJsonLeavesNonJsonUnchanged();

    void jsonIsColoured();
    void lineNumberGutter();

    void accordionDoubleClickInsertsAtCursor();
    void accordionInsertionOptions_data();
    void accordionInsertionOptions();
    void accordionReturnKeyAndReadOnly();
    void accordionItemsBelongToEditor();

    void menuCommands();
};

// The third column differs from the second where trimming is on and has something to remove, or
// where the text is one empty line.
void CodeEditorTest::linesRoundTrip_data()
{
    QTest::addColumn<bool>("trim");
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<Lines>("readBack");

    // Qt's plain text conversion turns a non-breaking space into an ordinary one, so a row with
    // this character catches an editor that reads its document that way.
    const QString nbsp(QChar(0x00A0));
    QTest::newRow("no lines") << false << Lines{} << Lines{};
    // A text document has at least one paragraph even when empty, so one empty line and no lines
    // look the same and both read as none.
    QTest::newRow("one empty line reads as none") << false << Lines{QString()} << Lines{};
    QTest::newRow("one line") << false << Lines{"Added a port"} << Lines{"Added a port"};
    QTest::newRow("empty lines inside and at the end") << false << Lines{"a", "", "b", ""} << Lines{"a", "", "b", ""};
    QTest::newRow("leading empty line") << false << Lines{"", "b"} << Lines{"", "b"};
    QTest::newRow("white space kept untrimmed") << false << Lines{"  a  ", "\tb"} << Lines{"  a  ", "\tb"};
    // Trimming works on the end of a line and leaves its indentation: "  a  " becomes "  a".
    QTest::newRow("trim line ends") << true << Lines{"  a  ", "b\t", "c"} << Lines{"  a", "b", "c"};
    // The line of two spaces becomes empty first and then falls away with the other empty lines at
    // the end, leaving just "a".
    QTest::newRow("trim empty lines at the end") << true << Lines{"a", "", "  ", ""} << Lines{"a"};
    QTest::newRow("trim keeps empty lines inside") << true << Lines{"a", "", "b"} << Lines{"a", "", "b"};
    QTest::newRow("trim blank only") << true << Lines{"   ", "\t"} << Lines{};
    QTest::newRow("non-breaking space inside kept") << true << Lines{"a" + nbsp + "b"} << Lines{"a" + nbsp + "b"};
    QTest::newRow("markup kept") << false << Lines{"<b>Note</b> &amp; <i>more</i>"}
                                 << Lines{"<b>Note</b> &amp; <i>more</i>"};
}

void CodeEditorTest::linesRoundTrip()
{
    QFETCH(bool, trim);
    QFETCH(Lines, lines);
    QFETCH(Lines, readBack);

    QRUVCodeEditor editor(QRUVCodeEditor::PlainText, nullptr);
    editor.setTrimWhitespace(trim);
    editor.setTextLines(lines);
    QCOMPARE(editor.textLines(), readBack);

    // Putting back what was read changes nothing.
    editor.setTextLines(editor.textLines());
    QCOMPARE(editor.textLines(), readBack);
    // Holds with trimming on as well, because the step before stored lines that were already
    // trimmed.
    QCOMPARE(editor.text(), readBack.join(u'\n'));
}

void CodeEditorTest::setTextKeepsEveryCharacter()
{
    QRUVCodeEditor editor(0, nullptr);
    QCOMPARE(editor.contentsType(), QRUVCodeEditor::PlainText);
    // Mixes an accent, a non-breaking space, an empty line, Chinese characters, a character that
    // takes two UTF-16 units, and a line break at the end.
    const QString text = QStringLiteral("caf\u00e9 \u00a0x\n\n\u4e2d\u6587 \U0001F600\n");
    editor.setText(text);
    QCOMPARE(editor.text(), text);

    // A carriage return with line feed counts as one break and a lone carriage return as another,
    // so three lines come back with no empty one between them.
    editor.setText(QStringLiteral("a\r\nb\rc"));
    QCOMPARE(editor.textLines(), (Lines{"a", "b", "c"}));

    // The contents type is passed as a number: 12 gives Json, while 0 and 7 both give PlainText.
    QCOMPARE(QRUVCodeEditor(12, nullptr).contentsType(), QRUVCodeEditor::Json);
    QCOMPARE(QRUVCodeEditor(7, nullptr).contentsType(), QRUVCodeEditor::PlainText);
}

void CodeEditorTest::typingIsReadBack()
{
    QRUVCodeEditor editor;
    editor.setTrimWhitespace(true);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.setFocus();
    // The two blanks at the end are removed on reading, since trimming is on.
    QTest::keyClicks(editor.textEdit(), QStringLiteral("first line  "));
    QTest::keyClick(editor.textEdit(), Qt::Key_Return);
    QTest::keyClicks(editor.textEdit(), QStringLiteral("second"));
    QTest::keyClick(editor.textEdit(), Qt::Key_Return);
    // The second Return leaves an empty paragraph between "second" and "third"; trimming keeps it
    // because it is not at the end.
    QTest::keyClick(editor.textEdit(), Qt::Key_Return);
    // Shift+Return breaks the line inside the paragraph; it reads as a new line too.
    QTest::keyClicks(editor.textEdit(), QStringLiteral("third"));
    QTest::keyClick(editor.textEdit(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(editor.textEdit(), QStringLiteral("fourth"));
    QCOMPARE(editor.textLines(), (Lines{"first line", "second", "", "third", "fourth"}));
}

void CodeEditorTest::textChangedOnEveryChangeOnly()
{
    QRUVCodeEditor editor(QRUVCodeEditor::Json, nullptr);
    QSignalSpy spy(&editor, &QRUVCodeEditor::textChanged);

    editor.setText(QStringLiteral("{\"a\": 1}"));
    QCOMPARE(spy.count(), 1);
    editor.setText(QStringLiteral("{\"a\": 1}"));
    QCOMPARE(spy.count(), 2); // setText always reports
    // Empties the editor so that the typing below yields exactly "[1]", which the later
    // replaceText call relies on.
    editor.setText(QString());
    QCOMPARE(spy.count(), 3);

    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTest::keyClicks(editor.textEdit(), QStringLiteral("[1]"));
    // One signal for each of the three keys: 3 + 3 = 6.
    QCOMPARE(spy.count(), 6);

    // Re-colouring is no change of the text.
    const auto* highlighter = editor.findChild<QRUVJsonHighlighter*>();
    QVERIFY(highlighter);
    // Colouring alters formats in the document, which Qt can report as a content change, so the
    // editor has to tell that apart from a change of text. The cast is needed because the pointer
    // above is to a const object.
    const_cast<QRUVJsonHighlighter*>(highlighter)->rehighlight();
    QCOMPARE(spy.count(), 6);

    // Unlike setText, replaceText with the text already there reports nothing.
    editor.replaceText(QStringLiteral("[1]"), true);
    QCOMPARE(spy.count(), 6);
    editor.replaceText(QStringLiteral("[2]"), true);
    // Replacing takes out the old text and puts in the new, yet it must be reported once.
    QCOMPARE(spy.count(), 7);
}

void CodeEditorTest::replaceTextIsOneUndoStepAndKeepsCursor()
{
    QRUVCodeEditor editor;
    editor.setText(QStringLiteral("line one\nline two\nline three"));
    QTextCursor cursor = editor.textEdit()->textCursor();
    // "line one" and its line break take up 9 positions, so 12 lies before the last letter of
    // "line" in the second line. The replacement keeps the length of the text before it, so the
    // cursor should not move.
    cursor.setPosition(12);
    editor.textEdit()->setTextCursor(cursor);

    editor.replaceText(QStringLiteral("LINE one\nline two\nline three\nline four"), true);
    QCOMPARE(editor.text(), QStringLiteral("LINE one\nline two\nline three\nline four"));
    QCOMPARE(editor.textEdit()->textCursor().position(), 12);

    // A shorter text holds the cursor to its end.
    editor.replaceText(QStringLiteral("ab"), true);
    // Position 12 is beyond the two characters now present, so it is held to 2.
    QCOMPARE(editor.textEdit()->textCursor().position(), 2);

    // Each replaceText call is one undo step, so two undos walk back through the two replacements
    // in turn.
    editor.textEdit()->undo();
    QCOMPARE(editor.text(), QStringLiteral("LINE one\nline two\nline three\nline four"));
    editor.textEdit()->undo();
    QCOMPARE(editor.text(), QStringLiteral("line one\nline two\nline three"));

    editor.replaceText(QStringLiteral("xyz"), false);
    // With false the old position is not restored and the cursor ends behind the new text, whose
    // length is 3.
    QCOMPARE(editor.textEdit()->textCursor().position(), 3);
}

void CodeEditorTest::readOnlyRefusesTyping()
{
    QRUVCodeEditor editor(QRUVCodeEditor::Json, nullptr);
    editor.setReadOnly(true);
    QVERIFY(editor.isReadOnly());
    // Read-only stops the user, not the program: setText still works after setReadOnly.
    editor.setText(QStringLiteral("{}"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QTest::keyClicks(editor.textEdit(), QStringLiteral("abc"));
    QCOMPARE(editor.text(), QStringLiteral("{}"));
}

// The layout is four spaces for each level, one member or element to a line, and a line break at
// the end. The expected texts keep repeated names and number spellings, which a trip through
// QJsonDocument would lose: as a double, 9007199254740993 (2^53 + 1) would come back as
// 9007199254740992. The formatter therefore has to carry over the source text of each value.
void CodeEditorTest::formatJson_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");

    QTest::newRow("object") << QStringLiteral(R"({"name":"A","count":2})")
                            << QStringLiteral("{\n    \"name\": \"A\",\n    \"count\": 2\n}\n");
    QTest::newRow("nested and arrays")
        << QStringLiteral(R"({"a":[1,{"b":null}],"c":true})")
        << QStringLiteral("{\n    \"a\": [\n        1,\n        {\n            \"b\": null\n        }\n    ],\n"
                          "    \"c\": true\n}\n");
    // An empty container stays on one line and loses the blanks inside it.
    QTest::newRow("empty containers") << QStringLiteral(R"({"a":{ },"b":[ ]})")
                                      << QStringLiteral("{\n    \"a\": {},\n    \"b\": []\n}\n");
    QTest::newRow("top-level array") << QStringLiteral("[ ]") << QStringLiteral("[]\n");
    QTest::newRow("strings keep their insides")
        << QStringLiteral(R"({"k, {x}: [y]":"a \"quoted\": {b}, [c]\\","u":"\u00e9\n"})")
        << QStringLiteral("{\n    \"k, {x}: [y]\": \"a \\\"quoted\\\": {b}, [c]\\\\\",\n    \"u\": \"\\u00e9\\n\"\n}\n");
    // Member order, repeated names and number spellings are the author's and stay.
    QTest::newRow("order, duplicates and numbers")
        << QStringLiteral(R"({"z":1.0,"a":9007199254740993,"a":123456789012345678901234567890,"m":-1.50e+3})")
        << QStringLiteral("{\n    \"z\": 1.0,\n    \"a\": 9007199254740993,\n"
                          "    \"a\": 123456789012345678901234567890,\n    \"m\": -1.50e+3\n}\n");
    QTest::newRow("already laid out") << QStringLiteral("{\n    \"a\": 1\n}\n") << QStringLiteral("{\n    \"a\": 1\n}\n");
    // White space between tokens is dropped, whatever its kind, before the new layout is put in.
    QTest::newRow("odd spacing and line ends") << QStringLiteral("\r\n {\t\"a\" :\r\n1 ,\"b\":\n [ 2 ] }  ")
                                              << QStringLiteral("{\n    \"a\": 1,\n    \"b\": [\n        2\n    ]\n}\n");
}

void CodeEditorTest::formatJson()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);

    const QString formatted = QRUVCodeEditor::formatJSON(input);
    QCOMPARE(formatted, expected);
    // Formatting a formatted text must change nothing, so using the command twice does no harm.
    QCOMPARE(QRUVCodeEditor::formatJSON(formatted), formatted);
    // Compares the parsed meaning. Both sides lose repeated names in the same way, so the check of
    // order and spelling rests on the text comparison above.
    QCOMPARE(QJsonDocument::fromJson(formatted.toUtf8()), QJsonDocument::fromJson(input.toUtf8()));
}

// Each input must come back as it was, which lets a caller format any text without checking it
// first.
void CodeEditorTest::formatJsonLeavesNonJsonUnchanged_data()
{
    QTest::addColumn<QString>("input");
    QTest::newRow("empty") << QString();
    QTest::newRow("plain text") << QStringLiteral("not json at all");
    QTest::newRow("gui line") << QStringLiteral("GUI TEXT NAME Name:");
    // The tokens so far are fine and the brackets are left open, so the formatter has to notice
    // the end of the text before it gives out a partial layout.
    QTest::newRow("unterminated") << QStringLiteral(R"({"a": [1, 2)");
    QTest::newRow("unterminated string") << QStringLiteral(R"({"a": "b})");
    QTest::newRow("trailing comma") << QStringLiteral(R"({"a": 1,})");
    // The first object is complete by itself; what follows it makes the whole text no JSON
    // document.
    QTest::newRow("two documents") << QStringLiteral(R"({"a":1}{"b":2})");
    // A lone number or string is a JSON value, but the formatter lays out nothing unless the top
    // level is an object or an array.
    QTest::newRow("bare scalar") << QStringLiteral("42");
    QTest::newRow("bare string") << QStringLiteral(R"("text")");
}

void CodeEditorTest::formatJsonLeavesNonJsonUnchanged()
{
    QFETCH(QString, input);
    QCOMPARE(QRUVCodeEditor::formatJSON(input), input);
}

void CodeEditorTest::jsonIsColoured()
{
    QRUVCodeEditor editor(QRUVCodeEditor::Json, nullptr);
    editor.setText(QStringLiteral(R"({"name": "x1", "n": 12, "ok": true})"));
    const auto* highlighter = editor.findChild<QRUVJsonHighlighter*>();
    QVERIFY(highlighter);

    const QTextBlock block = editor.textEdit()->document()->firstBlock();
    const QString line = block.text();
    // A syntax highlighter puts its colours in the layout of the paragraph and not in the
    // document's character formats, so they are looked up there. A position that no range covers
    // gives an invalid colour.
    auto colourAt = [&](qsizetype pos) {
        for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
            if (pos >= range.start && pos < range.start + range.length)
                return range.format.foreground().color();
        }
        return QColor();
    };
    using Token = QRUVJsonHighlighter::Token;
    auto colourOf = [&](Token token) { return highlighter->tokenFormat(token).foreground().color(); };
    // Expected colours come from the highlighter itself, so a changed colour scheme does not break
    // the test.
    QCOMPARE(colourAt(line.indexOf("name")), colourOf(Token::MemberName));
    QCOMPARE(colourAt(line.indexOf("x1")), colourOf(Token::String));
    QCOMPARE(colourAt(line.indexOf("12")), colourOf(Token::Number));
    QCOMPARE(colourAt(line.indexOf("true")), colourOf(Token::Literal));
    // Position 0 is the opening brace.
    QCOMPARE(colourAt(0), colourOf(Token::Punctuation));
    // A digit inside a string is part of the string.
    QCOMPARE(colourAt(line.indexOf("x1") + 1), colourOf(Token::String));

    // A plain text editor is built without a JSON highlighter.
    QVERIFY(!QRUVCodeEditor().findChild<QRUVJsonHighlighter*>());
}

void CodeEditorTest::lineNumberGutter()
{
    QRUVCodeEditor editor;
    editor.resize(400, 200);
    Lines lines;
    // Two hundred lines do not fit into a window 200 pixels high, so there is something to scroll
    // and the first and last numbers cannot be visible together.
    for (int i = 1; i <= 200; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    editor.setTextLines(lines);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    QRUVCodeTextEdit* edit = editor.codeTextEdit();
    QVERIFY(editor.lineNumbersVisible());
    QVERIFY(edit->lineNumberArea()->isVisible());
    QVERIFY(edit->lineNumberAreaWidth() > 0);
    QCOMPARE(edit->lineNumberArea()->width(), edit->lineNumberAreaWidth());
    // Numbers start at 1, although Qt counts its text blocks from 0.
    const QList<int> top = edit->visibleLineNumbers();
    QVERIFY(top.size() > 2);
    QCOMPARE(top.first(), 1);
    QCOMPARE(top.at(1), 2);

    edit->verticalScrollBar()->setValue(edit->verticalScrollBar()->maximum());
    const QList<int> bottom = edit->visibleLineNumbers();
    QCOMPARE(bottom.last(), 200);

    // Four digits need a wider gutter than three.
    const int narrow = edit->lineNumberAreaWidth();
    // Keeps the 200 lines and appends 1000 more with the text "x", which brings the last number to
    // 1200.
    lines.resize(1200, QStringLiteral("x"));
    editor.setTextLines(lines);
    QVERIFY(edit->lineNumberAreaWidth() > narrow);

    // The first flag is for the numbers and the second for the highlight of the current line, as
    // the two checks below show.
    editor.setLineNumbersVisible(false, false);
    QVERIFY(!editor.lineNumbersVisible());
    QVERIFY(!editor.highlightsCurrentLine());
    QVERIFY(!edit->lineNumberArea()->isVisible());
    // A hidden gutter must report no width, so that no empty margin is left beside the text.
    QCOMPARE(edit->lineNumberAreaWidth(), 0);
    QVERIFY(edit->extraSelections().isEmpty());

    editor.setLineNumbersVisible(true, true);
    QVERIFY(edit->lineNumberArea()->isVisible());
    // The one extra selection is the highlight of the current line; it was gone while the
    // highlight was off.
    QCOMPARE(edit->extraSelections().size(), 1);
}

namespace {

// Builds an item whose entries insert their name as "$(name)". The length of that text is the
// cursor offset, so the cursor ends behind the insertion: for "P" the text is "$(P)" and the
// offset 4. The item has no parent; a caller passes it to addAccordionItem, which hands it over to
// the editor.
QRUVListViewAccordionItem* parameterItem(const Lines& names)
{
    auto* item = new QRUVListViewAccordionItem(QStringLiteral("ParameterAccordian"), nullptr, nullptr);
    item->setTitle(QStringLiteral("Parameters"));
    for (const QString& name : names) {
        const QString insert = "$(" + name + ")";
        item->addItem(QIcon(), name, insert, int(insert.size()), 0, true);
    }
    return item;
}

// Equal values give a bare cursor. An anchor greater than the position gives a selection made
// backwards, which one of the insertion rows needs.
void placeCursor(QRUVCodeEditor& editor, int anchor, int position)
{
    QTextCursor cursor = editor.textEdit()->textCursor();
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    editor.textEdit()->setTextCursor(cursor);
}

// The view must be visible for the entry to have a rectangle. A failed QVERIFY here returns from
// this helper and not from the calling test. The callers expect one insertion for the whole
// sequence, so the first click must not insert by itself.
void doubleClickEntry(QRUVListViewAccordionItem* item, int row)
{
    QListView* view = item->view();
    const QRect rect = view->visualRect(view->model()->index(row, 0));
    QVERIFY(rect.isValid());
    // A double click is a press and release followed by a second press that Qt reports as a double click.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, rect.center());
}

} // namespace

void CodeEditorTest::accordionDoubleClickInsertsAtCursor()
{
    QRUVCodeEditor editor;
    QRUVListViewAccordionItem* item = parameterItem({"MY_PARAM", "OTHER"});
    editor.addAccordionItem(item);
    QCOMPARE(editor.accordionItems(), (QList<QRUVAccordionItem*>{item}));
    QCOMPARE(item->title(), QStringLiteral("Parameters"));
    QCOMPARE(item->objectName(), QStringLiteral("ParameterAccordian"));
    QCOMPARE(item->model()->rowCount(), 2);
    QCOMPARE(item->model()->item(0)->text(), QStringLiteral("MY_PARAM"));

    // There are two blanks in the middle; position 4 lies between them, so the inserted entry ends
    // up with a blank on either side.
    editor.setText(QStringLiteral("run  now"));
    editor.resize(600, 300);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    QVERIFY(editor.isAccordionVisible());
    QVERIFY(item->isVisible());
    placeCursor(editor, 4, 4);

    QSignalSpy changed(&editor, &QRUVCodeEditor::textChanged);
    doubleClickEntry(item, 0);
    QCOMPARE(editor.text(), QStringLiteral("run $(MY_PARAM) now"));
    // "$(MY_PARAM)" has 11 characters, so the cursor moves from 4 to 15.
    QCOMPARE(editor.textEdit()->textCursor().position(), 4 + 11);
    QVERIFY(!editor.textEdit()->textCursor().hasSelection());
    // The click gave the focus to the list; the insertion has to return it to the text so that the
    // user can go on typing.
    QVERIFY(editor.textEdit()->hasFocus());
    QVERIFY(changed.count() >= 1);

    // The cursor stays behind the insertion, so a second entry follows it.
    doubleClickEntry(item, 1);
    QCOMPARE(editor.text(), QStringLiteral("run $(MY_PARAM)$(OTHER) now"));

    // The user's own undo takes an insertion back.
    editor.textEdit()->undo();
    QCOMPARE(editor.text(), QStringLiteral("run $(MY_PARAM) now"));

    // The header closes and opens the entry list.
    QVERIFY(item->isExpanded());
    QTest::mouseClick(item->headerButton(), Qt::LeftButton);
    QVERIFY(!item->isExpanded());
    QVERIFY(!item->view()->isVisible());
    item->setExpanded(true);
    QVERIFY(item->view()->isVisible());

    // Replacing the entries.
    item->clear();
    // Clearing removes the entries but leaves the item usable, as the entry added next shows.
    QCOMPARE(item->model()->rowCount(), 0);
    item->addItem(QIcon(), QStringLiteral("A"), QStringLiteral("$(A)"), 4, 0, true);
    QCOMPARE(item->model()->rowCount(), 1);
    QCOMPARE(item->model()->item(0)->data(QRUVListViewAccordionItem::InsertTextRole).toString(),
             QStringLiteral("$(A)"));
}

// Anchor and position set the cursor before the insertion, and the last two columns give the
// selection after it; equal values there mean a bare cursor.
void CodeEditorTest::accordionInsertionOptions_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("cursorOffset");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<bool>("replaceSelection");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionEnd");

    // Text "abcdef", inserting "[XY]".
    QTest::newRow("cursor at end of insertion") << 2 << 2 << 4 << 0 << true << "ab[XY]cdef" << 6 << 6;
    // "bc" is replaced, so the insertion starts at 1 and the cursor goes to 1 + 4 = 5.
    QTest::newRow("selection replaced") << 1 << 3 << 4 << 0 << true << "a[XY]def" << 5 << 5;
    // The selection ends at 3 and the insertion goes there, which puts the cursor at 3 + 4 = 7 and
    // drops the selection.
    QTest::newRow("selection kept, insertion after it") << 1 << 3 << 4 << 0 << false << "abc[XY]def" << 7 << 7;
    // The result is the same as for the forward selection, so the start must be the smaller end
    // and not the anchor.
    QTest::newRow("backwards selection replaced") << 3 << 1 << 4 << 0 << true << "a[XY]def" << 5 << 5;
    // Offset 1 skips the bracket and length 2 then selects "XY", from 1 to 3.
    QTest::newRow("cursor inside, part selected") << 0 << 0 << 1 << 2 << true << "[XY]abcdef" << 1 << 3;
    // The offset 99 is held to the length 4, which leaves nothing for the selection: 6 + 4 = 10
    // for both ends.
    QTest::newRow("offsets held to the insertion") << 6 << 6 << 99 << 5 << true << "abcdef[XY]" << 10 << 10;
    // The offset -3 is raised to 0, so the cursor stays at 6, before the insertion.
    QTest::newRow("negative offset is its start") << 6 << 6 << -3 << 0 << true << "abcdef[XY]" << 6 << 6;
}

void CodeEditorTest::accordionInsertionOptions()
{
    QFETCH(int, anchor);
    QFETCH(int, position);
    QFETCH(int, cursorOffset);
    QFETCH(int, selectionLength);
    QFETCH(bool, replaceSelection);
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionEnd);

    QRUVCodeEditor editor;
    editor.setText(QStringLiteral("abcdef"));
    placeCursor(editor, anchor, position);
    // Calls the same insertion options that an accordion entry carries, without needing a visible
    // list.
    editor.insertText(QStringLiteral("[XY]"), cursorOffset, selectionLength, replaceSelection);
    QCOMPARE(editor.text(), text);
    QCOMPARE(editor.textEdit()->textCursor().selectionStart(), selectionStart);
    QCOMPARE(editor.textEdit()->textCursor().selectionEnd(), selectionEnd);
}

void CodeEditorTest::accordionReturnKeyAndReadOnly()
{
    QRUVCodeEditor editor;
    QRUVListViewAccordionItem* item = parameterItem({"P"});
    editor.addAccordionItem(item);
    editor.setText(QStringLiteral("x"));
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));

    // Return acts on the current entry, so one has to be current before the key is sent.
    item->view()->setCurrentIndex(item->view()->model()->index(0, 0));
    item->view()->setFocus();
    QTest::keyClick(item->view(), Qt::Key_Return);
    // A new text puts the cursor at its start.
    QCOMPARE(editor.text(), QStringLiteral("$(P)x"));

    editor.setReadOnly(true);
    item->view()->setFocus();
    // Neither the key nor the double click may get past read-only, although both reach the text
    // through the program and not through typing.
    QTest::keyClick(item->view(), Qt::Key_Return);
    doubleClickEntry(item, 0);
    QCOMPARE(editor.text(), QStringLiteral("$(P)x"));
}

void CodeEditorTest::accordionItemsBelongToEditor()
{
    // The guards turn null on deletion, so after the inner block they show whether the editor
    // freed its items and the proxy went with them.
    QPointer<QRUVListViewAccordionItem> item = parameterItem({"A"});
    auto* proxy = new QRUVAccordionProxyModel;
    QPointer<QRUVAccordionProxyModel> proxyGuard = proxy;
    QPointer<QRUVListViewAccordionItem> withProxy =
        new QRUVListViewAccordionItem(QStringLiteral("Filtered"), nullptr, proxy);
    withProxy->addItem(QIcon(), QStringLiteral("b"), QStringLiteral("B"), 1, 0, true);
    withProxy->addItem(QIcon(), QStringLiteral("a"), QStringLiteral("A"), 1, 0, true);
    QCOMPARE(withProxy->view()->model(), proxy);
    // "b" was added first, so after sorting, proxy row 0 is row 1 of the item's own model.
    proxy->sort(0);
    QCOMPARE(proxy->index(0, 0).data().toString(), QStringLiteral("a"));

    {
        QRUVCodeEditor editor;
        editor.addAccordionItem(item);
        editor.addAccordionItem(withProxy);
        editor.addAccordionItem(item); // the same item again is shown once
        QCOMPARE(editor.accordionItems().size(), 2);
        QVERIFY(editor.isAncestorOf(item));

        // The proxy passes the insertion of the entry it shows.
        editor.insertText(QString(), 0, 0, true);
        // The index belongs to the proxy. Taking its row number straight to the underlying model
        // would insert "B" instead of "A".
        withProxy->requestInsert(proxy->index(0, 0));
        QCOMPARE(editor.text(), QStringLiteral("A"));
    }
    QVERIFY(item.isNull());
    QVERIFY(withProxy.isNull());
    QVERIFY(proxyGuard.isNull());
}

// The actions are found by object name and triggered directly, so the menus need not be shown.
void CodeEditorTest::menuCommands()
{
    QRUVCodeEditor editor(QRUVCodeEditor::Json, nullptr);
    editor.setText(QStringLiteral(R"({"a":1})"));

    QMenu viewOnly;
    editor.populateMenu(&viewOnly, false);
    QStringList names;
    for (QAction* action : viewOnly.actions()) {
        if (!action->isSeparator())
            names << action->objectName();
    }
    // The names and their order are fixed here; a new view command has to be added to this list
    // too.
    QCOMPARE(names, (QStringList{"formatJsonAction", "lineNumbersAction", "wordWrapAction", "sidePanelAction"}));

    auto* lineNumbers = viewOnly.findChild<QAction*>(QStringLiteral("lineNumbersAction"));
    QVERIFY(lineNumbers->isChecked());
    lineNumbers->trigger();
    QVERIFY(!editor.lineNumbersVisible());

    auto* wordWrap = viewOnly.findChild<QAction*>(QStringLiteral("wordWrapAction"));
    QVERIFY(wordWrap->isChecked());
    wordWrap->trigger();
    QVERIFY(!editor.wordWrap());

    auto* sidePanel = viewOnly.findChild<QAction*>(QStringLiteral("sidePanelAction"));
    QVERIFY(!sidePanel->isEnabled()); // no accordion items yet

    viewOnly.findChild<QAction*>(QStringLiteral("formatJsonAction"))->trigger();
    QCOMPARE(editor.text(), QStringLiteral("{\n    \"a\": 1\n}\n"));
    // Formatting from the menu is a single undo step, so one undo brings back the text as it was.
    editor.textEdit()->undo();
    QCOMPARE(editor.text(), QStringLiteral(R"({"a":1})"));

    QMenu full;
    editor.populateMenu(&full, true);
    // With true the editing commands are included and come first, ahead of those the shorter menu
    // has.
    QCOMPARE(full.actions().first()->text(), tr("&Undo"));
    QVERIFY(full.actions().size() > viewOnly.actions().size());

    // The plain editor has no Format JSON.
    QRUVCodeEditor plain;
    QMenu plainMenu;
    plain.populateMenu(&plainMenu, false);
    QVERIFY(!plainMenu.findChild<QAction*>(QStringLiteral("formatJsonAction")));

    // With an accordion item the side panel can be hidden and shown.
    QRUVCodeEditor withPanel;
    withPanel.addAccordionItem(parameterItem({"A"}));
    QMenu panelMenu;
    withPanel.populateMenu(&panelMenu, false);
    auto* toggle = panelMenu.findChild<QAction*>(QStringLiteral("sidePanelAction"));
    QVERIFY(toggle->isEnabled());
    QVERIFY(toggle->isChecked());
    toggle->trigger();
    QVERIFY(!withPanel.isAccordionVisible());
    // Hiding the panel must not remove its items, so that it can be shown again with the same
    // entries.
    QVERIFY(!withPanel.accordionItems().isEmpty());
}

// This macro creates a QApplication, which the widgets in these tests need.
QTEST_MAIN(CodeEditorTest)
#include "tst_editwidgets_codeeditor.moc"
