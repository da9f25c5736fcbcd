#include "uiparammodelguilines.h"

#include <QHash>
#include <QSet>

#include <utility>
#include <vector>

#include "constants.h"
#include "fields.h"
#include "ruvfilefilter.h"
#include "ruvstringlist.h"
#include "uiparammodelsettings.h"

namespace ui::param::model {

namespace {

namespace gt = def::guitype;

const QString kGuiKeyword = QStringLiteral("GUI");
const QString kDefaultValueKeyword = QStringLiteral("DEFAULT_VALUE");
const QString kOptionalKeyword = QStringLiteral("OPTIONAL");
constexpr QChar kListSeparator = QLatin1Char('%');
constexpr QChar kShownTextSeparator = QLatin1Char(',');
// Groups nest at most this deep; a membership that would go deeper is left out.
constexpr int kMaxGroupDepth = 16;

// What a line of a type holds between the name and the label.
enum class Operand {
    None,
    Choices, // required: value[,shown text]%value[,shown text]...
    Members, // required: name%name...
    Filter, // optional: a file-filter string, recognised by its "|"
};

using Adjust = void (*)(def::Parameter&);

// One row of the keyword table: the kind of settings to create, what to read after the name, and
// an optional change to the finished parameter. The adjust functions use std::get, which throws
// when the settings are of another kind, so `kind` and `adjust` must agree within a row.
struct GuiType
{
    def::SettingsKind kind = def::SettingsKind::Text;
    Operand operand = Operand::None;
    Adjust adjust = nullptr;
};

void wholeNumbers(def::Parameter& parameter)
{
    std::get<def::NumberSettings>(parameter.settings).flagA = true;
}

void severalLines(def::Parameter& parameter)
{
    std::get<def::TextSettings>(parameter.settings).flagC = true;
}

void opensAndCloses(def::Parameter& parameter)
{
    std::get<def::GroupSettings>(parameter.settings).flagA = true;
}

// FileSettings::numberA: 0 a file to read (the default), 1 a file to write, 2 a folder.
void fileToWrite(def::Parameter& parameter)
{
    std::get<def::FileSettings>(parameter.settings).numberA = 1;
}

void folder(def::Parameter& parameter)
{
    std::get<def::FileSettings>(parameter.settings).numberA = 2;
}

// Built on first use and not changed afterwards, which keeps the pointers that guiTypeOf() hands
// out valid.
const QHash<QString, GuiType>& guiTypes()
{
    using K = def::SettingsKind;
    static const QHash<QString, GuiType> types {
        { gt::kParmTypeText, { K::Text, Operand::None, nullptr } },
        { gt::kParmTypeString, { K::Text, Operand::None, nullptr } },
        { gt::kParmTypeTextEdit, { K::Text, Operand::None, severalLines } },
        { gt::kParmTypeInteger, { K::Number, Operand::None, wholeNumbers } },
        { gt::kParmTypeIntLegacy, { K::Number, Operand::None, wholeNumbers } },
        { gt::kParmTypeFloat, { K::Number, Operand::None, nullptr } },
        { gt::kParmTypeCheckBox, { K::Checkbox, Operand::None, nullptr } },
        { gt::kParmTypeChoice, { K::Dropdown, Operand::Choices, nullptr } },
        { gt::kParmTypeStringChoice, { K::Dropdown, Operand::Choices, nullptr } },
        { gt::kParmTypeListbox, { K::Listbox, Operand::Choices, nullptr } },
        { gt::kParmTypeClassicListbox, { K::Listbox, Operand::Choices, nullptr } },
        { gt::kParmTypeFileNameMustExist, { K::File, Operand::Filter, nullptr } },
        { gt::kParmTypeFileNameExisting, { K::File, Operand::Filter, nullptr } },
        { gt::kParmTypeFileName, { K::File, Operand::Filter, fileToWrite } },
        { gt::kParmTypeDirectory, { K::File, Operand::None, folder } },
        { gt::kParmTypeDirectorySrc, { K::File, Operand::None, folder } },
        { gt::kParmTypePassword, { K::Password, Operand::None, nullptr } },
        { gt::kParmTypeColorPick, { K::Color, Operand::None, nullptr } },
        { gt::kParmTypeDateTime, { K::Datetime, Operand::None, nullptr } },
        { gt::kParmTypeGroup, { K::Group, Operand::Members, nullptr } },
        { gt::kParmTypeDisclosureGroup, { K::Group, Operand::Members, opensAndCloses } },
        { gt::kParmTypeMessage, { K::Message, Operand::None, nullptr } },
    };
    return types;
}

// The type of a keyword; a keyword ending in "_ENCODED" is its base type with an encoded
// value. Null when the keyword names no type.
const GuiType* guiTypeOf(const QString& keyword, bool& encoded)
{
    const QHash<QString, GuiType>& types = guiTypes();
    encoded = false;
    // The whole keyword is tried first, so a type listed under a name with the suffix would take
    // precedence over its base type.
    if (const auto it = types.constFind(keyword); it != types.constEnd())
        return &it.value();
    if (!keyword.endsWith(gt::kParmSuffixEncoded))
        return nullptr;
    const auto base = types.constFind(keyword.chopped(gt::kParmSuffixEncoded.size()));
    if (base == types.constEnd())
        return nullptr;
    encoded = true;
    return &base.value();
}

// Each entry is divided at its first comma only: 1,One, or so%2 gives the value 1 shown as "One,
// or so" and the value 2 shown as itself. An entry with nothing after the comma also shows its
// value, and empty entries between separators are dropped.
std::vector<def::ChoiceElement> choicesOf(const QString& operand)
{
    std::vector<def::ChoiceElement> choices;
    for (const QString& entry : operand.split(kListSeparator, Qt::SkipEmptyParts)) {
        const qsizetype separator = entry.indexOf(kShownTextSeparator);
        const QString value = separator < 0 ? entry : entry.left(separator);
        const QString shown = separator < 0 ? QString() : entry.mid(separator + 1);
        choices.emplace_back(value, shown.isEmpty() ? value : shown);
    }
    return choices;
}

// One parameter read from a line, with the names its line lists as members.
struct Entry
{
    def::Parameter parameter;
    QList<QString> members;
};

class GuiLineReader
{
public:
    explicit GuiLineReader(qsizetype lines) { m_entries.reserve(static_cast<size_t>(lines)); }

    void read(const QString& line)
    {
        // Empty tokens are left out, but a pair of quotes with nothing inside still arrives as an
        // empty token, so names are tested for being empty.
        const QList<QString> tokens = ui::core::tokenizeLine(line, nullptr, true, true, false);
        if (tokens.isEmpty())
            return;
        // Keywords are compared with exact letter case, and a line starting with any other word is
        // ignored. A default value is everything after the name joined with single blanks, so
        // wider spacing survives only inside quotes; with nothing after the name the value is an
        // empty text.
        if (tokens.constFirst() == kGuiKeyword)
            readParameter(tokens);
        else if (tokens.constFirst() == kDefaultValueKeyword && tokens.size() > 1
            && !tokens.at(1).isEmpty())
            m_defaults.append({ tokens.at(1), tokens.mid(2).join(QLatin1Char(' ')) });
    }

    // The form read; the parameters are moved into it, so the reader is spent.
    def::Form form()
    {
        for (const auto& [name, value] : std::as_const(m_defaults)) {
            if (const auto it = m_indexOf.constFind(name); it != m_indexOf.constEnd())
                m_entries[*it].parameter.defaultValue = QVariant(value);
        }
        for (const Entry& entry : m_entries)
            claimMembers(entry);

        // The top level is known before any parameter moves into its group.
        std::vector<size_t> topLevel;
        for (size_t index = 0; index < m_entries.size(); ++index) {
            if (!m_groupOf.contains(m_entries[index].parameter.name))
                topLevel.push_back(index);
        }
        def::Form form;
        form.parameters.reserve(topLevel.size());
        for (const size_t index : topLevel)
            form.parameters.push_back(assemble(m_entries[index]));
        return form;
    }

private:
    // GUI [OPTIONAL] <type> <name> [<operand>] [<label>...]
    void readParameter(const QList<QString>& tokens)
    {
        qsizetype next = 1;
        // value() gives an empty string past the end, so a line that is too short fails the checks
        // below instead of reading out of range.
        const bool optional = tokens.value(next) == kOptionalKeyword;
        if (optional)
            ++next;
        bool encoded = false;
        const GuiType* type = guiTypeOf(tokens.value(next++), encoded);
        const QString name = tokens.value(next++);
        // The first line for a name wins; a later one with the same name is dropped whole.
        if (!type || name.isEmpty() || m_indexOf.contains(name))
            return;

        QString operand;
        // These types cannot do without their operand, so the next token is taken as such even
        // when it was written as a label. A filter is optional and is taken only when it holds a
        // "|"; otherwise the token begins the label.
        if (type->operand == Operand::Choices || type->operand == Operand::Members) {
            if (next >= tokens.size())
                return;
            operand = tokens.at(next++);
        } else if (type->operand == Operand::Filter
            && tokens.value(next).contains(QLatin1Char('|'))) {
            operand = tokens.at(next++);
        }
        QString label = tokens.mid(next).join(QLatin1Char(' '));
        if (label.isEmpty())
            label = name;

        def::ParameterSettings settings;
        // Has to come before adjust() and the filter case below, which both fetch the settings by
        // their type.
        ui::fields::emplaceKind(settings, static_cast<int>(type->kind));
        Entry entry { def::Parameter(name, label,
                          def::Parameter::LiteralType {
                              encoded ? kEncodedLiteralType : kPlainLiteralType },
                          std::move(settings)),
            {} };
        def::Parameter& parameter = entry.parameter;
        if (optional)
            parameter.flagA = false;
        if (type->adjust)
            type->adjust(parameter);
        switch (type->operand) {
        case Operand::Choices: {
            def::ChoiceSettings choice;
            choice.choices = choicesOf(operand);
            parameter.choice = std::move(choice);
            break;
        }
        case Operand::Members:
            entry.members = operand.split(kListSeparator, Qt::SkipEmptyParts);
            break;
        case Operand::Filter:
            if (!operand.isEmpty())
                std::get<def::FileSettings>(parameter.settings).filters
                    = ui::core::toFilterList(operand);
            break;
        case Operand::None:
            break;
        }
        // Taken before push_back(), while the size is still the position the new entry will get.
        m_indexOf.insert(name, static_cast<int>(m_entries.size()));
        m_entries.push_back(std::move(entry));
    }

    // The groups above `name`, counted.
    int depthOf(const QString& name) const
    {
        int depth = 0;
        // This climb ends because claimMembers() lets no cycle arise; heightOf() and assemble()
        // rely on the same rule.
        for (auto it = m_groupOf.constFind(name); it != m_groupOf.constEnd();
             it = m_groupOf.constFind(*it))
            ++depth;
        return depth;
    }

    // The levels of groups below `name`.
    int heightOf(const QString& name) const
    {
        int height = 0;
        for (const QString& member : m_membersOf.value(name))
            height = std::max(height, 1 + heightOf(member));
        return height;
    }

    bool isWithin(const QString& name, const QString& group) const
    {
        // The climb starts at `group` itself, so a group that lists its own name is refused as
        // well.
        for (QString at = group;; at = m_groupOf.value(at)) {
            if (at == name)
                return true;
            if (!m_groupOf.contains(at))
                return false;
        }
    }

    // A parameter belongs to the first group that lists it; a group never ends up inside
    // itself, and nesting stays within kMaxGroupDepth.
    void claimMembers(const Entry& group)
    {
        const QString& groupName = group.parameter.name;
        for (const QString& member : group.members) {
            // Unknown names, members already taken and enclosing groups are skipped one by one,
            // and the rest of the list still counts. A name listed twice is claimed once.
            if (!m_indexOf.contains(member) || m_groupOf.contains(member)
                || isWithin(member, groupName))
                continue;
            // The whole branch below the member moves along, so its height counts too. A group at
            // depth 14 may take a member with one level below it, as 14 + 1 + 1 is 16; at depth 15
            // the sum is 17 and the member stays unclaimed, open to a later group or the top of
            // the form.
            if (depthOf(groupName) + 1 + heightOf(member) > kMaxGroupDepth)
                continue;
            m_groupOf.insert(member, groupName);
            m_membersOf[groupName].append(member);
        }
    }

    // Every parameter is assembled once, into its group or the form: it is moved there.
    def::Parameter assemble(Entry& entry)
    {
        def::Parameter parameter = std::move(entry.parameter);
        if (auto* group = std::get_if<def::GroupSettings>(&parameter.settings)) {
            const QList<QString> members = m_membersOf.value(parameter.name);
            group->children.reserve(static_cast<size_t>(members.size()));
            for (const QString& member : members)
                group->children.push_back(assemble(m_entries[m_indexOf.value(member)]));
        }
        return parameter;
    }

    std::vector<Entry> m_entries;
    QHash<QString, int> m_indexOf;
    // A list and not a hash, because the order of the lines decides which value for a name stays.
    QList<std::pair<QString, QString>> m_defaults;
    QHash<QString, QString> m_groupOf;
    QHash<QString, QList<QString>> m_membersOf;
};

} // namespace

def::Form formFromGuiLines(const QList<QString>& lines)
{
    GuiLineReader reader(lines.size());
    for (const QString& line : lines)
        reader.read(line);
    return reader.form();
}

} // namespace ui::param::model
