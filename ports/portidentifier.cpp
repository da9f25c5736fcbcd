#include "portidentifier.h"

#include "ports.h"

PortIdentifier::PortIdentifier(const ui::xform::def::BasePort& port)
    : templateName(port.getTemplateName(false))
    , name(port.name)
    , displayName(port.displayName.has_value() ? *port.displayName : QString())
    , isInput(port.isInput())
{
}

PortIdentifier::PortIdentifier(QString templateName, QString name, QString displayName,
                               bool isInput)
    : templateName(std::move(templateName))
    , name(std::move(name))
    , displayName(std::move(displayName))
    , isInput(isInput)
{
}

bool PortIdentifier::isNull() const
{
    // A default-constructed identifier is null, and so is one built for an output port whose texts
    // are all empty.
    return !isInput && templateName.isEmpty() && name.isEmpty() && displayName.isEmpty();
}

namespace {
// A null text and an empty text are alike; otherwise case-sensitive, unit by unit.
bool sameText(const QString& a, const QString& b)
{
    return a.size() == b.size() && (a.isEmpty() || a == b);
}
} // namespace

bool operator==(const PortIdentifier& a, const PortIdentifier& b)
{
    return sameText(a.templateName, b.templateName) && sameText(a.name, b.name)
        && sameText(a.displayName, b.displayName) && a.isInput == b.isInput;
}

bool operator!=(const PortIdentifier& a, const PortIdentifier& b) { return !(a == b); }

// The name first: most ports differ by it, and it is the cheapest text to compare.
bool operator==(const PortIdentifier& id, const ui::xform::def::BasePort& port)
{
    if (!sameText(id.name, port.name))
        return false;
    if (!sameText(id.templateName, port.getTemplateName(false)))
        return false;
    const QString displayName = port.displayName.has_value() ? *port.displayName : QString();
    if (!sameText(id.displayName, displayName))
        return false;
    return id.isInput == port.isInput();
}

bool operator!=(const PortIdentifier& id, const ui::xform::def::BasePort& port)
{
    return !(id == port);
}

// Null and empty texts hash alike, as they compare alike.
size_t qHash(const PortIdentifier& id, size_t seed)
{
    return qHashMulti(seed, id.templateName, id.name, id.displayName, id.isInput);
}

bool operator==(const PortOccurrence& a, const PortOccurrence& b)
{
    return a.occurrence == b.occurrence && a.id == b.id;
}
