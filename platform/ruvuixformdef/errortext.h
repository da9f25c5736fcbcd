// Error texts of the definition readers kept to the toolkit's log bound: a huge key or keyword
// in a file cannot make a huge error text.
#pragma once

#include <QByteArray>
#include <QString>

#include <bexa/ex/logtext.h>

#include <string_view>

namespace ui::xform::def {

// The text when its UTF-8 fits bexa::ex::kLogTextLimit; otherwise its start, cut between two
// characters, and "... (N more bytes)".
inline QString boundedErrorText(const QString& text)
{
    // A UTF-16 code unit takes at most three bytes of UTF-8.
    if (text.size() <= qsizetype(bexa::ex::kLogTextLimit / 3))
        return text;
    const QByteArray utf8 = text.toUtf8();
    if (utf8.size() <= qsizetype(bexa::ex::kLogTextLimit))
        return text;
    return QString::fromStdString(
        bexa::ex::boundedLogText(std::string_view(utf8.constData(), std::size_t(utf8.size()))));
}

} // namespace ui::xform::def
