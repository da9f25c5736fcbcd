// The generic JSON forms of the definition model: the writer of QJsonValue values (the port
// arrays, the parameter clipboard) and the readers of QJsonValue values, which read the
// value's text with JsonTextReader (jsontextreader.h). toJsonByteArray writes the text itself
// (jsontextwriter.h). The JSON form is described in docs/ruxj-format.md; in short:
//
//   record                  object, one key per field (the field's name)
//   optional field          key left out when unset; the payload when engaged
//   QString, bool           string, true/false
//   integers, enumerations  integer (range-checked on reading)
//   double                  number; "NaN", "Infinity", "-Infinity" and "-0" as strings
//   lists and vectors       array
//   QHash/QMap by QString   object
//   QVariant                object with one key naming the type: {"QString": "1"}, {"int": 1}
//   ParameterOrConstant<T>  {"parameter": "NAME"} or {"constant": T}
//   kinds of a variant      object with "kind" (the alternative's type name) and the kind's
//                           fields beside it
//   conditions              as kinds; AllOf/AnyOf hold "terms" (array), Not "term";
//                           a valueless condition or variant is null
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QVariant>

#include <cmath>
#include <type_traits>
#include <utility>

#include "jsoncommon.h"
#include "jsontextreader.h"
#include "optional.h"

namespace ui::xform::def::json {

// ---- scalars without templates (jsoncodec.cpp) --------------------------------------------

QJsonValue writeDouble(double value);
QJsonValue writeVariant(const QVariant& value);
bool readVariant(const QJsonValue& value, QVariant& out, ReadContext& ctx);
// Whether writeVariant gives a form that reads back equal. Otherwise `problem` describes the
// first value that does not ("path: message"; `path` is the variant's own, inner keys are
// added).
bool variantWritable(const QVariant& value, KeyPath& path, QString& problem);

// ---- writer -----------------------------------------------------------------------------

template <class T>
QJsonValue writeValue(const T& value);

// The fields of a record into `object`; unset optionals are left out.
template <class R>
void writeFields(const R& record, QJsonObject& object)
{
    ui::fields::forEachField(record, [&object](const char* name, const auto& field) {
        using F = detail::Bare<decltype(field)>;
        if constexpr (ui::fields::isOptional<F>) {
            if (field.has_value())
                object.insert(QLatin1StringView(name), writeValue(*field));
        } else {
            object.insert(QLatin1StringView(name), writeValue(field));
        }
    });
}

template <class T>
QJsonValue writeValue(const T& value)
{
    using namespace detail;
    if constexpr (std::is_same_v<T, QString>) {
        return QJsonValue(value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return QJsonValue(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return writeDouble(static_cast<double>(value));
    } else if constexpr (std::is_enum_v<T>) {
        return QJsonValue(static_cast<qint64>(static_cast<std::underlying_type_t<T>>(value)));
    } else if constexpr (std::is_integral_v<T>) {
        return QJsonValue(static_cast<qint64>(value));
    } else if constexpr (IsFlags<T>::value) {
        return QJsonValue(static_cast<qint64>(value.toInt()));
    } else if constexpr (std::is_same_v<T, ui::condexpr::Text>) {
        return QJsonValue(value.toQString());
    } else if constexpr (std::is_same_v<T, ui::condexpr::Regex>) {
        return QJsonValue(value.pattern());
    } else if constexpr (std::is_same_v<T, QVariant>) {
        return writeVariant(value);
    } else if constexpr (ui::fields::isOptional<T>) {
        // An optional outside a record's field list: null when unset.
        return value.has_value() ? writeValue(*value) : QJsonValue(QJsonValue::Null);
    } else if constexpr (IsSequence<T>::value) {
        QJsonArray array;
        for (const auto& element : value)
            array.append(writeValue(element));
        return array;
    } else if constexpr (IsStringTable<T>::value) {
        QJsonObject object;
        for (auto it = value.cbegin(); it != value.cend(); ++it)
            object.insert(it.key(), writeValue(it.value()));
        return object;
    } else if constexpr (std::is_same_v<T, Condition>) {
        if (value.valueless())
            return QJsonValue(QJsonValue::Null);
        QJsonObject object;
        value.visitKind([&object](int index, const auto& alternative) {
            using A = Bare<decltype(alternative)>;
            object.insert(QLatin1StringView(kKindKey),
                          QLatin1StringView(kConditionKindNames[static_cast<std::size_t>(index)]));
            if constexpr (std::is_same_v<A, AllOf>
                          || std::is_same_v<A, AnyOf>) {
                // A combinator without its list (moved from) leaves the key out.
                if (const auto* terms = alternative.conditions())
                    object.insert(QLatin1StringView(kTermsKey), writeValue(*terms));
            } else if constexpr (std::is_same_v<A, Not>) {
                if (const Condition* term = alternative.condition())
                    object.insert(QLatin1StringView(kTermKey), writeValue(*term));
            } else {
                writeFields(alternative, object);
            }
        });
        return object;
    } else if constexpr (IsParameterOrConstant<T>::value) {
        if (value.valueless_by_exception())
            return QJsonValue(QJsonValue::Null);
        QJsonObject object;
        if (value.index() == 0)
            object.insert(QLatin1StringView(kParameterKey), writeValue(std::get<0>(value)));
        else
            object.insert(QLatin1StringView(kConstantKey), writeValue(std::get<1>(value)));
        return object;
    } else if constexpr (ui::fields::isStdVariant<T>) {
        if (value.valueless_by_exception())
            return QJsonValue(QJsonValue::Null);
        QJsonObject object;
        ui::fields::visitKind(value, [&object](int, const auto& alternative) {
            using A = Bare<decltype(alternative)>;
            object.insert(QLatin1StringView(kKindKey), QLatin1StringView(A::typeName));
            writeFields(alternative, object);
        });
        return object;
    } else if constexpr (ui::fields::Record<T>) {
        QJsonObject object;
        writeFields(value, object);
        return object;
    } else {
        static_assert(alwaysFalse<T>, "no JSON form for this type");
        return {};
    }
}

// ---- reader ---------------------------------------------------------------------------

// Reads `json` into `out` (a value fresh from default construction); false after an error.
template <class T>
bool readValue(const QJsonValue& json, T& out, ReadContext& ctx)
{
    const QByteArray text = QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact);
    return readJsonValueText(text, ctx,
                             [&out](JsonTextReader& reader) { return reader.read(out); });
}

} // namespace ui::xform::def::json
