// The port readers over any bytes (the clipboard's, or a version of a .ruxj file): no crash;
// the ports read are written and read back the same, from bytes and from a parsed object.
#include <cstdint>
#include <cstdlib>

#include <QJsonDocument>

#include "transformerjson.h"

namespace {

using namespace ui::xform::def;

QByteArray portBytes(const std::vector<InputPort>& inputs, const std::vector<OutputPort>& outputs)
{
    const QJsonObject object{{QStringLiteral("inputPorts"), fromInputPorts(inputs)},
                             {QStringLiteral("outputPorts"), fromOutputPorts(outputs)}};
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

void checkRoundTrip(const std::vector<InputPort>& inputs, const std::vector<OutputPort>& outputs)
{
    const QByteArray written = portBytes(inputs, outputs);
    QList<QString> again;
    const auto inputsBack = toInputPorts(written, again);
    const auto outputsBack = toOutputPorts(written, again);
    if (!again.isEmpty() || portBytes(inputsBack, outputsBack) != written)
        std::abort();
}

void check(const QByteArray& bytes)
{
    QList<QString> errors;
    checkRoundTrip(toInputPorts(bytes, errors), toOutputPorts(bytes, errors));
}

void check(const QJsonObject& object)
{
    QList<QString> errors;
    checkRoundTrip(toInputPorts(object, errors), toOutputPorts(object, errors));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    check(bytes);
    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    check(object);
    const QJsonArray versions = object.value(QStringLiteral("versions")).toArray();
    for (const QJsonValue version : versions)
        check(version.toObject());
    return 0;
}
