#include "mimedatautil.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

#include "transformerjson.h"

namespace ruxeditor {

bool mimeDataContainsPorts(const QMimeData& mimeData)
{
    return mimeData.hasFormat(kPortMimeData);
}

bool mimeDataContainsPorts(const QMimeData* mimeData)
{
    return mimeData && mimeDataContainsPorts(*mimeData);
}

void toMimeData(const PortMimeData& ports, QMimeData& mimeData)
{
    QJsonObject object;
    if (const auto* inputs = std::get_if<0>(&ports))
        object.insert(QStringLiteral("inputPorts"), ui::xform::def::fromInputPorts(*inputs));
    else
        object.insert(QStringLiteral("outputPorts"),
                      ui::xform::def::fromOutputPorts(std::get<1>(ports)));
    const QJsonDocument document(object);
    mimeData.setData(kPortMimeData, document.toJson(QJsonDocument::Compact));
    mimeData.setText(QString::fromUtf8(document.toJson(QJsonDocument::Indented)));
}

PortMimeData fromMimeData(const QMimeData& mimeData)
{
    PortMimeData result;
    if (!mimeDataContainsPorts(mimeData))
        return result;
    // Read from the bytes, so that data with a repeated key gives no ports rather than the
    // ports of one of the keys.
    const QByteArray json = mimeData.data(kPortMimeData);
    QList<QString> errors; // partial or unreadable data gives fewer ports; nothing to report
    auto inputs = ui::xform::def::toInputPorts(json, errors);
    auto outputs = ui::xform::def::toOutputPorts(json, errors);
    if (!inputs.empty())
        result = std::move(inputs);
    else
        result = std::move(outputs);
    return result;
}

PortMimeData fromMimeData(const QMimeData* mimeData)
{
    return mimeData ? fromMimeData(*mimeData) : PortMimeData();
}

} // namespace ruxeditor
