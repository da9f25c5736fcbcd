#pragma once

#include <QString>

#include <variant>
#include <vector>

#include "ports.h"

class QMimeData;

namespace ruxeditor {

// The MIME type of ports on the clipboard.
inline const QString kPortMimeData = QStringLiteral("application/x-ruv-ports");

// Ports on the clipboard: input ports (alternative 0) or output ports (alternative 1).
using PortMimeData =
    std::variant<std::vector<ui::xform::def::InputPort>, std::vector<ui::xform::def::OutputPort>>;

// True when the data carries the port format (readable or not).
bool mimeDataContainsPorts(const QMimeData& mimeData);
// False for no data at all (the clipboard may have none).
bool mimeDataContainsPorts(const QMimeData* mimeData);

// Writes the ports as compact JSON under kPortMimeData and, for other applications, as
// indented JSON plain text. The object has exactly one key: "inputPorts" or "outputPorts".
void toMimeData(const PortMimeData& ports, QMimeData& mimeData);

// Reads ports back. Never fails: without the port format, an empty list of input ports;
// with data that is not a JSON object, an empty list of output ports; an object with both
// keys gives its input ports when it has any.
PortMimeData fromMimeData(const QMimeData& mimeData);
PortMimeData fromMimeData(const QMimeData* mimeData);

} // namespace ruxeditor
