#pragma once

#include "qruvmodalcall.h"

#include <QList>
#include <QMessageBox>
#include <QString>

#include <deque>
#include <functional>
#include <optional>

class QDialog;
class QMessageBox;

// Answers the modal dialogs of this library without showing them, for tests.
// While a responder exists, every message box, file selector and dialog run
// through QRUVExecModalDialog is recorded and answered from the responder's
// queue, in order:
//
//     ModalResponder responder;
//     responder.answerQuestion(true).chooseFileToOpen(path);
//     window.openSomething();
//     QVERIFY(responder.allAnswered());
//     QCOMPARE(responder.calls().at(0).title, QStringLiteral("Opening Transformer"));
//
// A dialog that no queued answer fits (the queue is empty, or the next answer is
// for another kind of dialog) is unexpected: it is recorded, answered as
// cancelled (false, Cancel, no path, Rejected) and reported to the unexpected
// handler. The default handler stops the test program at once with qFatal and
// the dialog's texts, so a test never blocks on a dialog and never passes over
// one unnoticed. Responders nest: the newest one answers.
//
// Without a responder, on a platform without a user (offscreen, minimal) or
// without a QApplication, a dialog is logged with qWarning and answered as
// cancelled instead of blocking.
class ModalResponder
{
public:
    struct Answer
    {
        ModalCall::Kind kind = ModalCall::Kind::Error;
        QMessageBox::StandardButton button = QMessageBox::NoButton;
        QString path;
        std::function<int(QDialog&)> dialogAction;
        // Runs while the dialog is up, before it is answered.
        std::function<void()> meanwhile = {};
        // Message boxes: the real box is shown and this answers it.
        std::function<QMessageBox::StandardButton(QMessageBox&)> boxAction = {};
    };

    ModalResponder();
    ~ModalResponder();
    ModalResponder(const ModalResponder&) = delete;
    ModalResponder& operator=(const ModalResponder&) = delete;

    // Queue answers, in the order the dialogs are expected to appear.
    ModalResponder& closeError();
    // Confirms (Yes) or declines (No) a warning box that asks; a box that does
    // not ask is simply closed.
    ModalResponder& answerWarning(bool confirm = false);
    ModalResponder& answerQuestion(bool yes);
    // The same, after running `meanwhile` as if the user did something else while the question
    // was up (events other windows still get, a nested call).
    ModalResponder& answerQuestion(bool yes, std::function<void()> meanwhile);
    ModalResponder& answerYesNoCancel(QMessageBox::StandardButton button);
    // An empty path cancels the file dialog.
    ModalResponder& chooseFileToOpen(const QString& path);
    ModalResponder& chooseFileToSave(const QString& path);
    ModalResponder& chooseFolder(const QString& path);
    // Runs `action` on the shown dialog; its return value is the result of the
    // modal run. The action may fill in fields and then accept() or reject().
    ModalResponder& runDialog(std::function<int(QDialog&)> action);
    // Shows the real message box of that kind, as a user would see it, runs `look` on it and
    // answers with the button `look` returns.
    ModalResponder& lookAtBox(ModalCall::Kind kind,
                              std::function<QMessageBox::StandardButton(QMessageBox&)> look);
    ModalResponder& acceptDialog();  // QDialog::accept(), then the dialog's result
    ModalResponder& rejectDialog();  // QDialog::reject()

    // Every dialog seen while this responder was active, expected or not.
    const QList<ModalCall>& calls() const { return m_calls; }
    QList<ModalCall> unexpectedCalls() const;
    int pendingAnswers() const { return static_cast<int>(m_answers.size()); }
    bool allAnswered() const { return m_answers.empty(); }

    // Replaces what happens to an unexpected dialog after it has been recorded
    // and answered as cancelled (the default: qFatal with its description).
    void setUnexpectedHandler(std::function<void(const ModalCall&)> handler);

    // The responder that answers now, or null.
    static ModalResponder* active();

    // For the entry points of this library: fits the next queued answer to
    // `call`, records the call and hands the answer out; nothing when the call
    // is unexpected (then it has been reported).
    std::optional<Answer> take(ModalCall call);

private:
    ModalResponder& queue(Answer answer);

    ModalResponder* m_previous = nullptr;
    std::deque<Answer> m_answers;
    QList<ModalCall> m_calls;
    std::function<void(const ModalCall&)> m_unexpectedHandler;
};
