// The port readers over any JSON object (the clipboard's, or a version of a .ruxj file): no
// crash; the ports read are written and read back the same.
#include <cstdint>
#include <cstdlib>

#include <QJsonDocument>

#include "transformerjson.h"

namespace {

void check(const QJsonObject& object)
{
    using namespace ui::xform::def;
    QList<QString> errors;
    const auto inputs = toInputPorts(object, errors);
    const auto outputs = toOutputPorts(object, errors);
    const QJsonObject written{{QStringLiteral("inputPorts"), fromInputPorts(inputs)},
                              {QStringLiteral("outputPorts"), fromOutputPorts(outputs)}};
    const QJsonObject reread =
        QJsonDocument::fromJson(QJsonDocument(written).toJson(QJsonDocument::Compact)).object();
    QList<QString> again;
    const auto inputsBack = toInputPorts(reread, again);
    const auto outputsBack = toOutputPorts(reread, again);
    if (!again.isEmpty() || fromInputPorts(inputsBack) != fromInputPorts(inputs)
        || fromOutputPorts(outputsBack) != fromOutputPorts(outputs))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const QJsonObject object = document.object();
    check(object);
    const QJsonArray versions = object.value(QStringLiteral("versions")).toArray();
    for (const QJsonValue version : versions)
        check(version.toObject());
    return 0;
}
