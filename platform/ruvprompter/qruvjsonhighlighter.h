#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QTextDocument;

// Colours JSON text line by line: member names, string values, numbers, the
// literals true, false and null, and the structural characters. A string left
// open at the end of a line is coloured to the end of that line.
class QRUVJsonHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    enum class Token { MemberName, String, Number, Literal, Punctuation };

    // `dark` picks colours that read well on a dark background.
    QRUVJsonHighlighter(QTextDocument* document, bool dark);

    QTextCharFormat tokenFormat(Token token) const;

protected:
    void highlightBlock(const QString& text) override;

private:
    QTextCharFormat m_memberName;
    QTextCharFormat m_string;
    QTextCharFormat m_number;
    QTextCharFormat m_literal;
    QTextCharFormat m_punctuation;
    QRegularExpression m_tokens;
};
