// What tells a model form on show from the form a freshly built one would show: the
// parameters whose widgets would differ, or that the form's shape differs.
#pragma once

#include <QList>
#include <QSet>

#include <optional>

#include "parameter.h"

namespace ui::param::model {

class Form;
class Parameter;

// One parameter of a model form that a fresh build of a definition would build differently.
struct ParameterChange
{
    qsizetype index = -1; // in Form::parameters() (depth first)
    const def::Parameter* definition = nullptr; // its definition in the form compared with
};

// Compares `shown` with what Form(definition) would build, by value. When both have the same
// shape (the same number of parameters in each list, groups in the same places, each group's
// own settings, label and value unchanged, the same title), answers the parameters that are
// not groups whose definition differs, whose value is no longer the one a new form starts
// with, or that are in `touched` (parameters whose widgets the user has changed), in form
// order. Answers nothing when the shape differs.
std::optional<QList<ParameterChange>> changedParameters(
    const Form& shown, const def::Form& definition, const QSet<const Parameter*>& touched = {});

} // namespace ui::param::model
