/*
 * Turns the text of a legacy definition into RUXTransformer values, one line at a time. The path
 * entry point bounds the size and reads the bytes; the byte entry point checks that they are
 * UTF-8, decodes them and hands the text to a LegacyReader. There, read() splits each line into
 * keyword and value, and keyword() stores the value in the newest transformer, version or port, as
 * the current level allows. A line that doesn't fit is reported and reading goes on with the next,
 * until too many errors stop it; a wrong header ends it at once with an empty result.
 */
#include "ruxlegacyreader.h"

#include <QFile>

#include <exception>
#include <set>

#include "attributetype.h"
#include "errortext.h"
#include "utf8check.h"

namespace ui::xform::def {

namespace {

// The limit is inclusive: 16777216 bytes pass, one more is refused. The messages in
// readRUXTransformersFromFile spell it out as 16 MiB, so change them together.
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;
// The 50th error is still reported. The 51st is replaced by the closing message, so one reader
// adds at most 51 entries.
constexpr int kMaxErrors = 50;
const QString kHeader = QStringLiteral("RUX 1");
const QString kAllInputs = QStringLiteral("<all_inputs>");

// Where the reader is: in no transformer, in a transformer before its first version, in a
// version, or in a port of the version.
enum class Level { None, Transformer, Version, InputPort, OutputPort };

// Serves a single read(): the state is not reset at its start, and the result is moved out at its
// end. The current item is not stored as a pointer but looked up as the last element each time, so
// growing the vectors can't leave it dangling.
class LegacyReader
{
public:
    // The list belongs to the caller and must outlive the reader. Entries already in it don't
    // count towards the limit, because m_errorCount starts at zero.
    explicit LegacyReader(QList<QString>& errors) : m_errors(errors) {}

    std::vector<RUXTransformer> read(const QString& text);

private:
    // The result is false in each case, so that a check such as requireVersion can report and fail
    // in one statement. Once m_stopped is set, further calls add nothing.
    bool error(int line, const QString& message)
    {
        if (m_stopped)
            return false;
        if (m_errorCount >= kMaxErrors) {
            m_errors.append(QStringLiteral("Too many errors; reading stopped."));
            m_stopped = true;
            return false;
        }
        ++m_errorCount;
        m_errors.append(boundedErrorText(QStringLiteral("Line %1: %2").arg(line).arg(message)));
        return false;
    }

    void keyword(int line, const QString& word, const QString& value);
    void finishTransformer();

    // Relies on the order of Level: both port levels come after Version and so count as being
    // inside a version. A new enumerator has to respect that order.
    bool inVersion() const { return m_level >= Level::Version; }
    bool inPort() const { return m_level == Level::InputPort || m_level == Level::OutputPort; }
    // Valid only while inVersion() holds, since last() needs at least one version. The level
    // reaches Version only after one was appended, and a new TRANSFORMER sets it back.
    TransformerVersion& version() { return m_transformers.back().versions.last(); }
    InputPort& inputPort() { return version().inputPorts.back(); }
    OutputPort& outputPort() { return version().outputPorts.back(); }
    // Call it only when inPort() holds; at other levels it would fall through to the output ports,
    // which may be empty.
    BasePort& port()
    {
        if (m_level == Level::InputPort)
            return inputPort();
        return outputPort();
    }

    // The keyword belongs to a version; ends the port being read.
    bool requireVersion(int line, const QString& word)
    {
        if (!inVersion())
            return error(line, QStringLiteral("%1 belongs to a VERSION.").arg(word));
        // This happens before the caller looks at the value, so even a FEATURE_HOLDING with a bad
        // value ends the port, and a DISPLAY_NAME after it is an error.
        m_level = Level::Version;
        return true;
    }

    QList<QString>& m_errors;
    int m_errorCount = 0;
    bool m_stopped = false;
    std::vector<RUXTransformer> m_transformers;
    Level m_level = Level::None;
    // The line of the current TRANSFORMER keyword. A missing VERSION shows only when the next
    // transformer or the end of the text is reached, and the error should point back here.
    int m_transformerLine = 0;
    // Numbers used in the current transformer only; two transformers may both have a version 1.
    std::set<int> m_versionNumbers;
};

bool isBlankOrTab(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// The words of a text separated by runs of blanks and tabs.
QList<QString> splitAtBlanksAndTabs(const QString& text)
{
    QList<QString> words;
    qsizetype start = -1;
    // Runs one step past the last character, so that the end of the text closes a final word. For
    // "a  b", "a" is added at i = 1, the second blank does nothing as start is -1, and "b" is
    // added at i = 4. The size test must stay ahead of text.at(i).
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool separator = i == text.size() || isBlankOrTab(text.at(i));
        if (separator && start >= 0) {
            words.append(text.mid(start, i - start));
            start = -1;
        } else if (!separator && start < 0) {
            start = i;
        }
    }
    return words;
}

// Blanks around the number are allowed, anything else beside it is not. On failure toInt leaves 0
// in out, so callers must go by the result, not by the value.
bool parseInteger(const QString& text, int& out)
{
    bool ok = false;
    out = text.trimmed().toInt(&ok);
    return ok;
}

// Runs when a transformer can get no more lines: at the next TRANSFORMER, before the new entry
// replaces it as back(), and once after the last line.
void LegacyReader::finishTransformer()
{
    if (m_transformers.empty() || m_level == Level::None)
        return;
    if (m_transformers.back().versions.isEmpty()) {
        error(m_transformerLine, QStringLiteral("the transformer \"%1\" has no VERSION.")
                                     .arg(m_transformers.back().info.name));
    }
}

void LegacyReader::keyword(int line, const QString& word, const QString& value)
{
    if (word == QLatin1StringView("TRANSFORMER")) {
        finishTransformer();
        if (value.trimmed().isEmpty())
            error(line, QStringLiteral("TRANSFORMER needs a name."));
        // The entry is added even without a name, so that the lines below it have a place to go
        // and don't each raise an error of their own.
        m_transformers.emplace_back();
        m_transformers.back().info.name = value.trimmed();
        m_level = Level::Transformer;
        m_transformerLine = line;
        m_versionNumbers.clear();
        return;
    }
    // From here on a transformer exists, which the back() calls below depend on.
    if (m_level == Level::None) {
        error(line, QStringLiteral("%1 belongs to a TRANSFORMER.").arg(word));
        return;
    }
    TransformerInfo& info = m_transformers.back().info;

    if (word == QLatin1StringView("CATEGORY") || word == QLatin1StringView("ALIAS")) {
        if (m_level != Level::Transformer) {
            error(line, QStringLiteral("%1 belongs before the first VERSION of a transformer.")
                            .arg(word));
            return;
        }
        (word == QLatin1StringView("CATEGORY") ? info.categories : info.aliases).append(value);
        return;
    }
    if (word == QLatin1StringView("COMMENT")) {
        if (m_level == Level::Transformer) {
            info.comments.append(value);
        } else {
            // Inside a port, too, a comment goes to the version, and it ends the port just as
            // requireVersion does.
            m_level = Level::Version;
            version().comments.append(value);
        }
        return;
    }
    if (word == QLatin1StringView("VERSION")) {
        int number = 0;
        if (!parseInteger(value, number)) {
            error(line, QStringLiteral("expected a version number, not \"%1\".").arg(value));
            return;
        }
        // Compares numbers, not spelling: "3" and "03" are duplicates. A refused VERSION leaves
        // the level alone, so lines after it still go to the item that was current before.
        if (!m_versionNumbers.insert(number).second) {
            error(line, QStringLiteral("version %1 appears twice in the transformer \"%2\".")
                            .arg(number)
                            .arg(info.name));
            return;
        }
        TransformerVersion added;
        added.version = number;
        m_transformers.back().versions.append(std::move(added));
        m_level = Level::Version;
        return;
    }
    if (word == QLatin1StringView("CHANGE")) {
        if (requireVersion(line, word))
            version().changeLog.append(value);
        return;
    }
    if (word == QLatin1StringView("EXEC")) {
        if (requireVersion(line, word))
            version().executionTemplate.append(value);
        return;
    }
    if (word == QLatin1StringView("UPGRADE_WARNING")) {
        if (!requireVersion(line, word))
            return;
        // Repeated lines build one text: "a" and then "b" give "a\nb". Testing has_value() rather
        // than emptiness keeps a first line that is blank as a line of its own.
        auto& warning = version().upgradeWarning;
        if (warning.has_value())
            *warning += QLatin1Char('\n') + value;
        else
            warning = value;
        return;
    }
    if (word == QLatin1StringView("FEATURE_HOLDING")) {
        if (!requireVersion(line, word))
            return;
        // The position in this list is the stored value: None 0, Grouped 1, All 2. Reordering it
        // would change what a definition means.
        static const QList<QString> modes{QStringLiteral("None"), QStringLiteral("Grouped"),
                                          QStringLiteral("All")};
        const QString mode = value.trimmed();
        int index = static_cast<int>(modes.indexOf(mode));
        // A name that isn't found may still be the number itself: "2" is stored as 2, while "3"
        // and "grouped" are errors. parseInteger overwrites index, hence the second range check.
        if (index < 0 && (!parseInteger(mode, index) || index < 0 || index > 2)) {
            error(line, QStringLiteral("FEATURE_HOLDING is None, Grouped or All, not \"%1\".")
                            .arg(value));
            return;
        }
        version().featureHolding = index;
        return;
    }
    if (word == QLatin1StringView("INPUT") || word == QLatin1StringView("OUTPUT")) {
        if (!requireVersion(line, word))
            return;
        if (word == QLatin1StringView("INPUT")) {
            InputPort added;
            added.name = value;
            version().inputPorts.push_back(std::move(added));
            m_level = Level::InputPort;
        } else {
            OutputPort added;
            added.name = value;
            version().outputPorts.push_back(std::move(added));
            m_level = Level::OutputPort;
        }
        return;
    }
    if (word == QLatin1StringView("DISPLAY_NAME") || word == QLatin1StringView("DESCRIPTION")) {
        if (!inPort()) {
            error(line, QStringLiteral("%1 belongs to an INPUT or OUTPUT.").arg(word));
            return;
        }
        (word == QLatin1StringView("DISPLAY_NAME") ? port().displayName : port().description) =
            value;
        return;
    }
    if (word == QLatin1StringView("TEMPLATE")) {
        if (m_level != Level::InputPort) {
            error(line, QStringLiteral("TEMPLATE belongs to an INPUT."));
            return;
        }
        inputPort().templateName = value;
        return;
    }
    if (word == QLatin1StringView("ATTRIBUTE")) {
        if (m_level != Level::OutputPort) {
            error(line, QStringLiteral("ATTRIBUTE belongs to an OUTPUT."));
            return;
        }
        // The type, then blanks or tabs, then the name.
        const QString trimmed = value.trimmed();
        qsizetype separator = 0;
        // Only the first gap separates, so a name may contain blanks: "text  road name" gives the
        // type "text" and the name "road name".
        while (separator < trimmed.size() && !isBlankOrTab(trimmed.at(separator)))
            ++separator;
        const QString typeText = trimmed.left(separator);
        const QString name = trimmed.mid(separator).trimmed();
        if (name.isEmpty()) {
            error(line, QStringLiteral("ATTRIBUTE needs a type and a name."));
            return;
        }
        OutputPort::Attribute attribute;
        attribute.name = ui::param::def::constantValue(name);
        // The attribute joins the port only after its type is recognised, so an unknown type
        // leaves no half-filled entry.
        if (!stringToOutputPortAttributeType(typeText, attribute, attribute)) {
            error(line, QStringLiteral("unknown attribute type \"%1\".").arg(typeText));
            return;
        }
        outputPort().attributes.push_back(std::move(attribute));
        return;
    }
    if (word == QLatin1StringView("PRESERVE")) {
        if (m_level != Level::OutputPort) {
            error(line, QStringLiteral("PRESERVE belongs to an OUTPUT."));
            return;
        }
        OutputPort::PreservesAttributes rule;
        const QList<QString> inputs = splitAtBlanksAndTabs(value);
        // An empty value and a lone <all_inputs> both leave rule.inputs at its default; only named
        // inputs fill it.
        if (inputs.contains(kAllInputs)) {
            if (inputs.size() > 1) {
                error(line, QStringLiteral("PRESERVE takes either %1 or the names of inputs, "
                                           "not both.")
                                .arg(kAllInputs));
                return;
            }
        } else if (!inputs.isEmpty()) {
            rule.inputs = inputs;
        }
        outputPort().preservesAttributes.push_back(std::move(rule));
        return;
    }
    if (word == QLatin1StringView("PREFIX")) {
        // The level test must come first, as outputPort() needs an existing port. The prefix goes
        // to the latest PRESERVE of this port, and a second PREFIX replaces the first.
        if (m_level != Level::OutputPort || outputPort().preservesAttributes.empty()) {
            error(line, QStringLiteral("PREFIX follows a PRESERVE."));
            return;
        }
        outputPort().preservesAttributes.back().prefix = value;
        return;
    }
    error(line, QStringLiteral("unknown keyword \"%1\".").arg(word));
}

std::vector<RUXTransformer> LegacyReader::read(const QString& text)
{
    // These are views into text, not copies, so text has to stay alive and unchanged throughout
    // the loop.
    const QList<QStringView> lines = QStringView(text).split(QLatin1Char('\n'));
    bool headerSeen = false;
    int number = 0;
    for (QStringView line : lines) {
        // Counted before any line is skipped, so that blank lines and # lines keep the reported
        // numbers true to the file.
        ++number;
        if (m_stopped)
            break;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        qsizetype start = 0;
        while (start < line.size() && (line[start] == QLatin1Char(' ') || line[start] == QLatin1Char('\t')))
            ++start;
        const QStringView content = line.mid(start);
        if (content.isEmpty() || content.startsWith(QLatin1Char('#')))
            continue;
        if (!headerSeen) {
            if (content.trimmed() != kHeader) {
                error(number, QStringLiteral("the file does not begin with \"%1\"; it is no "
                                             "legacy definition.")
                                  .arg(kHeader));
                return {};
            }
            headerSeen = true;
            continue;
        }
        // KEYWORD, then one blank or tab and the value as it stands.
        qsizetype end = 0;
        while (end < content.size()
               && ((content[end] >= QLatin1Char('A') && content[end] <= QLatin1Char('Z'))
                   || content[end] == QLatin1Char('_')))
            ++end;
        // The keyword must end at a blank, a tab or the end of the line. "INPUT2 x" stops at the 2
        // and is reported as "INPUT2", not read as INPUT; "version 3" fails with end at 0.
        if (end == 0 || (end < content.size() && content[end] != QLatin1Char(' ')
                         && content[end] != QLatin1Char('\t'))) {
            qsizetype wordEnd = content.indexOf(QLatin1Char(' '));
            error(number, QStringLiteral("unknown keyword \"%1\".")
                              .arg(content.left(wordEnd < 0 ? content.size() : wordEnd)));
            continue;
        }
        const QString word = content.left(end).toString();
        // Exactly one separator is dropped. Further blanks, and those at the end of the line, stay
        // in the value; keywords that don't want them trim it themselves.
        const QString value = end < content.size() ? content.mid(end + 1).toString() : QString();
        keyword(number, word, value);
    }
    // Reached when the text holds nothing but blank lines and # lines, so the check inside the
    // loop never ran.
    if (!headerSeen && !m_stopped) {
        error(number, QStringLiteral("the file does not begin with \"%1\"; it is no legacy "
                                     "definition.")
                          .arg(kHeader));
        return {};
    }
    finishTransformer();
    // A member is not moved implicitly on return; without std::move the whole vector would be
    // copied.
    return std::move(m_transformers);
}

} // namespace

std::vector<RUXTransformer> readRUXTransformers(const QByteArray& content, QList<QString>& errors)
{
    try {
        // Must precede the decoding: fromUtf8 puts replacement characters in place of invalid
        // bytes without reporting them, and the offset would be lost.
        const qsizetype invalid = firstInvalidUtf8Byte(content);
        if (invalid >= 0) {
            errors.append(QStringLiteral("The file is not UTF-8 text: invalid byte at offset %1 "
                                         "(%2).")
                              .arg(invalid)
                              .arg(lineAndColumn(content, invalid)));
            return {};
        }
        QString text = QString::fromUtf8(content);
        // A byte order mark is not whitespace to trimmed(), so if left in place it would make a
        // correct first line differ from the header.
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        LegacyReader reader(errors);
        return reader.read(text);
    } catch (const std::exception& e) {
        errors.append(QStringLiteral("Reading the legacy definition failed: %1")
                          .arg(QString::fromLocal8Bit(e.what())));
        return {};
    }
}

std::vector<RUXTransformer> readRUXTransformersFromFile(const QString& path,
                                                        ui::param::def::IUIContext& context,
                                                        QList<QString>& errors)
{
    (void)context;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        errors.append(QStringLiteral("Cannot read the file %1.").arg(path));
        return {};
    }
    if (file.size() > kMaxFileSize) {
        errors.append(QStringLiteral("The file %1 is larger than 16 MiB; it is no legacy "
                                     "definition.")
                          .arg(path));
        return {};
    }
    // The size reported before may be wrong for special files or outdated if the file grows.
    // Asking for one byte beyond the limit bounds the memory used and still tells a file of
    // exactly 16 MiB from a larger one.
    const QByteArray content = file.read(kMaxFileSize + 1);
    if (content.size() > kMaxFileSize) {
        errors.append(QStringLiteral("The file %1 is larger than 16 MiB; it is no legacy "
                                     "definition.")
                          .arg(path));
        return {};
    }
    // read() returns what it got even when it fails, so only error() tells a broken read from the
    // end of the file. Without this check a truncated definition could pass as complete.
    if (file.error() != QFileDevice::NoError) {
        errors.append(QStringLiteral("Cannot read the file %1.").arg(path));
        return {};
    }
    return readRUXTransformers(content, errors);
}

} // namespace ui::xform::def
