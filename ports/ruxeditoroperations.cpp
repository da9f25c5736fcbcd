/*
 * Carries out the undoable steps that add, delete, paste, move and reconfigure ports. A step
 * stores identifiers and copies of ports, looks the panel up again on each run and changes ports
 * through it; without a panel, doing and undoing have no effect. Undo finds its ports by the
 * values the last run left, so runs must alternate strictly and later steps must be undone first.
 * Steps on several ports also depend on the order of their lists, which has to be top to bottom.
 */
#include "ruxeditoroperations.h"

#include <memory>

#include "iruxeditorwindow.h"
#include "ruxportconfigurationwidget.h"
#include "ruxportmgrwidget.h"

using ui::xform::def::InputPort;
using ui::xform::def::OutputPort;

namespace {

RuxPortMgrWidget* portManager()
{
    IRuxEditorWindow* window = IRuxEditorWindow::instance();
    return window ? window->portManager() : nullptr;
}

// The anchor that stands for "no port above", that is, the top of one direction's list. For output
// ports it equals the null identifier; for input ports it does not.
PortIdentifier topOf(bool isInput)
{
    return PortIdentifier(QString(), QString(), QString(), isInput);
}

template <typename Port>
QList<PortIdentifier> identifiersOf(const std::vector<Port>& ports)
{
    QList<PortIdentifier> ids;
    for (const Port& port : ports)
        ids.append(PortIdentifier(port));
    return ids;
}

QList<PortIdentifier> identifiersOfDirection(const RuxPortMgrWidget& panel, bool isInput)
{
    return isInput ? identifiersOf(panel.inputPorts()) : identifiersOf(panel.outputPorts());
}

} // namespace

// ---- Add ----

QRUVPortAddOperation::QRUVPortAddOperation(
    const QString& name, const PortIdentifier& anchor, bool isInput,
    const std::vector<ui::xform::def::OutputPort::Attribute>& attributes)
    : m_anchor(anchor)
    , m_isInput(isInput)
    , m_name(name)
    , m_attributes(attributes)
{
    // The unique name is fixed once here, so that redo recreates the same port and undo can find
    // it.
    if (const RuxPortMgrWidget* panel = portManager())
        m_name = panel->getUniquePortName(name);
}

void QRUVPortAddOperation::doOperation()
{
    RuxPortMgrWidget* panel = portManager();
    if (!panel)
        return;
    if (m_isInput) {
        // The panel takes ownership of the port, so every run builds a new one.
        auto port = std::make_unique<InputPort>();
        port->name = m_name;
        panel->addPort(std::move(port), m_anchor, true);
    } else {
        auto port = std::make_unique<OutputPort>();
        port->name = m_name;
        port->attributes = m_attributes;
        panel->addPort(std::move(port), m_anchor, false);
    }
}

void QRUVPortAddOperation::undoOperation()
{
    // The added port got neither a template name nor a display name, so the empty texts match it.
    if (RuxPortMgrWidget* panel = portManager())
        panel->deletePort(PortIdentifier(QString(), m_name, QString(), m_isInput));
}

// ---- Delete ----

QRUVPortDeleteOperation::QRUVPortDeleteOperation(const QList<PortIdentifier>& ids)
{
    const RuxPortMgrWidget* panel = portManager();
    if (!panel)
        return;
    for (const PortIdentifier& id : ids) {
        // The port above is recorded while all ports are still in place, since it may be among
        // those to be deleted. The InputPort is only a filler until the real copy is assigned; an
        // identifier without a port is skipped.
        DeletePortData entry{id, panel->getPrevPort(id), InputPort()};
        if (id.isInput) {
            const InputPort* port = panel->getInputPort(id);
            if (!port)
                continue;
            entry.port = *port;
        } else {
            const OutputPort* port = panel->getOutputPort(id);
            if (!port)
                continue;
            entry.port = *port;
        }
        m_ports.append(std::move(entry));
    }
}

void QRUVPortDeleteOperation::doOperation()
{
    RuxPortMgrWidget* panel = portManager();
    if (!panel)
        return;
    for (auto entry = m_ports.crbegin(); entry != m_ports.crend(); ++entry)
        panel->deletePort(entry->id);
}

void QRUVPortDeleteOperation::undoOperation()
{
    RuxPortMgrWidget* panel = portManager();
    if (!panel)
        return;
    // Runs forwards, because a port's recorded neighbour may itself be a deleted one. After
    // deleting B and C from A, B, C, B returns below A first, and then C finds B. Each port is
    // added as a copy, so the step can be undone again after a redo.
    for (const DeletePortData& entry : std::as_const(m_ports)) {
        std::unique_ptr<ui::xform::def::BasePort> port;
        if (const auto* input = std::get_if<InputPort>(&entry.port))
            port = std::make_unique<InputPort>(*input);
        else
            port = std::make_unique<OutputPort>(std::get<OutputPort>(entry.port));
        panel->addPort(std::move(port), entry.previous, entry.id.isInput);
    }
}

// ---- Paste ----

QRUVPortPasteOperation::QRUVPortPasteOperation(const std::vector<InputPort>& ports,
                                               const PortIdentifier& anchor)
    : m_inputs(ports)
    , m_anchor(anchor)
    , m_isInput(true)
{
}

QRUVPortPasteOperation::QRUVPortPasteOperation(const std::vector<OutputPort>& ports,
                                               const PortIdentifier& anchor)
    : m_outputs(ports)
    , m_anchor(anchor)
    , m_isInput(false)
{
}

template <typename Port>
void QRUVPortPasteOperation::paste(std::vector<Port>& ports)
{
    RuxPortMgrWidget* panel = portManager();
    if (!panel)
        return;
    PortIdentifier insertAfter = m_anchor;
    const QList<PortIdentifier> existing = identifiersOfDirection(*panel, m_isInput);
    // An anchor that is not in the list, such as a port of the other direction, puts the ports
    // after the last one. With an empty list the anchor is passed on unchanged.
    if (!existing.isEmpty() && !existing.contains(m_anchor))
        insertAfter = existing.last();
    for (Port& stored : ports) {
        // Names are made unique on the first run only and kept in the stored ports, where undo and
        // redo find them. Each port is added before the next name is asked for, so two pasted
        // ports of the same name do not clash.
        if (!m_named)
            stored.name = panel->getUniquePortName(stored.name);
        panel->addPort(std::make_unique<Port>(stored), insertAfter, m_isInput);
        // Each port becomes the anchor of the next: pasting X and Y after A gives A, X, Y.
        insertAfter = PortIdentifier(stored);
    }
    m_named = true;
}

void QRUVPortPasteOperation::doOperation()
{
    if (m_isInput)
        paste(m_inputs);
    else
        paste(m_outputs);
}

void QRUVPortPasteOperation::undoOperation()
{
    RuxPortMgrWidget* panel = portManager();
    if (!panel)
        return;
    // The constructors fill only one of the two lists, so one of these loops has nothing to do.
    for (const InputPort& port : m_inputs)
        panel->deletePort(PortIdentifier(port));
    for (const OutputPort& port : m_outputs)
        panel->deletePort(PortIdentifier(port));
}

// ---- Move ----

QRUVPortMoveOperation::QRUVPortMoveOperation(const QList<PortIdentifier>& ids,
                                             QRUVApplicationOperation::MoveType type)
    : m_moveType(type)
{
    const RuxPortMgrWidget* panel = portManager();
    if (!panel)
        return;
    for (const PortIdentifier& id : ids)
        m_moves.append(MoveData{id, panel->getPrevPort(id)});
}

// Moves the ports as one block, closing any gaps between them. Moving up or to the top places the
// first port and lines the others up below it; moving down or to the bottom places the last port
// and lines the others up above it. Moving B and D up in A, B, C, D gives B, D, A, C.
void QRUVPortMoveOperation::doOperation()
{
    RuxPortMgrWidget* panel = portManager();
    if (!panel || m_moves.isEmpty())
        return;
    const PortIdentifier& first = m_moves.first().id;
    const PortIdentifier& last = m_moves.last().id;

    switch (m_moveType) {
    case MoveUp:
    case MoveTop: {
        PortIdentifier after = topOf(first.isInput);
        if (m_moveType == MoveUp) {
            // Below the port two places above: by position, since a port with an empty name
            // would answer a lookup of the empty identifier that stands for "none above".
            const QList<PortIdentifier> ids = identifiersOfDirection(*panel, first.isInput);
            const qsizetype at = ids.indexOf(first);
            // For C in A, B, C, D, at is 2 and the port goes below A. At index 0 or 1 there is no
            // port two places above, so the top stays the target.
            if (at >= 2)
                after = ids.at(at - 2);
        }
        panel->movePort(first, after);
        for (qsizetype i = 1; i < m_moves.size(); ++i)
            panel->movePort(m_moves.at(i).id, m_moves.at(i - 1).id);
        break;
    }
    case MoveDown: {
        const PortIdentifier next = panel->getNextPort(last);
        // A null identifier means that the block's last port is already at the bottom; the others
        // still close up to it.
        if (!next.isNull())
            panel->movePort(last, next);
        closeUpAbove();
        break;
    }
    case MoveBottom: {
        const QList<PortIdentifier> ids = identifiersOfDirection(*panel, last.isInput);
        // Keeps a port that is already last from being moved below itself.
        if (!ids.isEmpty() && ids.last() != last)
            panel->movePort(last, ids.last());
        closeUpAbove();
        break;
    }
    default: // not a move kind: nothing moves
        break;
    }
}

// Works from the second-last port upwards, placing each directly above the one below it. Moving B
// and C down in A, B, C, D first gives A, B, D, C; B then goes below D, the port above C, giving
// A, D, B, C. A port already in place is skipped, as it would be its own anchor. The caller has
// checked that there is a panel.
void QRUVPortMoveOperation::closeUpAbove()
{
    RuxPortMgrWidget* panel = portManager();
    for (qsizetype i = m_moves.size() - 2; i >= 0; --i) {
        const PortIdentifier above = panel->getPrevPort(m_moves.at(i + 1).id);
        if (above != m_moves.at(i).id)
            panel->movePort(m_moves.at(i).id, above);
    }
}

void QRUVPortMoveOperation::undoOperation()
{
    RuxPortMgrWidget* panel = portManager();
    if (!panel)
        return;
    // Runs top to bottom, so a recorded neighbour that was moved too is back before it is needed.
    // From A, D, B, C, B returns below A and then C below B, restoring A, B, C, D.
    for (const MoveData& move : std::as_const(m_moves))
        panel->movePort(move.id, move.previous);
}

// ---- Configuration ----

namespace {

const ui::xform::def::BasePort& baseOf(const QRUVPortConfigurationOperation::Port& port)
{
    // The return type is spelled out so that both alternatives yield the same base reference. It
    // is valid only until the variant is assigned or destroyed.
    return std::visit([](const auto& alternative) -> const ui::xform::def::BasePort& { return alternative; },
                      port);
}

} // namespace

QRUVPortConfigurationOperation::QRUVPortConfigurationOperation(
    const InputPort& port, RuxInputPortConfigurationWidget& inputPane,
    RuxOutputPortConfigurationWidget& outputPane)
    : QRUVPortConfigurationOperation(Port(port), inputPane, outputPane)
{
}

QRUVPortConfigurationOperation::QRUVPortConfigurationOperation(
    const OutputPort& port, RuxInputPortConfigurationWidget& inputPane,
    RuxOutputPortConfigurationWidget& outputPane)
    : QRUVPortConfigurationOperation(Port(port), inputPane, outputPane)
{
}

// readPane() uses both panes and m_previousPort, so these members must be declared before
// m_baseline. m_changedPort holds a filler until preDoOperation() runs.
QRUVPortConfigurationOperation::QRUVPortConfigurationOperation(
    Port port, RuxInputPortConfigurationWidget& inputPane, RuxOutputPortConfigurationWidget& outputPane)
    : m_inputPane(inputPane)
    , m_outputPane(outputPane)
    , m_previousPort(std::move(port))
    , m_changedPort(InputPort())
    , m_baseline(readPane())
{
}

QRUVPortConfigurationOperation::~QRUVPortConfigurationOperation() = default;

bool QRUVPortConfigurationOperation::isInput() const
{
    return std::holds_alternative<InputPort>(m_previousPort);
}

const ui::xform::def::BasePort& QRUVPortConfigurationOperation::getBasePrev() const
{
    return baseOf(m_previousPort);
}

const ui::xform::def::BasePort& QRUVPortConfigurationOperation::getBaseChanged() const
{
    return baseOf(m_changedPort);
}

QRUVPortConfigurationOperation::Port QRUVPortConfigurationOperation::readPane() const
{
    // Starts from the previous port, so whatever the pane does not write keeps its value.
    Port reading = m_previousPort;
    if (auto* input = std::get_if<InputPort>(&reading))
        m_inputPane.getPortConfig(*input);
    else
        m_outputPane.getPortConfig(std::get<OutputPort>(reading));
    return reading;
}

bool QRUVPortConfigurationOperation::isChanged() const
{
    // Compares two readings of the pane rather than a reading with the port, so a value the pane
    // merely presents differently does not count as an edit.
    return readPane() != m_baseline;
}

void QRUVPortConfigurationOperation::setPrev(const InputPort& port)
{
    // The direction decides which pane is read, so a port of the other direction is ignored.
    if (!isInput())
        return;
    m_previousPort = port;
    m_baseline = readPane();
}

void QRUVPortConfigurationOperation::setPrev(const OutputPort& port)
{
    if (isInput())
        return;
    m_previousPort = port;
    m_baseline = readPane();
}

void QRUVPortConfigurationOperation::preDoOperation()
{
    // Read once, before the first run. A redo writes this copy, since the pane may show another
    // port by then.
    m_changedPort = readPane();
}

void QRUVPortConfigurationOperation::doOperation()
{
    // Finds the port by its previous values and occurrence, and records the occurrence it has
    // afterwards. Undo swaps the two sides, so each run leaves the other what it needs to find the
    // port.
    write(m_changedPort, m_previousPort, m_previousOccurrence, m_changedOccurrence);
}

void QRUVPortConfigurationOperation::undoOperation()
{
    write(m_previousPort, m_changedPort, m_changedOccurrence, m_previousOccurrence);
}

void QRUVPortConfigurationOperation::write(const Port& content, const Port& target,
                                           int targetOccurrence, int& written)
{
    RuxPortMgrWidget* panel = portManager();
    if (!panel)
        return;
    const PortIdentifier targetId(baseOf(target));
    int occurrence = -1;
    if (const auto* input = std::get_if<InputPort>(&content)) {
        occurrence = panel->setInputPort(targetId, targetOccurrence, *input);
        const QString oldName = baseOf(target).name;
        // A renamed input port has its name replaced elsewhere too, but only once the port itself
        // was written. Undo passes the two names the other way round.
        if (occurrence >= 0 && oldName != input->name)
            panel->updatePreservesInputsName(oldName, input->name);
    } else {
        occurrence = panel->setOutputPort(targetId, targetOccurrence, std::get<OutputPort>(content));
    }
    // Nothing was written, so the stored occurrence and the current row stay as they were.
    if (occurrence < 0) {
        qWarning("A port configuration step found no port named \"%s\".", qPrintable(targetId.name));
        return;
    }
    written = occurrence;
    // The port now carries the values of content, perhaps with a new name, so the target's
    // identifier might no longer find it.
    panel->setFrameToCurrent(PortIdentifier(baseOf(content)), occurrence);
}
