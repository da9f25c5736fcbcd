#include <QApplication>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QtTest>

#include "editorconstants.h"
#include "panefixture.h"
#include "porttestwindow.h"
#include "qruvapplicationoperationstack.h"
#include "qruvcodeeditor.h"
#include "qruvdisclosuregroupbox.h"
#include "qruvmodalresponder.h"
#include "qruvwidgetutil.h"
#include "ruxversioninfowidget.h"

namespace xd = ui::xform::def;

namespace {

// An invalid variant gives an unset optional, while QVariant(QString()) is valid and gives a set,
// empty text. The data rows rely on that difference.
bexa::dll::optional<QString> optionalText(const QVariant& value)
{
    if (!value.isValid())
        return {};
    return value.toString();
}

} // namespace

// The version information pane in the test window: what counts as a change of the three
// texts, what is committed, and its edits as undo steps.
class TestVersionInfoPane : public QObject
{
    Q_OBJECT

private:
    // A member of the test object, so it is in place before the first window is made and outlasts
    // each of them.
    ModalResponder m_noDialogs;
    // Owned here: made in init, deleted in cleanup. The pane and editor pointers below are looked
    // up again for each window and must not be used after cleanup.
    PortTestWindow* m_window = nullptr;
    RuxVersionInfoWidget* m_pane = nullptr;
    QRUVCodeEditor* m_changeLog = nullptr;
    QRUVCodeEditor* m_warning = nullptr;
    QRUVCodeEditor* m_comments = nullptr;

    // Loads a version in which just these three texts are given. The change log and the comments
    // are lists with one entry per line, the warning is a single text that may be unset.
    void show(const QList<QString>& changeLog, const bexa::dll::optional<QString>& warning,
        const QList<QString>& comments)
    {
        xd::TransformerVersion version;
        version.changeLog = changeLog;
        version.upgradeWarning = warning;
        version.comments = comments;
        m_window->showVersion(panefixture::withVersion(version), 1);
    }

    int endOperation() { return panefixture::endOperation(*m_pane); }

private slots:
    // Qt Test calls this before each test function and again before each data row, so undo counts
    // start from a new window in every row.
    void init()
    {
        m_window = new PortTestWindow;
        m_pane = m_window->versionInfoPane();
        m_changeLog = panefixture::editorUnder(*m_pane, QStringLiteral("What Changed"));
        m_warning = panefixture::editorUnder(
            *m_pane, QStringLiteral("Upgrade Warning (HTML markup supported)"));
        m_comments = panefixture::editorUnder(*m_pane, QStringLiteral("Developer Comments"));
        // A failure here makes Qt Test skip the test function, so the tests use the three pointers
        // without checking them again.
        QVERIFY(m_changeLog && m_warning && m_comments);
    }

    // Runs after failed tests too, so a window with a half-done edit does not reach the next test.
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    void nothingShownAnswersOne()
    {
        // This pane is built alone, with no version loaded: ending an edit must cope with that and
        // report nothing to commit.
        RuxVersionInfoWidget pane;
        QCOMPARE(panefixture::endOperation(pane), 1);
        QCOMPARE(pane.getWarningMessage(), QString());
    }

    void developerCommentsStartClosed()
    {
        // The cast looks at the direct parent only. A widget put between the editor and its group
        // box would make this null.
        auto* group = qobject_cast<QRUVDisclosureGroupBox*>(m_comments->parentWidget());
        QVERIFY(group);
        QVERIFY(!group->isOpen());
        // The change log's parent is no disclosure group, so here the null result of the cast is
        // the expected one.
        QVERIFY(!qobject_cast<QRUVDisclosureGroupBox*>(m_changeLog->parentWidget()));
    }

    // Tab from the group's button reaches the comments and opens the group: nothing is typed
    // out of sight.
    void tabIntoDeveloperCommentsOpensThem()
    {
        // Keyboard focus is given only in an active window, so the window has to be shown and
        // activated before the focus checks mean anything.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        auto* group = qobject_cast<QRUVDisclosureGroupBox*>(m_comments->parentWidget());
        group->disclosureButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(group->disclosureButton(), Qt::Key_Tab);
        // Focus must land on the text edit inside the code editor, not on the code editor itself.
        QCOMPARE(QApplication::focusWidget(), m_comments->textEdit());
        QVERIFY(group->isOpen());
        // A second Tab must leave the pane. It shows that the comments are the last stop and that
        // Tab moves the focus instead of being typed into the text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(!isChildWidget(m_pane, QApplication::focusWidget()));
    }

    void warningChange_data()
    {
        // An invalid variant stands for a version without a warning, QVariant(QString()) for one
        // whose warning is set but empty.
        QTest::addColumn<QVariant>("storedWarning");
        QTest::addColumn<QVariant>("typedWarning"); // invalid: the editor is left as loaded
        QTest::addColumn<bool>("changed");

        QTest::newRow("none, empty") << QVariant() << QVariant(QString()) << false;
        QTest::newRow("none, typed") << QVariant() << QVariant(QStringLiteral("x")) << true;
        QTest::newRow("set empty, empty") << QVariant(QString()) << QVariant(QString()) << false;
        QTest::newRow("text, emptied")
            << QVariant(QStringLiteral("x")) << QVariant(QString()) << true;
        QTest::newRow("text, same")
            << QVariant(QStringLiteral("x")) << QVariant(QStringLiteral("x")) << false;
        // Loading may cost the text its last blank and line break; with no typing in between, that
        // loss must not be taken for an edit.
        QTest::newRow("trailing blanks, untouched")
            << QVariant(QStringLiteral("x \r\n")) << QVariant() << false;
        // The tags and entities must come back as the same characters, not as the text they would
        // display.
        QTest::newRow("markup, typed")
            << QVariant() << QVariant(QStringLiteral("<b>&lt;x&gt;</b>")) << true;
    }

    // An empty warning text equals an unset warning; the committed warning is always set and
    // exactly as typed.
    void warningChange()
    {
        QFETCH(QVariant, storedWarning);
        QFETCH(QVariant, typedWarning);
        QFETCH(bool, changed);

        // The other two texts are the same in each row and are left alone, so the result depends
        // on the warning only.
        show({ QStringLiteral("log") }, optionalText(storedWarning), { QStringLiteral("comment") });
        if (typedWarning.isValid())
            m_warning->setText(typedWarning.toString());
        // The answer and the undo count must agree: 0 goes with one undo step, 1 with none.
        QCOMPARE(endOperation(), changed ? 0 : 1);
        QCOMPARE(m_window->operationStack()->undoCount(), changed ? 1 : 0);
        const xd::TransformerVersion saved = m_window->currentTransformer().versions.first();
        // Checked for the unchanged rows too. In "none, empty" the stored warning was unset, and
        // the current transformer must still give a set one.
        QVERIFY(saved.upgradeWarning.has_value());
        // Unchanged rows are left out, as typedWarning may be invalid there and the stored text
        // may differ from what the editor reads.
        if (changed)
            QCOMPARE(*saved.upgradeWarning, typedWarning.toString());
    }

    // The editors read lines without their trailing blanks and without empty last lines: such
    // lines loaded read back as loaded while what the editor reads is unchanged (blanks typed
    // at a line's end or taken away are no edit), and loading them is no edit; edited, they
    // are stored as the editor reads them.
    void loadingTrimmedLinesIsNoEdit()
    {
        const QList<QString> changeLog { "first  ", "second\r", QString() };
        const QList<QString> comments { "note\t", QString() };
        show(changeLog, QStringLiteral("warning \n"), comments);
        QCOMPARE(m_pane->getChangeLog(), changeLog);
        QCOMPARE(m_pane->getComments(), comments);
        QCOMPARE(m_pane->getUpgradeWarning(), QStringLiteral("warning \n"));
        QCOMPARE(endOperation(), 1);

        m_changeLog->setText(QStringLiteral("first\nsecond    \n\n"));
        QCOMPARE(m_pane->getChangeLog(), changeLog);
        QCOMPARE(endOperation(), 1);

        m_changeLog->setText(QStringLiteral("first  \nsecond  \nthird \n"));
        m_comments->setText(QString());
        QCOMPARE(m_pane->getChangeLog(), (QList<QString> { "first", "second", "third" }));
        QCOMPARE(m_pane->getComments(), QList<QString> {});
        QCOMPARE(endOperation(), 0);
        m_window->operationStack()->undo();
        QCOMPARE(m_pane->getChangeLog(), changeLog);
        QCOMPARE(m_pane->getComments(), comments);
        QCOMPARE(endOperation(), 1);
    }

    void typingAndRestoringIsNoEdit()
    {
        show({ QStringLiteral("log") }, {}, {});
        // Real key presses take the text through "a" and "ab" and back to empty. What counts at
        // the end is the text compared with the loaded one, not whether keys were pressed.
        QTest::keyClicks(m_warning->textEdit(), QStringLiteral("ab"));
        QCOMPARE(m_pane->getUpgradeWarning(), QStringLiteral("ab"));
        QTest::keyClick(m_warning->textEdit(), Qt::Key_Backspace);
        QTest::keyClick(m_warning->textEdit(), Qt::Key_Backspace);
        QCOMPARE(endOperation(), 1);
    }

    // Edits of all three texts before focus leaves are one step; undo brings all three back
    // and raises the dock, and neither undo nor redo counts as a new edit.
    void editsAreOneStep()
    {
        show({ QStringLiteral("log") }, QStringLiteral("old warning"),
            { QStringLiteral("comment") });
        // The line break separates list entries, so this text is read back as the two lines "log"
        // and "more".
        m_changeLog->setText(QStringLiteral("log\nmore"));
        m_warning->setText(QStringLiteral("new warning"));
        m_comments->setText(QString());

        QCOMPARE(endOperation(), 0);
        // The commit has made the new texts the ones to compare with, so a second call finds no
        // difference and the count stays at one.
        QCOMPARE(endOperation(), 1);
        QCOMPARE(m_window->operationStack()->undoCount(), 1);

        // Emptied so that the exact comparison after the undo proves a single raise of the dock,
        // with nothing left from earlier steps.
        m_window->raiseLog.clear();
        m_window->operationStack()->undo();
        QCOMPARE(m_pane->getChangeLog(), QList<QString> { "log" });
        QCOMPARE(m_pane->getUpgradeWarning(), QStringLiteral("old warning"));
        QCOMPARE(m_pane->getComments(), QList<QString> { "comment" });
        QCOMPARE(m_window->raiseLog, QStringList(kVersionInfo));
        // Undo refills the editors. If that counted as typing, a new step would be pushed here and
        // the redo below would have nothing to bring back.
        QCOMPARE(endOperation(), 1);

        m_window->operationStack()->redo();
        QCOMPARE(m_pane->getChangeLog(), (QList<QString> { "log", "more" }));
        QCOMPARE(m_pane->getUpgradeWarning(), QStringLiteral("new warning"));
        QCOMPARE(m_pane->getComments(), QList<QString> {});
        QCOMPARE(m_window->raiseLog.last(), kVersionInfo);
        QCOMPARE(endOperation(), 1);
    }

    // Undoing back to a version without a warning and ending the edit again pushes nothing.
    void undoToAnUnsetWarningIsNoEdit()
    {
        show({}, {}, {});
        m_warning->setText(QStringLiteral("x"));
        QCOMPARE(endOperation(), 0);
        m_window->operationStack()->undo();
        QCOMPARE(m_pane->getUpgradeWarning(), QString());
        QCOMPARE(endOperation(), 1);
        // A newly pushed step would have displaced the undone one, so the one step left to redo
        // shows that the unset warning and the empty editor were taken as equal.
        QCOMPARE(m_window->operationStack()->redoCount(), 1);
    }
};

// Makes the QApplication that widgets need. The moc file is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(TestVersionInfoPane)
#include "tst_versioninfopane.moc"
