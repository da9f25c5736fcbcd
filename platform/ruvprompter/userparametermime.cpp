/*
 * Packs parameters into clipboard data and unpacks them again, leaving the conversion of each
 * parameter to the JSON codec. Writing puts the list under one key of a root object and publishes
 * it under the current type alone. Reading picks the current type before the older one, then
 * parses, checks the root object and looks up the key, and passes the value to the codec. Both
 * directions share the key and the type names, so a change to either has to serve both.
 */
#include "userparametermime.h"

#include "jsoncodec.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMimeData>

namespace ui::param::model::userparametermime {

namespace {

constexpr const char* kParametersKey = "parameters";

QString typeName(const char* type)
{
    return QString::fromLatin1(type);
}

} // namespace

bool mimeDataContainsParameters(const QMimeData* data)
{
    if (!data)
        return false;
    return data->hasFormat(typeName(kFWPublishedParameterMimeData))
           || data->hasFormat(typeName(kFWPublishedParameterDeprecatedMimeData));
}

std::unique_ptr<QMimeData> toMimeData(const std::vector<ui::param::def::Parameter>& parameters)
{
    QJsonObject root;
    root.insert(QLatin1StringView(kParametersKey),
                ui::xform::def::json::writeValue(parameters));
    auto data = std::make_unique<QMimeData>();
    data->setData(typeName(kFWPublishedParameterMimeData),
                  QJsonDocument(root).toJson(QJsonDocument::Compact));
    return data;
}

std::vector<ui::param::def::Parameter> fromMimeData(const QMimeData* data, QString* error)
{
    // Each failure leaves through here, so a caller without an error string still gets the empty
    // list.
    auto fail = [error](const QString& message) {
        if (error)
            *error = message;
        return std::vector<ui::param::def::Parameter>();
    };
    // Clearing first lets the caller tell the empty results apart: no message means there was
    // nothing to read, a message means the data was malformed.
    if (error)
        error->clear();
    if (!data)
        return {};
    QByteArray bytes;
    if (data->hasFormat(typeName(kFWPublishedParameterMimeData)))
        bytes = data->data(typeName(kFWPublishedParameterMimeData));
    else if (data->hasFormat(typeName(kFWPublishedParameterDeprecatedMimeData)))
        bytes = data->data(typeName(kFWPublishedParameterDeprecatedMimeData));
    else
        return {};

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("The copied parameters are not valid JSON: %1.")
                        .arg(parseError.errorString()));
    if (!document.isObject())
        return fail(QStringLiteral("The copied parameters are not a JSON object."));
    const QJsonObject root = document.object();
    const auto it = root.constFind(QLatin1StringView(kParametersKey));
    if (it == root.constEnd())
        return fail(QStringLiteral("The copied data holds no \"parameters\" list."));

    QList<QString> errors;
    ui::xform::def::json::ReadContext context(errors);
    context.pushKey(kParametersKey);
    std::vector<ui::param::def::Parameter> parameters;
    // A single noted error rejects the whole list, even if readValue returned true, so a partly
    // read list is not handed out.
    if (!ui::xform::def::json::readValue(it.value(), parameters, context) || !errors.isEmpty())
        return fail(QStringLiteral("The copied parameters cannot be read: %1")
                        .arg(errors.isEmpty() ? QStringLiteral("unknown error")
                                              : errors.join(QStringLiteral("; "))));
    return parameters;
}

} // namespace ui::param::model::userparametermime
