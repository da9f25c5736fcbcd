/*
 * Drives message boxes, file dialogs and modal dialogs from queued answers and checks both what
 * the calls return and what was recorded about them. A test queues answers on a ModalResponder,
 * calls the QRUV functions as the application would, then compares the results, the ModalCall
 * records and whether the queue was used up. The responder declared last is the active one until
 * its scope ends, so its lifetime decides who answers. Where the real widget matters, a callback
 * inspects it while it is on show and supplies the answer. The remaining tests check plain text
 * against HTML detection and escaping.
 */
#include "qruvmessagebox.h"
#include "qruvmodal.h"
#include "qruvmodalresponder.h"
#include "qruvselectfile.h"

#include <QGuiApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWidget>

// QtTest runs each private slot as a test. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot it is named after, which then runs once per row.
class TestModalDialogs : public QObject
{
    Q_OBJECT

private slots:
    void messageBoxesAreAnsweredAndRecorded()
    {
        QWidget window;
        ModalResponder responder;
        // Answers are taken from the front, so they stand in the order of the six calls below. The
        // first warning answer serves the warning that asks a question, the second the one that
        // only informs and therefore yields false.
        responder.closeError()
            .answerWarning(true)
            .answerWarning()
            .answerQuestion(true)
            .answerQuestion(false)
            .answerYesNoCancel(QMessageBox::No);

        QRUVMessageBox::showError(&window, "Cannot open file", "We were unable to open <b>x</b>.",
                                  "Opening Transformer", "");
        QVERIFY(QRUVMessageBox::showWarning(&window, "RUV Flowloom File detected", "Not compatible.",
                                            "Opening Transformer", QString(), true,
                                            "Would you like to open this file in RUV Flowloom?"));
        QVERIFY(!QRUVMessageBox::showWarning(&window, "There are errors in your json file:", "a<br>b",
                                             "Opening Transformer"));
        QVERIFY(QRUVMessageBox::showQuestion(&window, "File <b>f</b> does not exist.",
                                             "Remove it from recent files?", "Opening Transformer"));
        // A box without a parent is allowed; the record at index 4 must then hold a null parent.
        QVERIFY(!QRUVMessageBox::showQuestion(nullptr, "Some of the inputs are invalid:", "w",
                                              "Invalid Port Configuration"));
        // Custom button texts change only the labels: the result is still the standard button,
        // here No for the one labelled "Discard".
        QCOMPARE(QRUVMessageBox::showYesNoCancelQuestion(&window, "Would you like to save?\n\nReally?", "",
                                                         "Unsaved Changes", "Save", "Discard"),
                 QMessageBox::No);

        QVERIFY(responder.allAnswered());
        QVERIFY(responder.unexpectedCalls().isEmpty());
        const QList<ModalCall>& calls = responder.calls();
        QCOMPARE(calls.size(), 6);
        QCOMPARE(calls[0].kind, ModalCall::Kind::Error);
        QCOMPARE(calls[0].parent, &window);
        QCOMPARE(calls[0].text, QStringLiteral("Cannot open file"));
        QCOMPARE(calls[0].informativeText, QStringLiteral("We were unable to open <b>x</b>."));
        QCOMPARE(calls[0].title, QStringLiteral("Opening Transformer"));
        // Both warnings are of the same kind, so this flag tells them apart: set for index 1,
        // which passed true and a question, and clear for index 2, which left these arguments out.
        QVERIFY(calls[1].asksQuestion);
        QCOMPARE(calls[1].question, QStringLiteral("Would you like to open this file in RUV Flowloom?"));
        QVERIFY(!calls[2].asksQuestion);
        QCOMPARE(calls[3].kind, ModalCall::Kind::Question);
        QCOMPARE(calls[4].parent, nullptr);
        QCOMPARE(calls[5].kind, ModalCall::Kind::YesNoCancelQuestion);
        QCOMPARE(calls[5].yesText, QStringLiteral("Save"));
        QCOMPARE(calls[5].noText, QStringLiteral("Discard"));
    }

    // The queued true is used up, yet the result is false: a warning that asks nothing has nothing
    // to confirm, so callers can't mistake its closing for consent.
    void confirmingAWarningThatDoesNotAskAnswersFalse()
    {
        ModalResponder responder;
        responder.answerWarning(true);
        QVERIFY(!QRUVMessageBox::showWarning(nullptr, "Pane errors", "a<br>b", "Invalid Input"));
        QVERIFY(responder.allAnswered());
    }

    void fileDialogsAreAnswered()
    {
        QWidget window;
        ModalResponder responder;
        responder.chooseFileToOpen("/data/in.ruxj").chooseFileToOpen("").chooseFileToSave("/data/out.ruxj");

        QString selected;
        QCOMPARE(QRUVSelectFileToOpen(&window, "Open", "", "RUV Flowloom Files (*.ruxj);;All Files (*)", &selected),
                 QStringLiteral("/data/in.ruxj"));
        // The filter in use comes back through the pointer. Of the two entries separated by ";;"
        // it is the first, without the separator.
        QCOMPARE(selected, QStringLiteral("RUV Flowloom Files (*.ruxj)"));
        QCOMPARE(QRUVSelectFileToOpen(&window, "Input File", "", "All Files (*)"), QString());  // cancelled
        QCOMPARE(QRUVSelectFileToSave(nullptr, "Save Transformer as", "/data/a.ruxj", "All Files (*)"),
                 QStringLiteral("/data/out.ruxj"));

        QVERIFY(responder.allAnswered());
        const QList<ModalCall>& calls = responder.calls();
        QCOMPARE(calls.size(), 3);
        QCOMPARE(calls[0].kind, ModalCall::Kind::OpenFile);
        QCOMPARE(calls[0].title, QStringLiteral("Open"));
        QCOMPARE(calls[0].parent, &window);
        QCOMPARE(calls[0].filter, QStringLiteral("RUV Flowloom Files (*.ruxj);;All Files (*)"));
        QCOMPARE(calls[2].kind, ModalCall::Kind::SaveFile);
        // The record keeps the path the caller proposed, /data/a.ruxj, while the call returned the
        // queued /data/out.ruxj.
        QCOMPARE(calls[2].directory, QStringLiteral("/data/a.ruxj"));
    }

    void dialogsRunThroughTheHook()
    {
        QWidget window;
        // Declared after its parent so that it is destroyed first and leaves the parent's child
        // list. In the other order the window would delete an object that lives on the stack.
        QDialog dialog(&window);
        dialog.setWindowTitle("New Version");
        auto* edit = new QLineEdit(&dialog);

        ModalResponder responder;
        // The first entry answers the first run below. The error answer is used up inside its
        // callback, while the dialog is still open, and the rejection is left for the second run.
        responder
            .runDialog([&](QDialog& shown) {
                // QVERIFY expands to a bare return on failure, which does not compile in a lambda
                // that returns an int. The inner void lambda gives it a place to return from;
                // after a failed check the callback carries on and still closes the dialog.
                [&] { QVERIFY(shown.isVisible()); }();
                edit->setText("comment");
                // A box shown from inside the dialog is answered too.
                QRUVMessageBox::showError(&shown, "Inner", "", "Check");
                shown.accept();
                return shown.result();
            })
            .closeError()
            .rejectDialog();

        QCOMPARE(QRUVExecModalDialog(dialog), int(QDialog::Accepted));
        QCOMPARE(edit->text(), QStringLiteral("comment"));
        QVERIFY(!dialog.isVisible());
        QCOMPARE(QRUVExecModalDialog(dialog), int(QDialog::Rejected));

        QVERIFY(responder.allAnswered());
        // Three records: the first run, the error box inside it, and the second run. The outer
        // dialog is at index 0 although it finished after the box, so a call is recorded when it
        // starts.
        QCOMPARE(responder.calls().size(), 3);
        QCOMPARE(responder.calls()[0].kind, ModalCall::Kind::Dialog);
        QCOMPARE(responder.calls()[0].title, QStringLiteral("New Version"));
        QCOMPARE(responder.calls()[0].dialog, &dialog);
        QCOMPARE(responder.calls()[0].parent, &window);
        QCOMPARE(responder.calls()[1].parent, &dialog);
    }

    void selfDeletingDialogGoesAfterTheRun()
    {
        // The dialog has no parent and is not deleted here: closing it must do that. QPointer
        // turns null when the object is destroyed, which makes the deletion observable without
        // touching freed memory.
        QPointer<QDialog> dialog = new QDialog;
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        ModalResponder responder;
        responder.acceptDialog();
        // The result has to outlive the dialog: Accepted is returned, and by the time the call is
        // back the dialog is already gone.
        QCOMPARE(QRUVExecModalDialog(*dialog), int(QDialog::Accepted));
        QVERIFY(dialog.isNull());
    }

    void unexpectedDialogsAreReportedAndCancelled()
    {
        ModalResponder responder;
        QList<ModalCall> reported;
        // Collects the reported calls so that the test can count them and read their descriptions.
        responder.setUnexpectedHandler([&](const ModalCall& call) { reported.append(call); });
        responder.chooseFileToSave("/data/out.ruxj");

        // The next answer is for a file dialog, not for this question.
        QCOMPARE(QRUVMessageBox::showYesNoCancelQuestion(nullptr, "Save changes?", "", "Unsaved Changes"),
                 QMessageBox::Cancel);
        QCOMPARE(reported.size(), 1);
        QCOMPARE(reported[0].kind, ModalCall::Kind::YesNoCancelQuestion);
        QVERIFY(reported[0].describe().contains("Save changes?"));
        QVERIFY(reported[0].describe().contains("Unsaved Changes"));
        // A mismatch does not use up the answer at the front. It stays queued and serves the save
        // dialog further down.
        QCOMPARE(responder.pendingAnswers(), 1);  // the file answer waits for its dialog

        QCOMPARE(QRUVSelectFileToSave(nullptr, "Save"), QStringLiteral("/data/out.ruxj"));

        // Nothing queued any more.
        QVERIFY(!QRUVMessageBox::showQuestion(nullptr, "Again?", "", "Q"));
        QCOMPARE(QRUVSelectFileToOpen(nullptr, "Open"), QString());
        QDialog dialog;
        QCOMPARE(QRUVExecModalDialog(dialog), int(QDialog::Rejected));
        QVERIFY(QRUVMessageBox::showWarning(nullptr, "w", "", "W", "", true, "Go on?") == false);
        // Five calls found no answer: the yes/no/cancel question, the plain question, the
        // open-file dialog, the QDialog and the warning. Each got its negative result. The record
        // of all calls has six, since it also counts the save dialog that was answered.
        QCOMPARE(reported.size(), 5);
        QCOMPARE(responder.unexpectedCalls().size(), 5);
        QCOMPARE(responder.calls().size(), 6);
        QVERIFY(responder.allAnswered());
    }

    void newestResponderAnswers()
    {
        ModalResponder outer;
        outer.answerQuestion(false);
        {
            // The inner responder takes over while it lives and leaves the outer queue alone. When
            // its scope ends the outer one is active again with its answer still unused.
            ModalResponder inner;
            inner.answerQuestion(true);
            QCOMPARE(ModalResponder::active(), &inner);
            QVERIFY(QRUVMessageBox::showQuestion(nullptr, "inner", "", "Q"));
        }
        QCOMPARE(ModalResponder::active(), &outer);
        QVERIFY(!QRUVMessageBox::showQuestion(nullptr, "outer", "", "Q"));
        QVERIFY(outer.allAnswered());
    }

    void withoutAResponderNothingBlocksOffscreen()
    {
        const QString platform = QGuiApplication::platformName();
        if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
            QSKIP("On a real display a box without a responder is shown to the user");
        QVERIFY(!ModalResponder::active());
        // The expectation must be set before the call that prints the message. QtTest also fails
        // the test if the message never comes, so this checks the warning as well as the result.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No user to answer the question box \"Q\".*"));
        QVERIFY(!QRUVMessageBox::showQuestion(nullptr, "Nobody here?", "", "Q"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No user to answer the open-file dialog.*"));
        QCOMPARE(QRUVSelectFileToOpen(nullptr, "Open"), QString());
    }

    void textFormatDetection_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("html");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("plain") << "Cannot open file" << false;
        QTest::newRow("plain lines") << "first line\nsecond line" << false;
        QTest::newRow("tag") << "File <b>/tmp/a.ruxj</b> does not exist." << true;
        // An entity alone makes the text HTML, even with no tag in it; shown as plain text, the
        // user would see the entity's letters.
        QTest::newRow("escaped path") << "/tmp/&lt;a&gt;.ruxj" << true;
        QTest::newRow("tag after a line break") << "Name is empty.\nType is unknown.<br><br>Revert them?" << true;
        // Angle brackets alone are not enough: the placeholder has to stay visible, and as HTML it
        // would vanish as an unknown tag.
        QTest::newRow("port placeholder is no tag") << "Inputs: <all_inputs>\nPrefix: in_" << false;
    }

    void textFormatDetection()
    {
        QFETCH(QString, text);
        QFETCH(bool, html);
        QCOMPARE(QRUVMessageBox::isHtml(text), html);
    }

    void aBoxLookedAtIsShownAndAnsweredByTheLook()
    {
        ModalResponder responder;
        bool shown = false;
        // The callback must return a button, so it notes its findings in a flag that is checked
        // after the call. The flag also stays false if the callback never runs.
        responder.lookAtBox(ModalCall::Kind::Question, [&](QMessageBox& box) {
            shown = box.isVisible() && box.text() == QStringLiteral("File <b>f</b> does not exist.");
            return QMessageBox::Yes;
        });
        QVERIFY(QRUVMessageBox::showQuestion(nullptr, "File <b>f</b> does not exist.",
                                             "Remove it from recent files?", "Opening Transformer"));
        QVERIFY(responder.allAnswered());
        QVERIFY(shown);
    }

    // A box is as wide as a line of its text needs, up to about 80 characters; a line holding
    // a path as wide as the path needs.
    void boxWidthFollowsItsLines_data()
    {
        // The blank and the hyphens are places where ordinary text may wrap, so this path tests
        // that htmlPath keeps it on one line.
        const QString path = QStringLiteral("/home/someone/transformers/greeting-2/drafts/greeter final.ruxj");
        QTest::addColumn<QString>("informativeText");
        QTest::addColumn<bool>("oneLine");
        QTest::newRow("a path") << "We were unable to open <b>" + QRUVMessageBox::htmlPath(path) + "</b>." << true;
        QTest::newRow("a sentence") << "Legacy <b>.rux</b> files are read only: choose a name ending in .ruxj."
                                    << true;
        // 30 times 11 characters, less the trailing blank, is 329: far beyond one line of about
        // 80.
        QTest::newRow("a long text") << QStringLiteral("many words ").repeated(30).trimmed() << false;
    }

    void boxWidthFollowsItsLines()
    {
        QFETCH(QString, informativeText);
        QFETCH(bool, oneLine);
        // Filled in by the callback, because the label can be measured only while the box exists
        // and is laid out.
        int lines = 0;
        int width = 0;
        int widest = 0;
        ModalResponder responder;
        responder.lookAtBox(ModalCall::Kind::Error, [&](QMessageBox& box) {
            const auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
            const QFontMetrics metrics(label->font());
            // Integer division counts whole lines: with a line spacing of 15, a height of 34 gives
            // 2.
            lines = label->contentsRect().height() / metrics.lineSpacing();
            width = label->width();
            // The limit is 90 average characters rather than 80, which leaves room for the
            // approximate width.
            widest = metrics.averageCharWidth() * 90;
            return QMessageBox::Ok;
        });
        QRUVMessageBox::showError(nullptr, "Cannot open file", informativeText, "Opening Transformer");
        QVERIFY(responder.allAnswered());
        if (oneLine) {
            QCOMPARE(lines, 1);
        } else {
            QVERIFY2(lines > 1, qPrintable(QString::number(lines)));
            QVERIFY2(width < widest, qPrintable(QString::number(width)));
        }
    }

    void htmlEscaping()
    {
        // The ampersand has to be replaced before the brackets, or the one in "&lt;" would be
        // escaped again to "&amp;lt;".
        QCOMPARE(QRUVMessageBox::htmlEscaped("/tmp/<a & b>.ruxj"), QStringLiteral("/tmp/&lt;a &amp; b&gt;.ruxj"));
        // The line break becomes a real tag, so it must be inserted after the brackets are
        // escaped.
        QCOMPARE(QRUVMessageBox::htmlEscaped("line 1\nline \"2\""), QStringLiteral("line 1<br>line &quot;2&quot;"));
    }
};

QTEST_MAIN(TestModalDialogs)
#include "tst_modaldialogs.moc"
