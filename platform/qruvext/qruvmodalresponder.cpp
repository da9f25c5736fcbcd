#include "qruvmodalresponder.h"
#include "qruvmodalrouting.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QtGlobal>

#include <utility>

namespace {

ModalResponder* s_activeResponder = nullptr;

// qFatal() ends the process, so with this handler take() does not get to return its empty answer.
void stopOnUnexpected(const ModalCall& call)
{
    qFatal("Unexpected modal %s", qPrintable(call.describe()));
}

// True when no user can answer a real dialog in this process.
bool unattended()
{
    // Widgets need a QApplication, so a process with a plain QCoreApplication or QGuiApplication,
    // or with none, cannot show a dialog.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

}  // namespace

ModalResponder::ModalResponder()
    : m_previous(s_activeResponder), m_unexpectedHandler(stopOnUnexpected)
{
    s_activeResponder = this;
}

ModalResponder::~ModalResponder()
{
    if (!m_answers.empty())
        qWarning("ModalResponder: %d queued answer(s) were never used", pendingAnswers());
    // Only the top responder restores its predecessor, so responders have to be destroyed in
    // reverse order of creation, as nested local objects are.
    if (s_activeResponder == this)
        s_activeResponder = m_previous;
}

ModalResponder* ModalResponder::active()
{
    return s_activeResponder;
}

ModalResponder& ModalResponder::queue(Answer answer)
{
    m_answers.push_back(std::move(answer));
    return *this;
}

ModalResponder& ModalResponder::closeError()
{
    return queue({ModalCall::Kind::Error, QMessageBox::Ok, {}, {}});
}

ModalResponder& ModalResponder::answerWarning(bool confirm)
{
    return queue({ModalCall::Kind::Warning, confirm ? QMessageBox::Yes : QMessageBox::No, {}, {}});
}

ModalResponder& ModalResponder::answerQuestion(bool yes)
{
    return queue({ModalCall::Kind::Question, yes ? QMessageBox::Yes : QMessageBox::No, {}, {}});
}

ModalResponder& ModalResponder::answerQuestion(bool yes, std::function<void()> meanwhile)
{
    return queue({ModalCall::Kind::Question, yes ? QMessageBox::Yes : QMessageBox::No, {}, {},
                  std::move(meanwhile)});
}

ModalResponder& ModalResponder::answerYesNoCancel(QMessageBox::StandardButton button)
{
    return queue({ModalCall::Kind::YesNoCancelQuestion, button, {}, {}});
}

ModalResponder& ModalResponder::chooseFileToOpen(const QString& path)
{
    return queue({ModalCall::Kind::OpenFile, QMessageBox::NoButton, path, {}});
}

ModalResponder& ModalResponder::chooseFileToSave(const QString& path)
{
    return queue({ModalCall::Kind::SaveFile, QMessageBox::NoButton, path, {}});
}

ModalResponder& ModalResponder::chooseFolder(const QString& path)
{
    return queue({ModalCall::Kind::Folder, QMessageBox::NoButton, path, {}});
}

ModalResponder& ModalResponder::runDialog(std::function<int(QDialog&)> action)
{
    return queue({ModalCall::Kind::Dialog, QMessageBox::NoButton, {}, std::move(action)});
}

ModalResponder& ModalResponder::lookAtBox(ModalCall::Kind kind,
                                          std::function<QMessageBox::StandardButton(QMessageBox&)> look)
{
    return queue({kind, QMessageBox::NoButton, {}, {}, {}, std::move(look)});
}

ModalResponder& ModalResponder::acceptDialog()
{
    // accept() is virtual and a dialog may refuse it. The result is therefore read back: after a
    // refusal it is still the Rejected that QRUVExecModalDialog() set.
    return runDialog([](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    });
}

ModalResponder& ModalResponder::rejectDialog()
{
    return runDialog([](QDialog& dialog) {
        dialog.reject();
        return dialog.result();
    });
}

QList<ModalCall> ModalResponder::unexpectedCalls() const
{
    QList<ModalCall> unexpected;
    for (const ModalCall& call : m_calls) {
        if (!call.expected)
            unexpected.append(call);
    }
    return unexpected;
}

void ModalResponder::setUnexpectedHandler(std::function<void(const ModalCall&)> handler)
{
    // An empty handler restores the default, so take() can call m_unexpectedHandler without a
    // check.
    m_unexpectedHandler = handler ? std::move(handler) : std::function<void(const ModalCall&)>(stopOnUnexpected);
}

std::optional<ModalResponder::Answer> ModalResponder::take(ModalCall call)
{
    // Only the front answer is compared, and a mismatch leaves the queue as it was. With a
    // question and an open-file answer queued, a warning is unexpected, and a question after it
    // still gets the first answer.
    call.expected = !m_answers.empty() && m_answers.front().kind == call.kind;
    // Recorded before any handler or `meanwhile` runs, so a nested dialog appears in calls() after
    // the one that was already up.
    m_calls.append(call);
    if (!call.expected) {
        m_unexpectedHandler(call);
        return std::nullopt;
    }
    // The answer leaves the queue before `meanwhile` runs, because that function may open a dialog
    // that calls take() again and must find the next answer at the front.
    Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    if (answer.meanwhile)
        answer.meanwhile();
    return answer;
}

namespace qruvext::detail {

Route routeModal(const ModalCall& call, std::optional<ModalResponder::Answer>& answer)
{
    answer.reset();
    if (ModalResponder* responder = ModalResponder::active()) {
        // A responder comes before the platform check, so tests get their queued answers on an
        // offscreen platform too.
        answer = responder->take(call);
        return answer ? Route::Answered : Route::Cancelled;
    }
    if (unattended()) {
        qWarning("No user to answer the %s; answered as cancelled", qPrintable(call.describe()));
        return Route::Cancelled;
    }
    return Route::ShowDialog;
}

}  // namespace qruvext::detail
