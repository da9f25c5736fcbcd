/*
 * Builds the key paths and collects the errors that reading a definition reports. A ReadContext
 * turns its current KeyPath into text only when an error arises, so the failing value's segments
 * must still be on the path then. Both error calls end in append(), which enforces the limit and
 * sets the flag that stopped() answers.
 */
#include "jsoncommon.h"

#include "errortext.h"

namespace ui::xform::def::json {

QString KeyPath::text() const
{
    QString text;
    for (const Segment& segment : m_segments) {
        // A negative index marks a key segment: key "a", index 2, key "b" give "a[2].b".
        if (segment.index >= 0) {
            text += QLatin1Char('[') + QString::number(segment.index) + QLatin1Char(']');
            continue;
        }
        if (!text.isEmpty())
            text += QLatin1Char('.');
        if (segment.key)
            text += QLatin1StringView(segment.key);
        else
            text += *segment.dynamicKey;
    }
    return text;
}

// The path (and key) an error names may quote any key of the file: it is kept to the log
// bound, and the message after it stays whole.
QString KeyPath::describe(const QString& message) const
{
    const QString path = text();
    return path.isEmpty() ? message : boundedErrorText(path) + QStringLiteral(": ") + message;
}

QString KeyPath::describeKey(const QString& key, const QString& message) const
{
    const QString path = text();
    return boundedErrorText(path.isEmpty() ? key : path + QLatin1Char('.') + key)
        + QStringLiteral(": ") + message;
}

void ReadContext::append(const QString& text)
{
    if (m_stopped)
        return;
    // The 51st error is replaced by the closing notice, so at most 51 entries are appended while
    // errorCount() stays at 50.
    if (m_count >= kMaxErrors) {
        m_errors.append(QStringLiteral("Too many errors; reading stopped."));
        m_stopped = true;
        return;
    }
    ++m_count;
    m_errors.append(text);
}

void ReadContext::error(const QString& message)
{
    append(m_path.describe(message));
}

void ReadContext::errorAtKey(const QString& key, const QString& message)
{
    append(m_path.describeKey(key, message));
}

bool ReadContext::enter()
{
    // A refused level leaves m_depth unchanged, so leave() may follow only an enter() that
    // answered true.
    if (m_depth >= kMaxNestingDepth) {
        error(QStringLiteral("nested deeper than %1 levels").arg(kMaxNestingDepth));
        return false;
    }
    ++m_depth;
    return true;
}

bool variantTextReadsBack(const QVariant& value)
{
    QVariant again(value.toString());
    // convert() changes `again` in place, so it must run before the comparison.
    return again.convert(value.metaType()) && again == value;
}

namespace detail {

QString unknownKindMessage(const QString& kind, const QString& expected)
{
    return QStringLiteral("unknown kind \"%1\" (expected one of %2)").arg(kind, expected);
}

QString duplicateKeyMessage(const QString& key)
{
    return QStringLiteral("the key \"%1\" appears twice").arg(key);
}

} // namespace detail

} // namespace ui::xform::def::json
