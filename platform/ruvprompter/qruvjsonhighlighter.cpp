/*
 * One regular expression splits a line into tokens, and the capture group that took part picks the
 * format. The constructor sets up the expression and the formats; highlightBlock, which Qt calls
 * per text block, only reads them. No state passes between blocks, so a line's colours depend on
 * its own text alone.
 */
#include "qruvjsonhighlighter.h"

#include <QColor>
#include <QFont>

namespace {

QTextCharFormat colourFormat(const QColor& colour, bool bold = false)
{
    QTextCharFormat format;
    format.setForeground(colour);
    if (bold)
        format.setFontWeight(QFont::Bold);
    return format;
}

} // namespace

// The string alternative comes first, so digits, words and brackets inside quotes are consumed
// with the string. Groups: 1 string, 2 colon after it, 3 number, 4 literal, 5 punctuation;
// highlightBlock relies on this numbering.
QRUVJsonHighlighter::QRUVJsonHighlighter(QTextDocument* document, bool dark)
    : QSyntaxHighlighter(document)
    , m_tokens(QStringLiteral(R"re(("(?:[^"\\]|\\.)*(?:"|\\?$))(\s*:)?)re"
                              R"re(|(?<![\w.])(-?\d+(?:\.\d+)?(?:[eE][+-]?\d+)?)\b)re"
                              R"re(|\b(true|false|null)\b)re"
                              R"re(|([{}\[\],:]))re"))
{
    m_memberName = colourFormat(dark ? QColor(0x9c, 0xdc, 0xfe) : QColor(0x00, 0x45, 0x8a), true);
    m_string = colourFormat(dark ? QColor(0xce, 0x91, 0x78) : QColor(0xa3, 0x15, 0x15));
    m_number = colourFormat(dark ? QColor(0xb5, 0xce, 0xa8) : QColor(0x09, 0x86, 0x58));
    m_literal = colourFormat(dark ? QColor(0x56, 0x9c, 0xd6) : QColor(0x00, 0x00, 0xff), true);
    m_punctuation = colourFormat(dark ? QColor(0xd4, 0xd4, 0xd4) : QColor(0x55, 0x55, 0x55));
}

QTextCharFormat QRUVJsonHighlighter::tokenFormat(Token token) const
{
    switch (token) {
    case Token::MemberName:
        return m_memberName;
    case Token::String:
        return m_string;
    case Token::Number:
        return m_number;
    case Token::Literal:
        return m_literal;
    case Token::Punctuation:
        return m_punctuation;
    }
    return {};
}

void QRUVJsonHighlighter::highlightBlock(const QString& text)
{
    auto it = m_tokens.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // A group that took no part has length 0, so exactly one branch runs per match.
        if (match.capturedLength(1) > 0) {
            const bool isName = match.capturedLength(2) > 0;
            setFormat(int(match.capturedStart(1)), int(match.capturedLength(1)),
                      isName ? m_memberName : m_string);
            // Group 2 includes blanks before the colon, so its last character is the colon: in "a"
            // : 1 it ends at 5, colouring position 4.
            if (isName)
                setFormat(int(match.capturedEnd(2)) - 1, 1, m_punctuation);
        } else if (match.capturedLength(3) > 0) {
            setFormat(int(match.capturedStart(3)), int(match.capturedLength(3)), m_number);
        } else if (match.capturedLength(4) > 0) {
            setFormat(int(match.capturedStart(4)), int(match.capturedLength(4)), m_literal);
        } else if (match.capturedLength(5) > 0) {
            setFormat(int(match.capturedStart(5)), 1, m_punctuation);
        }
    }
}
