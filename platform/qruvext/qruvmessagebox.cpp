#include "qruvmessagebox.h"
#include "qruvmodalrouting.h"

#include <QAbstractButton>
#include <QFontMetrics>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <functional>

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

// The mark htmlPath() puts around a path.
const QString kWholeSpan = QStringLiteral("<span style=\"white-space:nowrap\">");

// The characters a line of ordinary text may take before it wraps.
constexpr int kCharactersPerLine = 80;

// The width `text` takes in `label` laid out on one line, rich text or plain as the label shows it.
int oneLineWidth(const QLabel& label, const QString& text)
{
    QTextDocument document;
    document.setDefaultFont(label.font());
    document.setDocumentMargin(0);
    if (Qt::mightBeRichText(text))
        document.setHtml(text);
    else
        document.setPlainText(text);
    return int(std::ceil(document.idealWidth()));
}

// Qt lays a word-wrapped label out as narrow as its longest word, so a box with a short text
// opens narrow and breaks a path at every slash (Qt's rich text breaks after one even inside
// a span that asks for no wrapping). Each label is made as wide as its widest line needs
// unbroken: up to about 80 characters for text, up to most of the screen for a line that
// holds a path.
void fitLabelWidth(QLabel* label, int screenRoom)
{
    if (!label || label->text().isEmpty())
        return;
    const QString text = label->text();
    static const QRegularExpression htmlBreak(QStringLiteral("<br\\s*/?>"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QStringList lines = Qt::mightBeRichText(text) ? text.split(htmlBreak) : text.split(QLatin1Char('\n'));
    const int textRoom = std::min(screenRoom, QFontMetrics(label->font()).averageCharWidth() * kCharactersPerLine);
    int wanted = 0;
    for (const QString& line : lines) {
        const int room = line.contains(kWholeSpan) ? screenRoom : textRoom;
        wanted = std::max(wanted, std::min(oneLineWidth(*label, line), room));
    }
    // A little to spare: the label's own layout rounds differently.
    label->setMinimumWidth(std::min(wanted + 4, screenRoom));
}

void fitLabelWidths(QMessageBox& box)
{
    const QScreen* screen = box.screen();
    // The screen's width but for the box's icon and margins.
    const int screenRoom = screen ? screen->availableGeometry().width() - 120 : 800;
    fitLabelWidth(box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")), screenRoom);
    fitLabelWidth(box.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")), screenRoom);
}

using BoxAction = std::function<QMessageBox::StandardButton(QMessageBox&)>;

// Runs a real box; each text's format (HTML or plain) is detected by itself. With `look` the
// box is shown and `look` answers it instead of the user.
QMessageBox::StandardButton runBox(QMessageBox::Icon icon, const ModalCall& call,
                                   QMessageBox::StandardButtons buttons,
                                   QMessageBox::StandardButton defaultButton,
                                   QMessageBox::StandardButton escapeButton, const BoxAction& look)
{
    QMessageBox box(icon, call.title, shownText(call.text), buttons, call.parent);
    box.setTextFormat(Qt::AutoText);
    box.setInformativeText(shownText(call.informativeText));
    if (!call.details.isEmpty())
        box.setDetailedText(call.details);
    box.setDefaultButton(defaultButton);
    box.setEscapeButton(escapeButton);
    if (!call.yesText.isEmpty())
        box.button(QMessageBox::Yes)->setText(call.yesText);
    if (!call.noText.isEmpty())
        box.button(QMessageBox::No)->setText(call.noText);
    fitLabelWidths(box);
    QMessageBox::StandardButton chosen = QMessageBox::NoButton;
    if (look) {
        box.show();
        chosen = look(box);
        box.hide();
    } else {
        box.exec();
        chosen = box.standardButton(box.clickedButton());
    }
    return chosen == QMessageBox::NoButton ? escapeButton : chosen;
}

// The responder's answer, when it asks for the real box to be shown.
BoxAction lookOf(const std::optional<ModalResponder::Answer>& answer)
{
    return answer ? answer->boxAction : BoxAction();
}

// As routeModal, but an answer that asks for the real box to be shown routes to it: the box is
// then run with lookOf(answer).
Route routeBox(const ModalCall& call, std::optional<ModalResponder::Answer>& answer)
{
    const Route route = qruvext::detail::routeModal(call, answer);
    if (route == Route::Answered && lookOf(answer))
        return Route::ShowDialog;
    return route;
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
    if (routeBox(call, answer) != Route::ShowDialog)
        return;
    runBox(QMessageBox::Critical, call, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, lookOf(answer));
}

bool QRUVMessageBox::showWarning(QWidget* parent, const QString& text, const QString& informativeText,
                                 const QString& title, const QString& details, bool asksQuestion,
                                 const QString& question)
{
    ModalCall call = boxCall(ModalCall::Kind::Warning, parent, text, informativeText, title, details);
    call.asksQuestion = asksQuestion;
    call.question = asksQuestion ? question : QString();
    std::optional<ModalResponder::Answer> answer;
    switch (routeBox(call, answer)) {
    case Route::Answered:
        return asksQuestion && answer->button == QMessageBox::Yes;
    case Route::Cancelled:
        return false;
    case Route::ShowDialog:
        break;
    }
    if (!asksQuestion) {
        runBox(QMessageBox::Warning, call, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok, lookOf(answer));
        return false;
    }
    ModalCall shown = call;
    shown.informativeText = withQuestion(call.informativeText, call.question);
    return runBox(QMessageBox::Warning, shown, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                  QMessageBox::No, lookOf(answer))
           == QMessageBox::Yes;
}

bool QRUVMessageBox::showQuestion(QWidget* parent, const QString& text, const QString& informativeText,
                                  const QString& title, const QString& details)
{
    const ModalCall call = boxCall(ModalCall::Kind::Question, parent, text, informativeText, title, details);
    std::optional<ModalResponder::Answer> answer;
    switch (routeBox(call, answer)) {
    case Route::Answered:
        return answer->button == QMessageBox::Yes;
    case Route::Cancelled:
        return false;
    case Route::ShowDialog:
        break;
    }
    return runBox(QMessageBox::Question, call, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes,
                  QMessageBox::No, lookOf(answer))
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
    switch (routeBox(call, answer)) {
    case Route::Answered:
        return answer->button;
    case Route::Cancelled:
        return QMessageBox::Cancel;
    case Route::ShowDialog:
        break;
    }
    return runBox(QMessageBox::Question, call, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                  QMessageBox::Yes, QMessageBox::Cancel, lookOf(answer));
}

bool QRUVMessageBox::isHtml(const QString& text)
{
    for (const QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        if (Qt::mightBeRichText(line.toString()))
            return true;
    }
    return false;
}

QString QRUVMessageBox::htmlPath(const QString& path)
{
    return kWholeSpan + htmlEscaped(path) + QStringLiteral("</span>");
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
