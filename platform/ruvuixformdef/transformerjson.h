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

// The definition held by the bytes of a .ruxj file (UTF-8; a leading byte-order mark is
// skipped). This is the form to open files with: the bytes are read as they are, so text that
// is not UTF-8 is refused ("The text is not UTF-8: invalid byte at offset N (line L, column
// C).") instead of being read with replacement characters that a save would keep.
//
// Errors name the key path of the value at fault ("versions[2].inputPorts[0].name: expected
// a string", "versions[0].inputPorts[1]: the key \"name\" appears twice"); invalid JSON gives
// the parser's message and offset; a definition without versions gives "There should be at
// least one version in the transformer.". After an error the result is an empty transformer.
Transformer toTransformer(const QByteArray& utf8, QList<QString>& errors);

// The same for text already decoded (it is encoded as UTF-8 and read as above).
Transformer toTransformer(const QString& json, QList<QString>& errors);

// The .ruxj text (UTF-8) of a definition; toTransformer reads it back equal, field by field.
//
// A definition that would not read back equal is not written: a QVariant without a form that
// reads back (a QDate outside the years 0 to 9999, a type without a text form), a variant
// without its kind, a definition without versions. Then the result is empty and `errors`
// gets one message naming the value's key path ("versions[0].form.parameters[2].defaultValue
// .QDate: the year 12000 cannot be written ..."). The result is empty exactly when a message
// was appended; memory running out is reported the same way.
QByteArray toJsonByteArray(const Transformer& transformer, QList<QString>& errors,
                           QJsonDocument::JsonFormat format = QJsonDocument::Indented);

// The same without the messages: empty when the definition is refused or memory ran out (an
// empty result is never a definition).
QByteArray toJsonByteArray(const Transformer& transformer,
                           QJsonDocument::JsonFormat format = QJsonDocument::Indented);

// The JSON arrays of ports, in the order given; the same form as inside a .ruxj file.
QJsonArray fromInputPorts(const std::vector<InputPort>& ports);
QJsonArray fromOutputPorts(const std::vector<OutputPort>& ports);

// The ports under "inputPorts" (respectively "outputPorts") of the JSON object in `json`
// (the clipboard's bytes, UTF-8); none when the key is missing. Text that is not a JSON
// object, or an object with a key given twice, gives its error and no ports; a port that
// cannot be read is left out and its errors are appended.
std::vector<InputPort> toInputPorts(const QByteArray& json, QList<QString>& errors);
std::vector<OutputPort> toOutputPorts(const QByteArray& json, QList<QString>& errors);

// The same for an object already parsed (its duplicate keys are gone already).
std::vector<InputPort> toInputPorts(const QJsonObject& object, QList<QString>& errors);
std::vector<OutputPort> toOutputPorts(const QJsonObject& object, QList<QString>& errors);

} // namespace ui::xform::def
