#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

// The editor's modal message boxes. Texts may be HTML or plain text (the format
// is detected for each text, so "\n" breaks lines in plain text and "<br>" in
// HTML); put outside text (paths, names, reader errors) into HTML texts through
// htmlEscaped(), paths through htmlPath(). A box is as wide as its lines need, up to
// about 80 characters, so that a sentence or a path is not broken over lines. Tests
// answer the boxes with a ModalResponder.
class QRUVMessageBox
{
public:
    // An error box with an OK button.
    static void showError(QWidget* parent, const QString& text, const QString& informativeText,
                          const QString& title, const QString& details = QString());

    // A warning box. With `asksQuestion` it shows `question` under the texts and
    // Yes and No buttons, and answers true when the user chose Yes; a box that
    // does not ask has an OK button and answers false.
    static bool showWarning(QWidget* parent, const QString& text, const QString& informativeText,
                            const QString& title, const QString& details = QString(),
                            bool asksQuestion = false, const QString& question = QString());

    // A question with Yes and No buttons; true when the user chose Yes.
    static bool showQuestion(QWidget* parent, const QString& text, const QString& informativeText,
                             const QString& title, const QString& details = QString());

    // A question with Yes, No and Cancel buttons, the first two labelled
    // `yesText` and `noText` when those are not empty. Answers the button
    // chosen; closing the box answers Cancel.
    static QMessageBox::StandardButton showYesNoCancelQuestion(
        QWidget* parent, const QString& text, const QString& informativeText, const QString& title,
        const QString& yesText = QString(), const QString& noText = QString(),
        const QString& details = QString());

    // `plainText` made safe for an HTML text: markup characters escaped, line
    // breaks turned into "<br>".
    static QString htmlEscaped(const QString& plainText);

    // A file path for an HTML text, escaped and kept whole: the box is made wide enough for
    // the line that holds it (up to most of the screen), so it never breaks at a slash.
    static QString htmlPath(const QString& path);

    // Whether a box shows `text` as HTML: some line of it looks like rich text
    // to Qt (a known tag such as "<b>" or "<br>", or an entity like "&lt;").
    // Qt alone looks only before the first line break, so HTML put together
    // from texts that hold "\n" would show its tags.
    static bool isHtml(const QString& text);
};
