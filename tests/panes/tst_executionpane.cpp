/*
 * Runs the execution pane inside a test window and checks it through its combo box, its editor and
 * the window's undo stack. Most tests load a version with show(), edit through the widgets, then
 * read the result back with getExecutionParameters() or commit it with endOperation(). An answer
 * of 0 goes with one new undo step, 1 with an unchanged stack. A fresh window per test gives the
 * stack and the pane a known start. The recurring question is whether stored lines and modes that
 * the widgets cannot show exactly still come back as they were.
 */
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QtTest>

#include "editorconstants.h"
#include "panefixture.h"
#include "porttestwindow.h"
#include "qruvapplicationoperationstack.h"
#include "qruvcodeeditor.h"
#include "qruvcombobox.h"
#include "qruvlistviewaccordionitem.h"
#include "qruvmodalresponder.h"
#include "ruxexecutionparameterswidget.h"

namespace xd = ui::xform::def;

namespace {

// A mode of a test table: an invalid variant is no mode.
bexa::dll::optional<int> modeOf(const QVariant& mode)
{
    // QVariant(0) is valid and gives a mode of 0, so "None" stays distinct from no mode although
    // the combo box shows both at index 0.
    return mode.isValid() ? bexa::dll::optional<int>(mode.toInt()) : bexa::dll::optional<int>();
}

} // namespace

// The execution instructions pane in the test window: what it shows of a version, what it
// stores back, its parameter entries, and its edits as undo steps.
class TestExecutionPane : public QObject
{
    Q_OBJECT

private:
    ModalResponder m_noDialogs;
    // Owned by the test and deleted in cleanup(). The three pointers below lead into this window,
    // so they are usable only between init() and cleanup().
    PortTestWindow* m_window = nullptr;
    RuxExecutionParameters* m_pane = nullptr;
    QRUVComboBox* m_mode = nullptr;
    QRUVCodeEditor* m_editor = nullptr;

    // Shows a single version in the window and returns it as the transformer holds it. The tests
    // pass that copy to getExecutionParameters(), which writes the pane's current values into it.
    xd::TransformerVersion show(
        const bexa::dll::optional<int>& featureHolding, const QList<QString>& lines)
    {
        xd::TransformerVersion version;
        version.featureHolding = featureHolding;
        version.executionTemplate = lines;
        const xd::Transformer transformer = panefixture::withVersion(version);
        m_window->showVersion(transformer, 1);
        return transformer.versions.first();
    }

    // Stands for the end of an edit, as when focus leaves the pane: 0 if a step was pushed, 1 if
    // there was nothing to push.
    int endOperation() { return panefixture::endOperation(*m_pane); }

private slots:
    // QtTest calls this before each test function and before each data row, so no row sees the
    // undo steps or edits of another.
    void init()
    {
        m_window = new PortTestWindow;
        m_pane = m_window->executionPane();
        m_mode = m_pane->findChild<QRUVComboBox*>(kFeatureComboBox);
        m_editor = m_pane->findChild<QRUVCodeEditor*>(kExecutionCodeEditor);
        // A failure here makes QtTest skip the test function, which would otherwise use null
        // pointers.
        QVERIFY(m_mode && m_editor);
    }

    void cleanup()
    {
        // Also runs after a failed test. Pane, combo box and editor go with the window, and the
        // next init() looks them up again.
        delete m_window;
        m_window = nullptr;
    }

    void nothingShownAnswersOne()
    {
        // A pane of its own, outside the window and without a version, must still answer: nothing
        // to commit and no warning.
        RuxExecutionParameters pane;
        QCOMPARE(panefixture::endOperation(pane), 1);
        QCOMPARE(pane.getWarningMessage(), QString());
    }

    void showsAndStoresAVersion_data()
    {
        QTest::addColumn<QVariant>("storedMode");
        QTest::addColumn<QList<QString>>("lines");
        // An index of -1 means the combo box has no entry selected, which is how a mode outside 0
        // to 2 appears.
        QTest::addColumn<int>("shownIndex");
        QTest::addColumn<QString>("shownText");
        QTest::addColumn<QVariant>("savedMode"); // invalid: no mode
        QTest::addColumn<QList<QString>>("savedLines");

        // "None" and an empty editor look alike for no mode and no lines, or one empty line.
        QTest::newRow("no mode, no template") << QVariant() << QList<QString> {} << 0 << QString()
                                              << QVariant() << QList<QString> {};
        // The editor text is empty here just as in the row above, so the text alone cannot tell
        // one empty line from no lines. The pane has to hand back what it was given.
        QTest::newRow("none, one empty line")
            << QVariant(0) << QList<QString> { QString() } << 0 << QString() << QVariant(0)
            << QList<QString> { QString() };
        // The lines are shown joined by line feeds: "a" and "" become "a\n", where the trailing
        // break stands for the empty last line.
        QTest::newRow("all, last line empty")
            << QVariant(2) << QList<QString> { "a", "" } << 2 << QStringLiteral("a\n")
            << QVariant(2) << QList<QString> { "a", "" };
        // Nothing in the combo box stands for 5, yet an unedited pane must return 5 and not the -1
        // of the index.
        QTest::newRow("unknown mode") << QVariant(5) << QList<QString> { "x" } << -1
                                      << QStringLiteral("x") << QVariant(5) << QList<QString> { "x" };
        QTest::newRow("negative mode") << QVariant(-2) << QList<QString> { "x" } << -1
                                       << QStringLiteral("x") << QVariant(-2) << QList<QString> { "x" };
        // What the editor shows as two lines is stored back as the one line it was.
        QTest::newRow("carriage return")
            << QVariant(1) << QList<QString> { "a\rb" } << 1 << QStringLiteral("a\nb")
            << QVariant(1) << QList<QString> { "a\rb" };
        // Three stored lines appear as five. The pair "\r\n" counts as one break and the paragraph
        // separator as another, so the middle line shows as a, b and c.
        QTest::newRow("carriage return and line feed, separators")
            << QVariant(0)
            << QList<QString> { "x", QString("a\r\nb") + QChar(QChar::ParagraphSeparator) + "c",
                   "y" }
            << 0 << QStringLiteral("x\na\nb\nc\ny") << QVariant(0)
            << QList<QString> { "x", QString("a\r\nb") + QChar(QChar::ParagraphSeparator) + "c",
                   "y" };
        // Joined, the lines read "a\r\nb\r". The first carriage return merges with the joining
        // line feed into one break, and the last one leaves an empty line at the end.
        QTest::newRow("carriage return ending a line and the last one")
            << QVariant(0) << QList<QString> { "a\r", "b\r" } << 0 << QStringLiteral("a\nb\n")
            << QVariant(0) << QList<QString> { "a\r", "b\r" };
    }

    // Loading pushes nothing, whatever the version holds, and stores back what it holds: also
    // no mode, a mode the pane does not offer, or no template lines.
    void showsAndStoresAVersion()
    {
        QFETCH(QVariant, storedMode);
        QFETCH(QList<QString>, lines);
        QFETCH(int, shownIndex);
        QFETCH(QString, shownText);
        QFETCH(QVariant, savedMode);
        QFETCH(QList<QString>, savedLines);

        xd::TransformerVersion saved = show(modeOf(storedMode), lines);

        QCOMPARE(m_mode->currentIndex(), shownIndex);
        QCOMPARE(m_editor->text(), shownText);
        QCOMPARE(endOperation(), 1);
        QCOMPARE(m_window->operationStack()->undoCount(), 0);

        // Overwrites the mode and the lines of the version passed in. No edit came before, so the
        // stored values are expected, not the shown ones.
        m_pane->getExecutionParameters(saved);
        QVERIFY(saved.featureHolding == modeOf(savedMode));
        QCOMPARE(saved.executionTemplate, savedLines);
    }

    void editedModeAndTemplateAreStoredAsShown_data()
    {
        QTest::addColumn<QVariant>("storedMode"); // invalid: no mode
        QTest::addColumn<QList<QString>>("lines");
        QTest::addColumn<int>("chosenMode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("savedMode");
        QTest::addColumn<QList<QString>>("savedLines");
        // An emptied editor gives an empty list, not a list with one empty string.
        QTest::newRow("a template emptied") << QVariant(0) << QList<QString> { "a", "b" } << 0
                                            << QString() << QVariant(0) << QList<QString> {};
        QTest::newRow("a template with a carriage return emptied")
            << QVariant(0) << QList<QString> { "a\rb" } << 0 << QString() << QVariant(0)
            << QList<QString> {};
        // A break at the end counts as a further line: "x\n" is stored as "x" and "".
        QTest::newRow("lines typed into no template, a mode chosen")
            << QVariant() << QList<QString> {} << 1 << QStringLiteral("x\n") << QVariant(1)
            << QList<QString> { "x", "" };
        // The version showed an empty editor at first, so emptying it again restores that state
        // and the one empty line comes back. Compare the first row, where emptying is a real
        // change.
        QTest::newRow("one empty line typed over and emptied again")
            << QVariant(0) << QList<QString> { QString() } << 0 << QString() << QVariant(0)
            << QList<QString> { QString() };
        // Index 0 was shown for no mode. Returning to it therefore gives no mode again, not a
        // stored 0.
        QTest::newRow("no mode, another chosen and None again")
            << QVariant() << QList<QString> { "x" } << 0 << QStringLiteral("x") << QVariant()
            << QList<QString> { "x" };
    }

    // An edited template is stored as the editor shows it, an empty editor as no lines, unless
    // the edit leaves the pane as it showed the version.
    void editedModeAndTemplateAreStoredAsShown()
    {
        QFETCH(QVariant, storedMode);
        QFETCH(QList<QString>, lines);
        QFETCH(int, chosenMode);
        QFETCH(QString, typed);
        QFETCH(QVariant, savedMode);
        QFETCH(QList<QString>, savedLines);
        xd::TransformerVersion saved = show(modeOf(storedMode), lines);
        // The detour over index 2 makes the combo box really change in the rows whose chosen mode
        // equals the shown one, such as 0, 2, 0.
        m_mode->setCurrentIndex(2);
        m_mode->setCurrentIndex(chosenMode);
        // Likewise for the text: the editor holds something different first, so setting the
        // original text again is a change followed by its reversal.
        m_editor->textEdit()->setPlainText(QStringLiteral("something else"));
        m_editor->textEdit()->setPlainText(typed);

        m_pane->getExecutionParameters(saved);
        QVERIFY(saved.featureHolding == modeOf(savedMode));
        QCOMPARE(saved.executionTemplate, savedLines);
    }

    void offersTheModes()
    {
        // The position of an entry is the stored mode number, so reordering or inserting entries
        // would change the meaning of stored versions.
        QCOMPARE(m_mode->count(), 3);
        QCOMPARE(m_mode->itemText(0), QStringLiteral("None"));
        QCOMPARE(m_mode->itemText(1), QStringLiteral("Grouped"));
        QCOMPARE(m_mode->itemText(2), QStringLiteral("All"));
    }

    // One entry per name, in order, showing the name and inserting the reference; the entries
    // are no edit, inserting one is.
    void parameterEntries()
    {
        show(0, { QStringLiteral("FACTORY_DEF") });
        auto* item = m_pane->findChild<QRUVListViewAccordionItem*>(kParameterAccordian);
        QVERIFY(item);
        QCOMPARE(item->title(), QStringLiteral("Parameters"));
        // Finding the item as a child of the pane is not enough. The editor must list it too,
        // since inserting goes into this editor.
        QVERIFY(m_editor->accordionItems().contains(item));

        // The name given twice must stay twice. Merging duplicates would break the match between
        // entry rows and positions in the list.
        m_pane->setAccordianParameters(
            { QStringLiteral("MY_PARAM"), QStringLiteral("B"), QStringLiteral("MY_PARAM") });
        QStandardItemModel* entries = item->model();
        QCOMPARE(entries->rowCount(), 3);
        const QModelIndex first = entries->index(0, 0);
        QCOMPARE(first.data().toString(), QStringLiteral("MY_PARAM"));
        QCOMPARE(first.data(QRUVListViewAccordionItem::InsertTextRole).toString(),
            QStringLiteral("$(MY_PARAM)"));
        // The cursor lands behind the closing parenthesis: 8 characters of the name plus 3 for
        // "$(" and ")" make 11.
        QCOMPARE(first.data(QRUVListViewAccordionItem::CursorOffsetRole).toInt(), 11);
        QCOMPARE(first.data(QRUVListViewAccordionItem::SelectionLengthRole).toInt(), 0);
        QCOMPARE(first.data(QRUVListViewAccordionItem::ReplaceSelectionRole).toBool(), true);
        QVERIFY(!first.data(Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(entries->index(1, 0).data(QRUVListViewAccordionItem::InsertTextRole).toString(),
            QStringLiteral("$(B)"));
        QCOMPARE(entries->index(2, 0).data(QRUVListViewAccordionItem::InsertTextRole).toString(),
            QStringLiteral("$(MY_PARAM)"));
        // Filling the list changes neither mode nor template, so there is nothing to commit.
        QCOMPARE(endOperation(), 1);

        // A rename rewrites the entry of that name alone, wholly.
        const QPersistentModelIndex kept = entries->index(0, 0);
        m_pane->setAccordianParameters(
            { QStringLiteral("MY_PARAM"), QStringLiteral("RENAMED"), QStringLiteral("MY_PARAM") });
        QCOMPARE(entries->rowCount(), 3);
        // A persistent index survives as long as its row does. Clearing the model and filling it
        // anew would invalidate it, so this shows that the unchanged entry was left in place.
        QVERIFY(kept.isValid());
        const QModelIndex renamed = entries->index(1, 0);
        QCOMPARE(renamed.data().toString(), QStringLiteral("RENAMED"));
        QCOMPARE(renamed.data(QRUVListViewAccordionItem::InsertTextRole).toString(),
            QStringLiteral("$(RENAMED)"));
        QCOMPARE(renamed.data(Qt::ToolTipRole).toString(), QStringLiteral("$(RENAMED)"));
        // The offset must follow the new name: 7 characters plus 3 make 10. An entry with just its
        // text changed would keep the old offset.
        QCOMPARE(renamed.data(QRUVListViewAccordionItem::CursorOffsetRole).toInt(), 10);
        QCOMPARE(entries->index(2, 0).data().toString(), QStringLiteral("MY_PARAM"));

        m_pane->setAccordianParameters({});
        QCOMPARE(entries->rowCount(), 0);
        m_pane->setAccordianParameters({ QStringLiteral("MY_PARAM") });
        QCOMPARE(entries->rowCount(), 1);
        QCOMPARE(endOperation(), 1);

        // Takes the path of a user choosing the entry: the item asks for the insertion and the
        // editor changes its text, which makes it an edit to commit.
        item->requestInsert(entries->index(0, 0));
        QVERIFY(m_editor->text().contains(QStringLiteral("$(MY_PARAM)")));
        QCOMPARE(endOperation(), 0);
        QCOMPARE(m_window->operationStack()->undoCount(), 1);
    }

    void optionsMenuIsTheEditorsAndGoesWithThePane()
    {
        // A QPointer turns null once its object is destroyed, so it can be checked after the pane
        // has left the inner scope.
        QPointer<QMenu> menu;
        {
            RuxExecutionParameters pane;
            auto* button = pane.findChild<QPushButton*>(kExecutionEditorPushButton);
            QVERIFY(button);
            QCOMPARE(button->text(), QStringLiteral("&Options"));
            menu = button->menu();
            QVERIFY(menu);
            QVERIFY(!menu->actions().isEmpty());
        }
        // The menu must belong to the pane or something in it. Without an owner it would outlive
        // the pane here.
        QVERIFY(menu.isNull());
    }

    // Tab leaves the template editor for the parameters instead of typing a tab.
    void tabMovesOnFromTheTemplate()
    {
        show(0, { QStringLiteral("x") });
        m_window->show();
        // Keyboard focus is given to widgets of an active window, so the test waits before it sets
        // the focus.
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        m_editor->textEdit()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(m_editor->textEdit(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != m_editor->textEdit());
        // Moving the focus is half of it; the text must not have gained a tab character either.
        QCOMPARE(m_editor->text(), QStringLiteral("x"));
    }

    void editedTemplateKeepsTheLinesNotEdited_data()
    {
        // Counts the lines as shown, where "a\rb" takes two: x is 0, a is 1, b is 2 and y is 3. A
        // value of -1 means a new line after the last.
        QTest::addColumn<int>("line");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QList<QString>>("savedLines");
        const QString split = QStringLiteral("a\rb");
        QTest::newRow("a line above") << 0 << "X" << QList<QString> { "Xx", split, "y" };
        QTest::newRow("a line below") << 3 << "Y" << QList<QString> { "x", split, "Yy" };
        // An edit inside the split line gives up its carriage return: the shown halves "a" and
        // "Bb" become two stored lines, and the neighbours stay.
        QTest::newRow("the line's second half")
            << 2 << "B" << QList<QString> { "x", "a", "Bb", "y" };
        QTest::newRow("a line added at the end")
            << -1 << "z" << QList<QString> { "x", split, "y", "z" };
    }

    // Only what the user edits is stored as the editor shows it.
    void editedTemplateKeepsTheLinesNotEdited()
    {
        QFETCH(int, line);
        QFETCH(QString, typed);
        QFETCH(QList<QString>, savedLines);
        xd::TransformerVersion saved = show(0, { "x", "a\rb", "y" });
        QPlainTextEdit* text = m_editor->textEdit();
        QTextCursor cursor(text->document());
        if (line < 0) {
            cursor.movePosition(QTextCursor::End);
            text->setTextCursor(cursor);
            QTest::keyClick(text, Qt::Key_Return);
        } else {
            // Starting from the top of the document, the cursor stays in column 0, so the typed
            // text goes in front of the line: "X" before "x" gives "Xx".
            cursor.movePosition(QTextCursor::Down, QTextCursor::MoveAnchor, line);
            text->setTextCursor(cursor);
        }
        QTest::keyClicks(text, typed);
        // Read before the edit is committed, so the answer has to come from the editor's current
        // state.
        m_pane->getExecutionParameters(saved);
        QCOMPARE(saved.executionTemplate, savedLines);

        // Committed and undone: the template as stored at first.
        QCOMPARE(endOperation(), 0);
        // The undone template must hold "a\rb" as one line again. Rebuilding it from the shown
        // text would give two.
        m_window->operationStack()->undo();
        m_pane->getExecutionParameters(saved);
        QCOMPARE(saved.executionTemplate, (QList<QString> { "x", "a\rb", "y" }));
    }

    void modeChangedAndBackIsNoEdit()
    {
        show(1, { QStringLiteral("x") });
        m_mode->setCurrentIndex(2);
        // The pane is compared with its state at the start, not with whether something changed in
        // between: 1, 2, 1 leaves nothing to commit.
        m_mode->setCurrentIndex(1);
        QCOMPARE(endOperation(), 1);
        QCOMPARE(m_window->operationStack()->undoCount(), 0);
    }

    // Both edits before focus leaves are one step; undo brings both back and raises the dock,
    // and neither undo nor redo counts as a new edit.
    void twoEditsAreOneStep()
    {
        show(1, { QStringLiteral("FACTORY_DEF"), QStringLiteral("  OUTPUT") });
        m_mode->setCurrentIndex(2);
        QTest::keyClicks(m_editor->textEdit(), QStringLiteral("typed"));
        // Kept as the editor shows it, because redo has to restore this text wherever the typing
        // went in.
        const QString edited = m_editor->text();
        QVERIFY(edited.contains(QStringLiteral("typed")));

        QCOMPARE(endOperation(), 0);
        QCOMPARE(m_window->operationStack()->undoCount(), 1);
        // A second call finds nothing new: committing has made the edited state the one to compare
        // with.
        QCOMPARE(endOperation(), 1);

        // Drops entries from earlier steps, so the log holds exactly what undo raises.
        m_window->raiseLog.clear();
        m_window->operationStack()->undo();
        QCOMPARE(m_mode->currentIndex(), 1);
        QCOMPARE(m_editor->text(), QStringLiteral("FACTORY_DEF\n  OUTPUT"));
        QCOMPARE(m_window->raiseLog, QStringList(kExecutionParameters));
        // Undo changes both widgets from code. If that were taken for user input, the next commit
        // would push a step and cut off the redo.
        QCOMPARE(endOperation(), 1);

        m_window->operationStack()->redo();
        QCOMPARE(m_mode->currentIndex(), 2);
        QCOMPARE(m_editor->text(), edited);
        QCOMPARE(m_window->raiseLog.last(), kExecutionParameters);
        QCOMPARE(endOperation(), 1);
        // Redo moves within the stack. A count of 2 would mean that it had been recorded as
        // another edit.
        QCOMPARE(m_window->operationStack()->undoCount(), 1);
    }
};

// Supplies main() with a QApplication, which widgets need. The include below brings in the
// generated meta-object code, necessary because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestExecutionPane)
#include "tst_executionpane.moc"
