#pragma once

#include <QChar>
#include <QList>
#include <QRegularExpression>
#include <QSet>
#include <QString>

// Helpers for texts that hold lists, multi-line texts kept in one field, GUI
// lines and unique names. The text formats are described in docs/ui-core.md.
namespace ui::core {

// Splits `text` at every `separator` into items.
//   unquote     a run in double quotes belongs to the item whole, separators
//               included; the quotes are dropped and "" inside stands for ".
//   skipEmpty   empty items that were not quoted are dropped (an empty text,
//               repeated separators).
//   trimItems   white space at both ends of an item, outside quotes, is dropped.
//   keepQuotes  with unquote, the quote characters stay in the item.
// With an empty separator the whole text is one item.
QList<QString> stringToList(const QString& text, const QString& separator, bool unquote = true,
                            bool skipEmpty = true, bool trimItems = false, bool keepQuotes = false);

// Joins `items` with `separator`.
//   quote     an item that is empty, holds a double quote or a character of the
//             separator, or begins or ends with white space, is written in
//             double quotes with its own quotes doubled.
//   quoteAll  every item is written in quotes.
// stringToList(listToString(items, sep, true, b), sep, true, true, t, false)
// gives `items` back, for every list and every non-empty separator that holds
// no double quote, trimmed or not.
QString listToString(const QList<QString>& items, const QString& separator, bool quote = true,
                     bool quoteAll = false);

// Keeps a multi-line text in one line: "\" becomes "\\", a line feed "\n" and a
// carriage return "\r". Decoding turns those three back and leaves every other
// backslash as it is, so ruvParsableTextDecode(ruvParsableTextEncode(x)) == x.
QString ruvParsableTextEncode(const QString& text);
QString ruvParsableTextDecode(const QString& text);

// Splits one GUI line into tokens, in order.
//   separator     matches that separate tokens; null (or invalid) means runs of
//                 white space.
//   stripQuotes   quote characters are dropped from the tokens ("" in quotes
//                 stands for "); otherwise they stay, so joining the tokens
//                 with blanks gives the line back with its spacing normalised.
//   honourQuotes  a run in double quotes is never split.
//   keepEmpty     empty tokens (leading or trailing separators, two regular-
//                 expression matches in a row) are kept.
QList<QString> tokenizeLine(const QString& line, const QRegularExpression* separator = nullptr,
                            bool stripQuotes = false, bool honourQuotes = true,
                            bool keepEmpty = false);

// A name that is not in `used`: `base` itself when it is free, else the first
// free one of base + separator + 1, base + separator + 2, ... with the number
// padded with zeros to `minDigits` digits (0: no padding).
QString findNewName(const QString& base, const QSet<QString>& used, int minDigits = 0,
                    QChar separator = QLatin1Char('_'));

}  // namespace ui::core
