// Generated definitions the benchmarks measure with: every version alike, its ports half input
// and half output, its parameters a mix of the common kinds (text, number, choice, checkbox
// with a visibility condition, the group processing group).
#pragma once

#include <QString>

#include "transformer.h"

namespace benchsupport {

// `versions` versions numbered from `versions` down to 1, each with `ports` ports and
// `parameters` parameters.
ui::xform::def::Transformer generatedDefinition(int versions, int ports, int parameters);

// One version of `ports` ports and `parameters` parameters, numbered `number`.
ui::xform::def::TransformerVersion generatedVersion(int number, int ports, int parameters);

// Writes `transformer` as an indented .ruxj file; false when it could not be written.
bool writeDefinitionFile(const ui::xform::def::Transformer& transformer, const QString& path);

// The two files the editor benchmarks open, written into a folder of the caller's.
struct GeneratedFiles
{
    QString large; // 50 versions × 200 ports × 100 parameters
    QString small; // 1 version × 10 ports × 10 parameters
};

// Writes both files into `folder`; empty paths when a file could not be written.
GeneratedFiles writeGeneratedFiles(const QString& folder);

} // namespace benchsupport
