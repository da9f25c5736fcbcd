#include "qruvjsonlayout.h"

#include <QJsonDocument>
#include <QJsonParseError>

namespace {

bool isJsonSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}

// The position of the first character at or after `pos` that is not JSON white space.
qsizetype skipSpace(const QString& text, qsizetype pos)
{
    while (pos < text.size() && isJsonSpace(text.at(pos)))
        ++pos;
    return pos;
}

void newLine(QString& out, int depth)
{
    out += u'\n';
    out += QString(depth * 4, u' ');
}

} // namespace

QString ruvLayoutJson(const QString& text)
{
    QJsonParseError error;
    QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return text;

    // The text is valid JSON from here on, so the walk below can rely on its
    // structure: strings are closed, brackets balance.
    QString out;
    out.reserve(text.size() * 2);
    int depth = 0;
    qsizetype pos = skipSpace(text, 0);
    while (pos < text.size()) {
        const QChar c = text.at(pos);
        if (c == u'"') {
            const qsizetype start = pos++;
            while (pos < text.size() && text.at(pos) != u'"')
                pos += text.at(pos) == u'\\' ? 2 : 1;
            ++pos;
            out += QStringView(text).mid(start, pos - start);
            continue;
        }
        if (isJsonSpace(c)) {
            pos = skipSpace(text, pos);
            continue;
        }
        if (c == u'{' || c == u'[') {
            const qsizetype next = skipSpace(text, pos + 1);
            const QChar close = c == u'{' ? u'}' : u']';
            out += c;
            if (next < text.size() && text.at(next) == close) {
                out += close;
                pos = next + 1;
                continue;
            }
            newLine(out, ++depth);
        } else if (c == u'}' || c == u']') {
            newLine(out, --depth);
            out += c;
        } else if (c == u',') {
            out += c;
            newLine(out, depth);
        } else if (c == u':') {
            out += QStringLiteral(": ");
        } else {
            out += c;
        }
        ++pos;
    }
    out += u'\n';
    return out;
}
