/*
 * Shows modal message boxes, or takes their answers from elsewhere. The show functions describe
 * the box in a ModalCall and pass it to routeModal() first; only Route::ShowDialog leads on to
 * runBox() and a real QMessageBox. An answered call yields the responder's button, and a cancelled
 * one yields the declining result: false or Cancel. The same ModalCall feeds both ways, so a
 * responder sees the texts before they are adapted for display.
 */
#include "qruvmessagebox.h"
#include "qruvmodalrouting.h"

#include <QAbstractButton>
#include <QTextDocument>

namespace {

using qruvext::detail::Route;

// Fills the fields common to the box kinds. The question and the button labels keep their empty
// defaults, and callers that need them set them before routing.
ModalCall boxCall(ModalCall::Kind kind, QWidget* parent, const QString& text,
                  const QString& informativeText, const QString& title, const QString& details)
{
    ModalCall call;
    call.kind = kind;
    call.parent = parent;
    call.title = title;
    call.text = text;
    call.informativeText = informativeText;
    call.details = details;
    return call;
}

// The text as a box label shows it: HTML that Qt would not detect by its first
// line is marked as such.
QString shownText(const QString& text)
{
    // For "Summary\n" followed by a line with a bold tag, isHtml() finds the tag on the second
    // line while Qt stops at the first line break. The wrapper puts a tag at the very start, so
    // automatic detection then agrees with isHtml().
    if (QRUVMessageBox::isHtml(text) && !Qt::mightBeRichText(text))
        return QStringLiteral("<qt>") + text + QStringLiteral("</qt>");
    return text;
}

// Runs a real box; each text's format (HTML or plain) is detected by itself.
QMessageBox::StandardButton runBox(QMessageBox::Icon icon, const ModalCall& call,
                                   QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton,
                                   QMessageBox::StandardButton escapeButton)
{
    QMessageBox box(icon, call.title, shownText(call.text), buttons, call.parent);
    box.setTextFormat(Qt::AutoText);
    box.setInformativeText(shownText(call.informativeText));
    if (!call.details.isEmpty())
        box.setDetailedText(call.details);
    box.setDefaultButton(defaultButton);
    // Fixes what Esc or the window's close button means, which Qt can otherwise only guess from
    // the buttons present.
    box.setEscapeButton(escapeButton);
    // button() returns null for a button the box does not have, so a call may carry yesText or
    // noText only when `buttons` includes Yes or No.
    if (!call.yesText.isEmpty())
        box.button(QMessageBox::Yes)->setText(call.yesText);
    if (!call.noText.isEmpty())
        box.button(QMessageBox::No)->setText(call.noText);
    box.exec();
    // Without a clicked standard button this gives NoButton; the line below turns that into the
    // escape button, so callers get a button they offered.
    const QMessageBox::StandardButton chosen = box.standardButton(box.clickedButton());
    return chosen == QMessageBox::NoButton ? escapeButton : chosen;
}

// The question under the informative text, in the informative text's format.
QString withQuestion(const QString& informativeText, const QString& question)
{
    if (question.isEmpty())
        return informativeText;
    if (informativeText.isEmpty())
        return question;
    // One HTML part makes the joined text HTML, where "\n\n" would shrink to a space, so the
    // separator follows the joined format. Two plain parts such as "File exists." and "Replace
    // it?" become "File exists.\n\nReplace it?".
    const bool html = QRUVMessageBox::isHtml(informativeText) || QRUVMessageBox::isHtml(question);
    return informativeText + (html ? QStringLiteral("<br><br>") : QStringLiteral("\n\n")) + question;
}

}  // namespace

void QRUVMessageBox::showError(QWidget* parent, const QString& text, const QString& informativeText,
                               const QString& title, const QString& details)
{
    const ModalCall call = boxCall(ModalCall::Kind::Error, parent, text, informativeText, title, details);
    std::optional<ModalResponder::Answer> answer;
    // An error box has no result, so an answered and a cancelled call end alike.
    if (qruvext::detail::routeModal(call, answer) != Route::ShowDialog)
        return;
    runBox(QMessageBox::Critical, call, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

bool QRUVMessageBox::showWarning(QWidget* parent, const QString& text, const QString& informativeText,
                                 const QString& title, const QString& details, bool asksQuestion,
                                 const QString& question)
{
    ModalCall call = boxCall(ModalCall::Kind::Warning, parent, text, informativeText, title, details);
    call.asksQuestion = asksQuestion;
    // A question passed without asksQuestion is dropped here, so the recorded call does not report
    // text the box would not show.
    call.question = asksQuestion ? question : QString();
    std::optional<ModalResponder::Answer> answer;
    switch (qruvext::detail::routeModal(call, answer)) {
    case Route::Answered:
        // Route::Answered guarantees that `answer` holds a value. A box that does not ask gives
        // false even when Yes was queued.
        return asksQuestion && answer->button == QMessageBox::Yes;
    case Route::Cancelled:
        return false;
    case Route::ShowDialog:
        break;
    }
    if (!asksQuestion) {
        runBox(QMessageBox::Warning, call, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
        return false;
    }
    // Only this copy gets the question merged into its informative text; the routed call keeps the
    // two in separate fields.
    ModalCall shown = call;
    shown.informativeText = withQuestion(call.informativeText, call.question);
    // Enter confirms, since Yes is the default button, while Esc or closing the box counts as No.
    return runBox(QMessageBox::Warning, shown, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                  QMessageBox::No)
           == QMessageBox::Yes;
}

bool QRUVMessageBox::showQuestion(QWidget* parent, const QString& text, const QString& informativeText,
                                  const QString& title, const QString& details)
{
    const ModalCall call = boxCall(ModalCall::Kind::Question, parent, text, informativeText, title, details);
    std::optional<ModalResponder::Answer> answer;
    switch (qruvext::detail::routeModal(call, answer)) {
    case Route::Answered:
        return answer->button == QMessageBox::Yes;
    case Route::Cancelled:
        return false;
    case Route::ShowDialog:
        break;
    }
    return runBox(QMessageBox::Question, call, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                  QMessageBox::No)
           == QMessageBox::Yes;
}

QMessageBox::StandardButton QRUVMessageBox::showYesNoCancelQuestion(
    QWidget* parent, const QString& text, const QString& informativeText, const QString& title,
    const QString& yesText, const QString& noText, const QString& details)
{
    ModalCall call = boxCall(ModalCall::Kind::YesNoCancelQuestion, parent, text, informativeText, title, details);
    call.yesText = yesText;
    call.noText = noText;
    std::optional<ModalResponder::Answer> answer;
    switch (qruvext::detail::routeModal(call, answer)) {
    case Route::Answered:
        // The queued button is passed on unchecked, so a test should queue Yes, No or Cancel, the
        // buttons the real box offers.
        return answer->button;
    case Route::Cancelled:
        return QMessageBox::Cancel;
    case Route::ShowDialog:
        break;
    }
    return runBox(QMessageBox::Question, call, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  QMessageBox::Yes, QMessageBox::Cancel);
}

bool QRUVMessageBox::isHtml(const QString& text)
{
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (Qt::mightBeRichText(line.toString()))
            return true;
    }
    return false;
}

QString QRUVMessageBox::htmlEscaped(const QString& plainText)
{
    // Escaping comes first, or the break tags added below would be escaped too. "\r\n" is replaced
    // before "\n" so that no "\r" is left behind: "a & b\r\nc" gets one break and its ampersand
    // becomes an entity.
    QString html = plainText.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return html;
}
