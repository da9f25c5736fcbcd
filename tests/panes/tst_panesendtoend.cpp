/*
 * Takes the sample transformer through a PortTestWindow and reads it back with
 * currentTransformer(), so that edits, undo and redo are compared as whole transformers. One test
 * ends the operation of each pane right after loading; the other types into the template, the
 * change log and the alias table, where a click into the next dock ends the edit in the one
 * before. It builds only with VELMORA_EXAMPLES_DIR defined, because loadSample() exists only then.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

#include "editorconstants.h"
#include "panefixture.h"
#include "porttestwindow.h"
#include "qruvapplicationoperationstack.h"
#include "qruvcodeeditor.h"
#include "qruvmodalresponder.h"
#include "qruvparameterguilinetable.h"
#include "ruxexecutionparameterswidget.h"
#include "ruxportmgrwidget.h"
#include "ruxtransformerproperties.h"
#include "ruxversioninfowidget.h"

namespace xd = ui::xform::def;

namespace {

// For editors and tables the callers pass the viewport, as that is the widget that receives the
// mouse events. The default position lies just inside the top left corner.
void clickInto(QWidget* widget, QPoint position = QPoint(4, 4))
{
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, position);
}

// Types a new last line.
void appendLine(QPlainTextEdit* edit, const QString& line)
{
    // The click before has put the cursor near the start of the text; without Ctrl+End the new
    // line would split an existing one.
    QTest::keyClick(edit, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, line);
}

} // namespace

// The three panes in a shown test window, driven by mouse and keyboard: each edit becomes
// one undo step when the user clicks into another dock, and undo and redo walk the version
// back and forth.
class TestPanesEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    // Showing any version of the sample is no edit in any of the three panes.
    void loadingTheSampleIsNoEdit()
    {
        const xd::Transformer sample = panefixture::loadSample();
        PortTestWindow window;
        for (const xd::TransformerVersion& version : sample.versions) {
            // One window shows all the versions in turn, so switching between them must not leave
            // a step either.
            window.showVersion(sample, version.version);
            QCOMPARE(panefixture::endOperation(*window.executionPane()), 1);
            QCOMPARE(panefixture::endOperation(*window.versionInfoPane()), 1);
            QCOMPARE(panefixture::endOperation(*window.portManager()->propertiesPane()), 1);
            QCOMPARE(window.operationStack()->undoCount(), 0);
        }
    }

    void editsInThreeDocksAreThreeSteps()
    {
        ModalResponder noDialogs;
        const xd::Transformer sample = panefixture::loadSample();
        PortTestWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.showVersion(sample, sample.versions.first().version);
        QRUVApplicationOperationStack* stack = window.operationStack();
        QCOMPARE(stack->undoCount(), 0);

        QPlainTextEdit* templateEdit
            = window.executionPane()->findChild<QRUVCodeEditor*>(kExecutionCodeEditor)->textEdit();
        QPlainTextEdit* changeLogEdit
            = panefixture::editorUnder(*window.versionInfoPane(), QStringLiteral("What Changed"))
                  ->textEdit();
        RuxTransformerProperties* properties = window.portManager()->propertiesPane();
        QTableView* aliasView = qobject_cast<QRUVParameterGuiLineTable*>(
            properties->parameterNamed(kTransformerAliases))
                                    ->tableView();
        QVERIFY(templateEdit && changeLogEdit && aliasView);

        clickInto(templateEdit->viewport());
        appendLine(templateEdit, QStringLiteral("# typed"));
        // Typing alone pushes nothing; the step comes when the focus goes to another dock, which
        // the next click causes.
        QCOMPARE(stack->undoCount(), 0);

        clickInto(changeLogEdit->viewport());
        QCOMPARE(stack->undoCount(), 1);
        appendLine(changeLogEdit, QStringLiteral("Typed change."));

        // The sample has one alias, in row 0, so row 1 is the blank row where a new one is
        // entered.
        const QModelIndex blankRow = aliasView->model()->index(1, 0);
        clickInto(aliasView->viewport(), aliasView->visualRect(blankRow).center());
        QCOMPARE(stack->undoCount(), 2);
        // The click opens an editor in the cell, and it takes the focus. The keys have to go to it
        // and not to the table.
        auto* cellEditor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(cellEditor);
        QTest::keyClicks(cellEditor, QStringLiteral("TypedAlias"));

        // This click must first bring the open cell's text into the table and then end the pane's
        // edit, or TypedAlias would be missing below.
        clickInto(templateEdit->viewport());
        QCOMPARE(stack->undoCount(), 3);

        // Kept as the state that the three redo calls have to reach again.
        const xd::Transformer edited = window.currentTransformer();
        const xd::TransformerVersion& editedVersion = edited.versions.first();
        QCOMPARE(editedVersion.executionTemplate.last(), QStringLiteral("# typed"));
        QCOMPARE(editedVersion.changeLog.last(), QStringLiteral("Typed change."));
        QCOMPARE(edited.info.aliases, (QList<QString> { "HelloTransformer", "TypedAlias" }));

        // The clicks and edits are over; from here on the log should hold just what undo raises.
        window.raiseLog.clear();
        for (int step = 0; step < 3; ++step)
            stack->undo();
        QVERIFY(window.currentTransformer() == sample);
        QVERIFY(window.currentTransformer().versions.first().upgradeWarning->isEmpty());
        QStringList raised = window.raiseLog;
        // Entries of this dock are left out. The rest shows the order of undo, newest edit first:
        // aliases, change log, template.
        raised.removeAll(kConfigDockObjName);
        QCOMPARE(raised,
            (QStringList { QStringLiteral("focusXformer"), kVersionInfo, kExecutionParameters }));

        for (int step = 0; step < 3; ++step)
            stack->redo();
        // Redo moves along the existing steps and adds none, so the count is back at 3.
        QVERIFY(window.currentTransformer() == edited);
        QCOMPARE(stack->undoCount(), 3);
    }
};

QTEST_MAIN(TestPanesEndToEnd)
#include "tst_panesendtoend.moc"
