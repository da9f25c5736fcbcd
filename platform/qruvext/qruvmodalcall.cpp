/*
 * Turns a ModalCall into one readable line for logs and failure reports.
 */
#include "qruvmodalcall.h"

#include <QStringList>

QString ModalCall::kindName(Kind kind)
{
    // There is no default case, so compilers can warn when a new Kind has no name; the return
    // after the switch covers values outside the enum.
    switch (kind) {
    case Kind::Error: return QStringLiteral("error box");
    case Kind::Warning: return QStringLiteral("warning box");
    case Kind::Question: return QStringLiteral("question box");
    case Kind::YesNoCancelQuestion: return QStringLiteral("yes/no/cancel question");
    case Kind::OpenFile: return QStringLiteral("open-file dialog");
    case Kind::SaveFile: return QStringLiteral("save-file dialog");
    case Kind::Folder: return QStringLiteral("folder dialog");
    case Kind::Dialog: return QStringLiteral("dialog");
    }
    return QStringLiteral("modal dialog");
}

QString ModalCall::describe() const
{
    QStringList parts;
    parts << kindName(kind) + QStringLiteral(" \"") + title + QLatin1Char('"');
    // Empty fields are left out: a question titled "Save" with only the text "Keep changes?"
    // gives: question box "Save"; text: Keep changes?
    auto add = [&parts](const char* label, const QString& value) {
        if (!value.isEmpty())
            parts << QLatin1String(label) + QStringLiteral(": ") + value;
    };
    add("text", text);
    add("informative text", informativeText);
    add("details", details);
    add("question", question);
    add("directory", directory);
    add("filter", filter);
    return parts.join(QStringLiteral("; "));
}
