// The parameter form as the builder sees it: a tree of parameters in which group parameters
// hold their members. Parameters are named uniquely across the whole tree; these helpers find,
// take out, insert and move them by name.
#pragma once

#include <QList>
#include <QSet>
#include <QString>

#include <cstddef>
#include <utility>
#include <vector>

#include "parameter.h"

namespace qruvbuilder {

using ui::param::def::Form;
using ui::param::def::Parameter;
using ParameterList = std::vector<Parameter>;

// Where a parameter sits: its list (the form's or a group's members), its index there and the
// name of the group that holds the list (empty at the top level).
struct Location
{
    ParameterList* list = nullptr;
    std::size_t index = 0;
    QString groupName;

    bool isValid() const { return list != nullptr; }
    Parameter& parameter() const { return (*list)[index]; }
};

bool isGroup(const Parameter& parameter);
// The members of a group; null for any other kind.
ParameterList* membersOf(Parameter& parameter);
const ParameterList* membersOf(const Parameter& parameter);

// The first parameter of that name, depth first; invalid when there is none.
Location locate(Form& form, const QString& name);
const Parameter* findParameter(const Form& form, const QString& name);

// Every parameter's name, groups and their members included, depth first in form order.
QList<QString> allNames(const Form& form);
QSet<QString> nameSet(const Form& form);
// The names of the group parameters, depth first in form order.
QList<QString> groupNames(const Form& form);

// True when `parameter` is named `name` or holds a member of that name at any depth.
bool holdsName(const Parameter& parameter, const QString& name);
// The names of `parameter` and of its members at any depth.
QList<QString> namesWithin(const Parameter& parameter);

// Gives `parameter` and each of its members at any depth a name not in `used`, adding each
// name given to `used`; the names are derived from the old ones.
void makeNamesUnique(Parameter& parameter, QSet<QString>& used);

// Of `names`, those that sit in one list, in list order; empty when they do not all sit in the
// same list (or one of them is missing).
std::vector<std::size_t> siblingIndexes(
    const Form& form, const QList<QString>& names, const ParameterList** list);

// The MoveType bits (QRUVApplicationOperation) that make sense for `names`: all in one list,
// and not already an unbroken block at the end they would move to.
int allowedMoves(const Form& form, const QList<QString>& names);

// Moves the parameters named `names` (all in one list) as one block: up or down one place,
// or to the top or the bottom of their list. Answers whether anything moved.
bool moveParameters(Form& form, const QList<QString>& names, int moveType);

// Takes the parameter named `name` (with its members) out of the form; false when absent.
bool removeParameter(Form& form, const QString& name);

// Inserts `parameters` in order right after the parameter named `anchor`, in its list; at
// the end of the form when there is no such parameter.
void insertAfter(Form& form, const QString& anchor, ParameterList parameters);

// Puts the parameter named `name` into the group named `group` (at the end of its members),
// or, with an empty `group`, to the top of the form right after the top-level parameter that
// held it. False, and nothing changed, when either is missing, when the group is the
// parameter itself or one of its members, or when `group` is not a group.
bool moveIntoGroup(Form& form, const QString& name, const QString& group);

// Makes `target` equal to `source`, copying only the parameters at the top of the form that
// differ when both have as many; true when anything changed.
bool assignForm(Form& target, const Form& source);

// The index of the top-level parameter that is or holds the parameter named `name`; the
// number of top-level parameters when there is none.
std::size_t topLevelIndexHolding(const Form& form, const QString& name);

// Gives each top-level parameter at one of the indexes the parameter paired with it (indexes
// beyond the form are left out); true when any of them differed.
bool assignParameters(Form& target, const std::vector<std::pair<std::size_t, Parameter>>& parameters);

} // namespace qruvbuilder
