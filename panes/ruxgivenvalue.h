#pragma once

#include <QList>
#include <QString>

#include <utility>

// What a pane field was last given (by loading a version or by an undo or redo step), with
// what the field showed for it right after. While the field still shows that, the value reads
// back as given: values a field shows alike (no lines and one empty line, blanks a trimming
// editor leaves out, no mode and the first mode) keep what the file holds until the user
// edits them.
template <typename Value, typename Shown = QString>
class RuxGivenValue
{
public:
    void give(Value value, Shown shown)
    {
        m_value = std::move(value);
        m_shown = std::move(shown);
        m_given = true;
    }

    // The value given while the field shows `now`, else what `read` answers.
    template <typename Read>
    Value readBack(const Shown& now, Read read) const
    {
        return m_given && now == m_shown ? m_value : read();
    }

    const Value& value() const { return m_value; }
    const Shown& shown() const { return m_shown; }

private:
    Value m_value {};
    Shown m_shown {};
    bool m_given = false;
};

// The lines of a text a user edited: split at every "\n", empty lines kept; an empty text
// holds none.
inline QList<QString> linesOfText(const QString& text)
{
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}
