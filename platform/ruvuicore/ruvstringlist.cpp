/*
 * Converts between lists and single texts, splits lines into tokens and picks unused names.
 * stringToList() and tokenizeLine() each walk the text once, carry a flag for being inside quotes
 * and close an item at a separator found outside them. listToString() quotes the items that
 * stringToList() could otherwise split, trim or drop, so needsQuotes() and that scanner must
 * change together. The parsable-text pair stands apart and works with backslash escapes instead of
 * quotes.
 */
#include "ruvstringlist.h"

namespace ui::core {

namespace {

const QChar kQuote = QLatin1Char('"');
const QChar kBackslash = QLatin1Char('\\');

bool needsQuotes(const QString& item, const QString& separator)
{
    if (item.isEmpty() || item.contains(kQuote))
        return true;
    if (item.front().isSpace() || item.back().isSpace())
        return true;
    // One character of the separator is enough. With the separator "::" the items "a:" and "b"
    // would be written as a:::b, which splits into "a" and ":b".
    for (const QChar c : separator) {
        if (item.contains(c))
            return true;
    }
    return false;
}

QString quoted(const QString& item)
{
    QString text = item;
    text.replace(kQuote, QStringLiteral("\"\""));
    return kQuote + text + kQuote;
}

// Length of the separator at `pos`, 0 when there is none.
qsizetype separatorAt(const QString& line, qsizetype pos, const QRegularExpression* separator)
{
    // The match has to begin exactly at `pos`. A pattern that matches empty text gives length 0,
    // which the caller takes as no separator, so the scan still moves on.
    if (separator && separator->isValid()) {
        const QRegularExpressionMatch match = separator->match(
            line, pos, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        return match.hasMatch() ? match.capturedLength() : 0;
    }
    qsizetype end = pos;
    while (end < line.size() && line.at(end).isSpace())
        ++end;
    return end - pos;
}

}  // namespace

QList<QString> stringToList(const QString& text, const QString& separator, bool unquote,
                            bool skipEmpty, bool trimItems, bool keepQuotes)
{
    QList<QString> items;
    QString item;
    bool wasQuoted = false;
    bool inQuotes = false;
    qsizetype protectedLength = 0;  // the part of `item` up to its last quoted character

    auto finishItem = [&] {
        if (trimItems) {
            // Trimming stops at protectedLength, so blanks that stood inside quotes stay while
            // those after the closing quote go.
            qsizetype end = item.size();
            while (end > protectedLength && item.at(end - 1).isSpace())
                --end;
            item.truncate(end);
        }
        // A pair of quotes with nothing between them sets wasQuoted, which lets a deliberately
        // empty item survive skipEmpty.
        if (!(skipEmpty && item.isEmpty() && !wasQuoted))
            items.append(item);
        item.clear();
        wasQuoted = false;
        protectedLength = 0;
    };

    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (unquote && c == kQuote) {
            // Inside quotes a doubled quote is content and does not end the run: "a""b" is read as
            // a"b.
            if (inQuotes && i + 1 < n && text.at(i + 1) == kQuote) {
                item += keepQuotes ? QStringLiteral("\"\"") : QString(kQuote);
                i += 2;
            } else {
                inQuotes = !inQuotes;
                wasQuoted = true;
                if (keepQuotes)
                    item += kQuote;
                ++i;
            }
            protectedLength = item.size();
            continue;
        }
        // Tested before the separator and the white space, which are therefore plain content
        // within quotes. A quote that is never closed makes the rest of the text one item.
        if (inQuotes) {
            item += c;
            protectedLength = item.size();
            ++i;
            continue;
        }
        if (!separator.isEmpty() && QStringView(text).sliced(i).startsWith(separator)) {
            finishItem();
            i += separator.size();
            continue;
        }
        // Leading white space is skipped only until the item has begun. After a quoted part, even
        // an empty one, it is kept here and left to finishItem().
        if (trimItems && item.isEmpty() && !wasQuoted && c.isSpace()) {
            ++i;
            continue;
        }
        item += c;
        ++i;
    }
    // The last item has no separator behind it. An empty text also closes one empty item here,
    // which skipEmpty then removes.
    finishItem();
    return items;
}

QString listToString(const QList<QString>& items, const QString& separator, bool quote,
                     bool quoteAll)
{
    QString text;
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += separator;
        const QString& item = items.at(i);
        text += (quoteAll || (quote && needsQuotes(item, separator))) ? quoted(item) : item;
    }
    return text;
}

QString ruvParsableTextEncode(const QString& text)
{
    QString encoded;
    encoded.reserve(text.size());
    for (const QChar c : text) {
        if (c == kBackslash)
            encoded += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            encoded += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            encoded += QStringLiteral("\\r");
        else
            encoded += c;
    }
    return encoded;
}

QString ruvParsableTextDecode(const QString& text)
{
    QString decoded;
    decoded.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // A backslash at the very end has no partner and is kept as it is.
        if (c != kBackslash || i + 1 == n) {
            decoded += c;
            continue;
        }
        const QChar next = text.at(i + 1);
        if (next == kBackslash)
            decoded += kBackslash;
        else if (next == QLatin1Char('n'))
            decoded += QLatin1Char('\n');
        else if (next == QLatin1Char('r'))
            decoded += QLatin1Char('\r');
        else {
            decoded += c;
            continue;  // an unknown escape stays as written
        }
        ++i;
    }
    return decoded;
}

QList<QString> tokenizeLine(const QString& line, const QRegularExpression* separator,
                            bool stripQuotes, bool honourQuotes, bool keepEmpty)
{
    QList<QString> tokens;
    QString token;
    bool started = false;
    bool inQuotes = false;

    auto finishToken = [&] {
        // `started` tells a token that was written as empty quotes from no token at all; both
        // leave `token` empty when quotes are stripped.
        if (started || keepEmpty)
            tokens.append(token);
        token.clear();
        started = false;
    };

    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = line.at(i);
        if (honourQuotes && c == kQuote) {
            if (inQuotes && i + 1 < n && line.at(i + 1) == kQuote) {
                token += stripQuotes ? QString(kQuote) : QStringLiteral("\"\"");
                i += 2;
            } else {
                inQuotes = !inQuotes;
                if (!stripQuotes)
                    token += kQuote;
                ++i;
            }
            started = true;
            continue;
        }
        if (!inQuotes) {
            const qsizetype length = separatorAt(line, i, separator);
            if (length > 0) {
                finishToken();
                i += length;
                continue;
            }
        }
        token += c;
        started = true;
        ++i;
    }
    // With keepEmpty a trailing separator yields a last empty token. The check on `tokens` keeps
    // an empty line from producing one: any separator already passed has appended a token.
    if (started || (keepEmpty && !tokens.isEmpty()))
        finishToken();
    return tokens;
}

QString findNewName(const QString& base, const QSet<QString>& used, int minDigits, QChar separator)
{
    if (!used.contains(base))
        return base;
    // Among used.size() + 1 numbers at least one is free, so this ends.
    for (qsizetype number = 1;; ++number) {
        // With base "part", separator "_" and minDigits 3 the first candidate is part_001; number
        // 1000 is wider than the padding and is written in full.
        const QString candidate = base + separator
                                  + QString::number(number).rightJustified(qMax(0, minDigits), QLatin1Char('0'));
        if (!used.contains(candidate))
            return candidate;
    }
}

}  // namespace ui::core
