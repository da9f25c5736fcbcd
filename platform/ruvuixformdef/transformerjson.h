// The JSON form of transformer definitions (.ruxj files) and of port lists (the port
// clipboard). docs/ruxj-format.md describes the form.
//
// None of these functions throws. Readers append their messages to `errors`; a reader whose
// call added messages gives a result that must not be used.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <vector>

#include "transformer.h"

namespace ui::xform::def {

// The definition held by a .ruxj text. Errors name the key path of the value at fault
// ("versions[2].inputPorts[0].name: expected a string"); invalid JSON gives the parser's
// message and offset; a definition without versions gives "There should be at least one
// version in the transformer.". After an error the result is an empty transformer.
Transformer toTransformer(const QString& json, QList<QString>& errors);

// The .ruxj text (UTF-8) of a definition; toTransformer reads it back equal, field by field.
// Empty only when memory ran out: an empty result is never a definition.
QByteArray toJsonByteArray(const Transformer& transformer,
                           QJsonDocument::JsonFormat format = QJsonDocument::Indented);

// The JSON arrays of ports, in the order given; the same form as inside a .ruxj file.
QJsonArray fromInputPorts(const std::vector<InputPort>& ports);
QJsonArray fromOutputPorts(const std::vector<OutputPort>& ports);

// The ports under "inputPorts" (respectively "outputPorts") of `object`; none when the key is
// missing. A port that cannot be read is left out and its errors are appended.
std::vector<InputPort> toInputPorts(const QJsonObject& object, QList<QString>& errors);
std::vector<OutputPort> toOutputPorts(const QJsonObject& object, QList<QString>& errors);

} // namespace ui::xform::def
