#include "transformerjson.h"

#include <QJsonParseError>

#include <exception>

#include "jsoncodec.h"
#include "jsontextwriter.h"

namespace ui::xform::def {

namespace {

const QString kNoVersions = QStringLiteral("There should be at least one version in the transformer.");

// "line L, column C" of a byte offset in UTF-8 text.
QString lineAndColumn(const QByteArray& utf8, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, utf8.size());
    qsizetype line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        if (utf8.at(i) == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    // Columns count characters, not bytes: skip UTF-8 continuation bytes.
    qsizetype column = 1;
    for (qsizetype i = lineStart; i < offset; ++i) {
        if ((static_cast<unsigned char>(utf8.at(i)) & 0xC0) != 0x80)
            ++column;
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

void reportFailure(QList<QString>& errors, const char* what, const char* reason)
{
    errors.append(QStringLiteral("%1 failed: %2").arg(QLatin1StringView(what), QString::fromLocal8Bit(reason)));
}

template <class Port>
std::vector<Port> readPorts(const QJsonObject& object, const char* key, QList<QString>& errors)
{
    std::vector<Port> ports;
    try {
        const auto it = object.constFind(QLatin1StringView(key));
        if (it == object.constEnd())
            return ports;
        json::ReadContext ctx(errors);
        json::detail::KeyScope scope(ctx, key);
        if (!it.value().isArray()) {
            ctx.error(QStringLiteral("expected an array"));
            return ports;
        }
        const QJsonArray array = it.value().toArray();
        ports.reserve(static_cast<std::size_t>(array.size()));
        qsizetype index = 0;
        for (const QJsonValue element : array) {
            if (ctx.stopped())
                break;
            json::detail::KeyScope elementScope(ctx, index++);
            Port port;
            if (json::readValue(element, port, ctx))
                ports.push_back(std::move(port));
        }
    } catch (const std::exception& e) {
        reportFailure(errors, "Reading the ports", e.what());
        ports.clear();
    }
    return ports;
}

template <class Port>
QJsonArray writePorts(const std::vector<Port>& ports)
{
    try {
        return json::writeValue(ports).toArray();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

Transformer toTransformer(const QString& text, QList<QString>& errors)
{
    try {
        const QByteArray utf8 = text.toUtf8();
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(utf8, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            errors.append(QStringLiteral("The text is not valid JSON: %1 at offset %2 (%3).")
                              .arg(parseError.errorString())
                              .arg(parseError.offset)
                              .arg(lineAndColumn(utf8, parseError.offset)));
            return {};
        }
        if (!document.isObject()) {
            errors.append(QStringLiteral("The text is not a JSON object."));
            return {};
        }
        Transformer transformer;
        json::ReadContext ctx(errors);
        if (!json::readValue(QJsonValue(document.object()), transformer, ctx))
            return {};
        if (transformer.versions.isEmpty()) {
            errors.append(kNoVersions);
            return {};
        }
        return transformer;
    } catch (const std::exception& e) {
        reportFailure(errors, "Reading the definition", e.what());
        return {};
    }
}

QByteArray toJsonByteArray(const Transformer& transformer, QJsonDocument::JsonFormat format)
{
    try {
        json::JsonTextWriter writer(format == QJsonDocument::Indented);
        writer.value(transformer);
        return writer.take();
    } catch (const std::exception&) {
        return {};
    }
}

QJsonArray fromInputPorts(const std::vector<InputPort>& ports)
{
    return writePorts(ports);
}

QJsonArray fromOutputPorts(const std::vector<OutputPort>& ports)
{
    return writePorts(ports);
}

std::vector<InputPort> toInputPorts(const QJsonObject& object, QList<QString>& errors)
{
    return readPorts<InputPort>(object, "inputPorts", errors);
}

std::vector<OutputPort> toOutputPorts(const QJsonObject& object, QList<QString>& errors)
{
    return readPorts<OutputPort>(object, "outputPorts", errors);
}

} // namespace ui::xform::def
