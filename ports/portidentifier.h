#pragma once

#include <QHashFunctions>
#include <QString>

namespace ui::xform::def {
class BasePort;
}

// Names one port of the version on show by value, never by address: ports are copied and
// replaced freely as edits are done and undone.
struct PortIdentifier
{
    PortIdentifier() = default;
    explicit PortIdentifier(const ui::xform::def::BasePort& port);
    PortIdentifier(QString templateName, QString name, QString displayName, bool isInput);

    // No port: all three texts empty and not an input port. An identifier with empty texts
    // that is an input port is not null.
    bool isNull() const;

    QString templateName; // empty when the port has none (always for an output port)
    QString name;
    QString displayName; // empty when the port has none
    bool isInput = false;
};

bool operator==(const PortIdentifier& a, const PortIdentifier& b);
bool operator!=(const PortIdentifier& a, const PortIdentifier& b);
bool operator==(const PortIdentifier& id, const ui::xform::def::BasePort& port);
bool operator!=(const PortIdentifier& id, const ui::xform::def::BasePort& port);
size_t qHash(const PortIdentifier& id, size_t seed = 0);

// One port by identity where ports may share an identifier (twins: a file may hold them, an
// output may be renamed to another's name): its identifier and how many ports with an equal
// identifier stand above it in row order (0 the first).
struct PortOccurrence
{
    PortIdentifier id;
    int occurrence = 0;
};

bool operator==(const PortOccurrence& a, const PortOccurrence& b);
