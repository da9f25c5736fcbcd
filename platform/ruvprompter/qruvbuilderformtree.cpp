/*
 * Finds, lists, renames, moves and replaces parameters in a form, where a group is a parameter
 * whose settings hold a further list of parameters. Searches run depth first from the form's top
 * list and yield a Location: the list that holds the parameter, its index there and the name of
 * the enclosing group. The editing functions work directly on that list, so a Location or
 * parameter pointer obtained earlier must be looked up again after a list has changed. Edits that
 * can be refused or change nothing tell the caller so through a bool.
 */
#include "qruvbuilderformtree.h"

#include "qruvapplicationoperation.h"
#include "ruvstringlist.h"

#include <algorithm>
#include <variant>

namespace qruvbuilder {

namespace {

// Checks each parameter before descending into its members, so with duplicate names the first one
// in reading order is found. `found` is written only on a match.
bool locateIn(ParameterList& list, const QString& name, const QString& groupName, Location& found)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        Parameter& parameter = list[i];
        if (parameter.name == name) {
            found = Location { &list, i, groupName };
            return true;
        }
        if (ParameterList* members = membersOf(parameter)) {
            // The enclosing group's own name is passed down, so a nested match reports its nearest
            // group, not the outermost one.
            if (locateIn(*members, name, parameter.name, found))
                return true;
        }
    }
    return false;
}

// Appends in reading order, a group before its members, and keeps duplicates. With `groupsOnly`
// plain parameters are skipped, yet groups nested in groups are still reached.
void collectNames(const ParameterList& list, QList<QString>& names, bool groupsOnly)
{
    for (const Parameter& parameter : list) {
        const ParameterList* members = membersOf(parameter);
        if (!groupsOnly || members)
            names.append(parameter.name);
        if (members)
            collectNames(*members, names, groupsOnly);
    }
}

// The name stripped of a trailing "_<digits>" that an earlier renaming added.
QString baseName(const QString& name)
{
    const qsizetype separator = name.lastIndexOf(QLatin1Char('_'));
    // The underscore needs text on both sides: "_5" and "GAIN_" come back unchanged. "GAIN_12"
    // gives "GAIN", and "GAIN_1_2" loses just its last suffix, giving "GAIN_1".
    if (separator <= 0 || separator == name.size() - 1)
        return name;
    for (qsizetype i = separator + 1; i < name.size(); ++i) {
        if (!name.at(i).isDigit())
            return name;
    }
    return name.left(separator);
}

} // namespace

bool isGroup(const Parameter& parameter)
{
    return std::holds_alternative<ui::param::def::GroupSettings>(parameter.settings);
}

// Null means the parameter is not a group; an empty group gives a valid pointer to an empty list.
// The pointer refers into the parameter's own settings and is lost when these are replaced.
ParameterList* membersOf(Parameter& parameter)
{
    if (auto* group = std::get_if<ui::param::def::GroupSettings>(&parameter.settings))
        return &group->children;
    return nullptr;
}

const ParameterList* membersOf(const Parameter& parameter)
{
    if (const auto* group = std::get_if<ui::param::def::GroupSettings>(&parameter.settings))
        return &group->children;
    return nullptr;
}

// An unknown name gives the default Location, so callers test isValid() before using it. For a
// top-level parameter the group name is empty.
Location locate(Form& form, const QString& name)
{
    Location found;
    locateIn(form.parameters, name, QString(), found);
    return found;
}

const Parameter* findParameter(const Form& form, const QString& name)
{
    // The cast only lets the const form share locate(), which changes nothing; the result is
    // handed out as const again.
    const Location location = locate(const_cast<Form&>(form), name);
    return location.isValid() ? &location.parameter() : nullptr;
}

QList<QString> allNames(const Form& form)
{
    QList<QString> names;
    collectNames(form.parameters, names, false);
    return names;
}

QSet<QString> nameSet(const Form& form)
{
    const QList<QString> names = allNames(form);
    return QSet<QString>(names.begin(), names.end());
}

QList<QString> groupNames(const Form& form)
{
    QList<QString> names;
    collectNames(form.parameters, names, true);
    return names;
}

// The parameter itself counts as well as everything nested in it, which lets moveIntoGroup()
// refuse a group as its own target with the same test.
bool holdsName(const Parameter& parameter, const QString& name)
{
    if (parameter.name == name)
        return true;
    if (const ParameterList* members = membersOf(parameter)) {
        for (const Parameter& member : *members) {
            if (holdsName(member, name))
                return true;
        }
    }
    return false;
}

QList<QString> namesWithin(const Parameter& parameter)
{
    QList<QString> names { parameter.name };
    if (const ParameterList* members = membersOf(parameter))
        collectNames(*members, names, false);
    return names;
}

// Renames only where the name is empty or already in `used`, the group first and then its members.
// `used` grows along the way, so names within the same subtree are also checked against each
// other.
void makeNamesUnique(Parameter& parameter, QSet<QString>& used)
{
    if (used.contains(parameter.name) || parameter.name.isEmpty()) {
        // A clashing "GAIN_1" is searched anew from "GAIN", so repeated copying does not pile up
        // suffixes such as "GAIN_1_1".
        const QString base
            = parameter.name.isEmpty() ? QStringLiteral("PARAMETER") : baseName(parameter.name);
        parameter.name = ui::core::findNewName(base, used, 0, QLatin1Char('_'));
    }
    used.insert(parameter.name);
    if (ParameterList* members = membersOf(parameter)) {
        for (Parameter& member : *members)
            makeNamesUnique(member, used);
    }
}

// Gives the positions of `names` in their common list, ascending whatever order they were named
// in. One unknown name or one from another list makes the whole result empty and leaves `*list`
// unset; a repeated name counts once.
std::vector<std::size_t> siblingIndexes(
    const Form& form, const QList<QString>& names, const ParameterList** list)
{
    std::vector<std::size_t> indexes;
    const ParameterList* common = nullptr;
    for (const QString& name : names) {
        const Location location = locate(const_cast<Form&>(form), name);
        if (!location.isValid() || (common && location.list != common))
            return {};
        common = location.list;
        if (std::find(indexes.begin(), indexes.end(), location.index) == indexes.end())
            indexes.push_back(location.index);
    }
    std::sort(indexes.begin(), indexes.end());
    if (list)
        *list = common;
    return indexes;
}

int allowedMoves(const Form& form, const QList<QString>& names)
{
    const ParameterList* list = nullptr;
    const std::vector<std::size_t> indexes = siblingIndexes(form, names, &list);
    if (indexes.empty())
        return 0;
    // Relies on the indexes being sorted and distinct: 2, 3, 4 gives 4 - 2 + 1 = 3, the count, so
    // there is no gap.
    const bool unbroken = indexes.back() - indexes.front() + 1 == indexes.size();
    int moves = 0;
    // A selection with gaps may move up even when it starts at the top, because moving also
    // gathers it into one block.
    if (!(unbroken && indexes.front() == 0))
        moves |= QRUVApplicationOperation::MoveUp | QRUVApplicationOperation::MoveTop;
    if (!(unbroken && indexes.back() == list->size() - 1))
        moves |= QRUVApplicationOperation::MoveDown | QRUVApplicationOperation::MoveBottom;
    return moves;
}

bool moveParameters(Form& form, const QList<QString>& names, int moveType)
{
    // Exactly one direction is accepted; a combination of flags would otherwise pass the mask test
    // below.
    switch (moveType) {
    case QRUVApplicationOperation::MoveUp:
    case QRUVApplicationOperation::MoveDown:
    case QRUVApplicationOperation::MoveTop:
    case QRUVApplicationOperation::MoveBottom:
        break;
    default:
        return false;
    }
    if (!(allowedMoves(form, names) & moveType))
        return false;
    const ParameterList* found = nullptr;
    const std::vector<std::size_t> indexes = siblingIndexes(form, names, &found);
    // The list belongs to `form`, which the caller lets us change.
    ParameterList* list = const_cast<ParameterList*>(found);
    // Both counts are taken from the outer edges of the selection; unselected parameters in its
    // gaps belong to neither.
    const std::size_t before = indexes.front(); // unselected ones above
    const std::size_t after = list->size() - 1 - indexes.back(); // unselected ones below

    ParameterList block;
    ParameterList rest;
    block.reserve(indexes.size());
    rest.reserve(list->size() - indexes.size());
    // Splits the list into selected and unselected parameters, each keeping its order. The list
    // keeps its size meanwhile, as its elements are moved from but not erased.
    for (std::size_t i = 0, next = 0; i < list->size(); ++i) {
        if (next < indexes.size() && indexes[next] == i) {
            block.push_back(std::move((*list)[i]));
            ++next;
        } else {
            rest.push_back(std::move((*list)[i]));
        }
    }

    // `position` is the number of unselected parameters that end up before the block. With B and D
    // selected in A B C D E, the rest is A C E: moving up gives position 0 and B D A C E, moving
    // down gives 3 and A C E B D. With B alone, moving down gives 4 - (3 - 1) = 2 and A C B D E.
    std::size_t position = 0;
    switch (moveType) {
    case QRUVApplicationOperation::MoveUp:
        position = before > 0 ? before - 1 : 0;
        break;
    case QRUVApplicationOperation::MoveDown:
        position = rest.size() - (after > 0 ? after - 1 : 0);
        break;
    case QRUVApplicationOperation::MoveTop:
        position = 0;
        break;
    case QRUVApplicationOperation::MoveBottom:
    default:
        position = rest.size();
        break;
    }

    ParameterList result;
    result.reserve(list->size());
    for (std::size_t i = 0; i < position; ++i)
        result.push_back(std::move(rest[i]));
    for (Parameter& parameter : block)
        result.push_back(std::move(parameter));
    for (std::size_t i = position; i < rest.size(); ++i)
        result.push_back(std::move(rest[i]));
    *list = std::move(result);
    return true;
}

bool removeParameter(Form& form, const QString& name)
{
    const Location location = locate(form, name);
    if (!location.isValid())
        return false;
    // Erasing a group takes its members with it, since they are stored inside it.
    location.list->erase(location.list->begin() + static_cast<std::ptrdiff_t>(location.index));
    return true;
}

void insertAfter(Form& form, const QString& anchor, ParameterList parameters)
{
    // The end of the top-level list is the fallback for an anchor that is not found; otherwise the
    // parameters join the anchor's own list, which may be a group's.
    ParameterList* list = &form.parameters;
    std::size_t position = list->size();
    if (const Location location = locate(form, anchor); location.isValid()) {
        list = location.list;
        position = location.index + 1;
    }
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(position),
        std::make_move_iterator(parameters.begin()), std::make_move_iterator(parameters.end()));
}

// An empty `group` means the top level. Returns false, with the form untouched, when the parameter
// is already there, is unknown, or the target is not a group or lies within the parameter being
// moved.
bool moveIntoGroup(Form& form, const QString& name, const QString& group)
{
    const Location location = locate(form, name);
    if (!location.isValid() || location.groupName == group)
        return false;
    if (!group.isEmpty()) {
        const Parameter* target = findParameter(form, group);
        if (!target || !isGroup(*target) || holdsName(location.parameter(), group))
            return false;
    }
    // The top-level parameter that holds it, for a move to the top.
    const std::size_t topIndex = topLevelIndexHolding(form, name);

    Parameter moved = std::move(location.parameter());
    location.list->erase(location.list->begin() + static_cast<std::ptrdiff_t>(location.index));
    if (group.isEmpty()) {
        form.parameters.insert(
            form.parameters.begin() + static_cast<std::ptrdiff_t>(topIndex + 1), std::move(moved));
    } else {
        // The group is looked up afresh because the erase may have shifted it: moving the
        // parameter at index 0 into a group at index 2 leaves that group at index 1.
        membersOf(locate(form, group).parameter())->push_back(std::move(moved));
    }
    return true;
}

// With equal parameter counts only the entries that differ are overwritten, and the result tells
// whether anything did. Differing counts copy the whole form.
bool assignForm(Form& target, const Form& source)
{
    if (target.parameters.size() != source.parameters.size()) {
        target = source;
        return true;
    }
    bool changed = false;
    if (!(target.title == source.title)) {
        target.title = source.title;
        changed = true;
    }
    for (std::size_t index = 0; index < source.parameters.size(); ++index) {
        if (!(target.parameters[index] == source.parameters[index])) {
            target.parameters[index] = source.parameters[index];
            changed = true;
        }
    }
    return changed;
}

// Returns the list's size when no top-level parameter is or contains `name`, so the result needs a
// range check before it is used as an index.
std::size_t topLevelIndexHolding(const Form& form, const QString& name)
{
    for (std::size_t index = 0; index < form.parameters.size(); ++index) {
        if (holdsName(form.parameters[index], name))
            return index;
    }
    return form.parameters.size();
}

bool assignParameters(Form& target, const std::vector<std::pair<std::size_t, Parameter>>& parameters)
{
    bool changed = false;
    for (const auto& [index, parameter] : parameters) {
        // An index past the end is skipped rather than appended, so the number of top-level
        // parameters stays the same; equal entries do not count as a change.
        if (index >= target.parameters.size() || target.parameters[index] == parameter)
            continue;
        target.parameters[index] = parameter;
        changed = true;
    }
    return changed;
}

} // namespace qruvbuilder
