/*
 * Carries out and reverts the changes of the port list as undo steps. A constructor resolves the
 * ports it is given into identities, positions or copies, a do step turns those back into rows and
 * hands them to the port manager, and an undo step puts the earlier state back. Because an edit
 * can change which occurrence of an identifier a port is, the add, paste, move and configuration
 * steps record the identities after their change, and their undo looks the rows up by that record.
 * Undo therefore relies on the do step having run before it, with the list as that step left it.
 * With no port manager, the steps do nothing.
 */
#include "ruxeditoroperations.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <memory>

#include "iruxeditorwindow.h"
#include "qruvselectionframe.h"
#include "ruxportbanners.h"
#include "ruxportconfigurationwidget.h"
#include "ruxportmgrwidget.h"

using ui::xform::def::InputPort;
using ui::xform::def::OutputPort;

namespace {

// Null both when there is no editor window and when the window has no port manager, so every
// caller tests the result. It is asked for anew in each step and not stored.
RuxPortMgrWidget* portManager()
{
    IRuxEditorWindow* window = IRuxEditorWindow::instance();
    return window ? window->portManager() : nullptr;
}

// The rows of the ports that are still there, dropping the others and repeated ones; `found`
// gets the index of each kept row's entry.
QList<QRUVSelectionFrame*> rowsThere(const RuxPortMgrWidget& panel,
    const QList<PortOccurrence>& ports, QList<qsizetype>& found)
{
    QList<QRUVSelectionFrame*> rows;
    QSet<const QRUVSelectionFrame*> seen;
    const QList<QRUVSelectionFrame*> frames = panel.framesOf(ports);
    // The frames run parallel to `ports`, with null for a port that is not there, which is why an
    // index into one serves the other. Frames r1, null, r1, r2 give the rows r1, r2 and `found` 0,
    // 3.
    for (qsizetype i = 0; i < frames.size(); ++i) {
        QRUVSelectionFrame* row = frames.at(i);
        if (!row || seen.contains(row))
            continue;
        seen.insert(row);
        rows.append(row);
        found.append(i);
    }
    return rows;
}

// An anchor named by identifier: the first port equal to it; the null identifier is none.
std::optional<PortOccurrence> firstPortEqualTo(const PortIdentifier& anchor)
{
    if (anchor.isNull())
        return std::nullopt;
    return PortOccurrence{ anchor, 0 };
}

// The layout position directly below the anchor's row when that is a port of the direction,
// else `otherwise`.
int positionBelow(const RuxPortMgrWidget& panel, const std::optional<PortOccurrence>& anchor,
    bool input, int otherwise)
{
    // With no anchor, or an anchor whose row is gone, `row` is null and the caller's fallback
    // applies. An anchor in row 4 gives position 5, counted over the whole layout and not within
    // the direction.
    const QRUVSelectionFrame* row
        = anchor ? panel.getFrame(anchor->id, anchor->occurrence) : nullptr;
    return row && row->isInput() == input ? panel.layoutIndexOf(row) + 1 : otherwise;
}

// Works for any entry with an `id` and an `occurrence`, here the delete and move records. The
// order is kept, so the frames looked up from the result pair with the entries by index.
template <typename Entry>
QList<PortOccurrence> identitiesOf(const QList<Entry>& entries)
{
    QList<PortOccurrence> identities;
    identities.reserve(entries.size());
    for (const Entry& entry : entries)
        identities.append({ entry.id, entry.occurrence });
    return identities;
}

} // namespace

QList<PortOccurrence> occurrencesNamed(const QList<PortIdentifier>& ids)
{
    QList<PortOccurrence> named;
    // A missing key starts at 0 and the count goes up after it is read, so the list A, B, A
    // becomes A 0, B 0, A 1.
    QHash<PortIdentifier, int> before;
    for (const PortIdentifier& id : ids)
        named.append({ id, before[id]++ });
    return named;
}

// ---- Add ----

QRUVPortAddOperation::QRUVPortAddOperation(
    const QString& name, const PortIdentifier& anchor, bool isInput,
    const std::vector<ui::xform::def::OutputPort::Attribute>& attributes)
    : QRUVPortAddOperation(name, firstPortEqualTo(anchor), isInput, attributes)
{
}

QRUVPortAddOperation::QRUVPortAddOperation(const QString& name,
    const std::optional<PortOccurrence>& anchor, bool isInput,
    const std::vector<ui::xform::def::OutputPort::Attribute>& attributes)
    : m_anchor(anchor)
    , m_isInput(isInput)
    , m_name(name)
    , m_attributes(attributes)
{
    // The name is settled here and not in the do step, so a redo brings the port back under the
    // same name and later steps that refer to it still find it. Without a port manager the name
    // stays as given.
    if (const RuxPortMgrWidget* panel = portManager())
        m_name = panel->getUniquePortName(name);
}

void QRUVPortAddOperation::doOperation()
{
    RuxPortMgrWidget* panel = portManager();
    if (!panel)
        return;
    std::unique_ptr<ui::xform::def::BasePort> port;
    if (m_isInput) {
        port = std::make_unique<InputPort>();
    } else {
        auto output = std::make_unique<OutputPort>();
        output->attributes = m_attributes;
        port = std::move(output);
    }
    port->name = m_name;
    std::vector<RuxPortMgrWidget::NewPortRow> rows;
    // The row takes ownership of the new port. An anchor that is missing or of the other direction
    // puts the port in the first row of its own direction.
    rows.push_back(
        { std::move(port), positionBelow(*panel, m_anchor, m_isInput, panel->firstRowOf(m_isInput)) });
    // The identity is read back after the insertion, since the occurrence depends on where the
    // port ended up among equal ones. Undo finds the row through it; an empty result clears the
    // record, and undo then removes nothing.
    const QList<PortOccurrence> added = panel->occurrencesOf(panel->insertPorts(std::move(rows), true));
    m_added = added.isEmpty() ? std::nullopt : std::optional<PortOccurrence>(added.constFirst());
}

void QRUVPortAddOperation::undoOperation()
{
    RuxPortMgrWidget* panel = portManager();
    if (panel && m_added)
        panel->removePorts({ panel->getFrame(m_added->id, m_added->occurrence) });
}

// ---- Delete ----

QRUVPortDeleteOperation::QRUVPortDeleteOperation(const QList<PortIdentifier>& ids)
    : QRUVPortDeleteOperation(occurrencesNamed(ids))
{
}

QRUVPortDeleteOperation::QRUVPortDeleteOperation(const QList<PortOccurrence>& ports)
{
    const RuxPortMgrWidget* panel = portManager();
    if (!panel)
        return;
    QList<qsizetype> found;
    const QList<QRUVSelectionFrame*> rows = rowsThere(*panel, ports, found);
    // `found` leads from a kept row back to the entry that named it, as skipped entries make the
    // two lists differ in length. The port is copied by its concrete type, because undo has to
    // rebuild it after the row is gone.
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ui::xform::def::BasePort& own = rows.at(i)->portBanner()->port();
        DeletePortData entry{ ports.at(found.at(i)).id, ports.at(found.at(i)).occurrence,
            panel->layoutIndexOf(rows.at(i)), InputPort() };
        if (own.isInput())
            entry.port = static_cast<const InputPort&>(own);
        else
            entry.port = static_cast<const OutputPort&>(own);
        m_ports.append(std::move(entry));
    }
}

void QRUVPortDeleteOperation::doOperation()
{
    RuxPortMgrWidget* panel = portManager();
    if (!panel)
        return;
    // From the last to the first: the neighbour of the first is selected at the end.
    QList<QRUVSelectionFrame*> rows = panel->framesOf(identitiesOf(m_ports));
    // All rows are looked up in one call before the first is removed. Looking them up one by one
    // would go wrong with twins: once occurrence 0 is gone, the former occurrence 1 answers to 0.
    std::reverse(rows.begin(), rows.end());
    panel->removePorts(rows);
}

void QRUVPortDeleteOperation::undoOperation()
{
    RuxPortMgrWidget* panel = portManager();
    if (!panel)
        return;
    // Each at its old position, from the top down: every port above it is back by then.
    QList<const DeletePortData*> byPosition;
    // The pointers refer into `m_ports`, which must not change while they are in use. Sorting them
    // leaves the stored order alone. For ports deleted from positions 2 and 5, the one for 2 goes
    // in first, so that 5 is again the right place for the other.
    for (const DeletePortData& entry : std::as_const(m_ports))
        byPosition.append(&entry);
    std::stable_sort(byPosition.begin(), byPosition.end(),
        [](const DeletePortData* a, const DeletePortData* b) { return a->position < b->position; });
    std::vector<RuxPortMgrWidget::NewPortRow> rows;
    for (const DeletePortData* entry : std::as_const(byPosition)) {
        // The list gets a fresh copy, as the stored one is needed again after the next redo and
        // undo.
        std::unique_ptr<ui::xform::def::BasePort> port;
        if (const auto* input = std::get_if<InputPort>(&entry->port))
            port = std::make_unique<InputPort>(*input);
        else
            port = std::make_unique<OutputPort>(std::get<OutputPort>(entry->port));
        rows.push_back({ std::move(port), entry->position });
    }
    panel->insertPorts(std::move(rows), true);
}

// ---- Paste ----

QRUVPortPasteOperation::QRUVPortPasteOperation(const std::vector<InputPort>& ports,
                                               const PortIdentifier& anchor)
    : QRUVPortPasteOperation(ports, firstPortEqualTo(anchor))
{
}

QRUVPortPasteOperation::QRUVPortPasteOperation(const std::vector<OutputPort>& ports,
                                               const PortIdentifier& anchor)
    : QRUVPortPasteOperation(ports, firstPortEqualTo(anchor))
{
}

QRUVPortPasteOperation::QRUVPortPasteOperation(const std::vector<InputPort>& ports,
                                               const std::optional<PortOccurrence>& anchor)
    : m_inputs(ports)
    , m_anchor(anchor)
    , m_isInput(true)
{
}

QRUVPortPasteOperation::QRUVPortPasteOperation(const std::vector<OutputPort>& ports,
                                               const std::optional<PortOccurrence>& anchor)
    : m_outputs(ports)
    , m_anchor(anchor)
    , m_isInput(false)
{
}

// Takes the stored ports by non-const reference because the first run writes the unique names into
// them. `ports` is `m_inputs` or `m_outputs`, matching `m_isInput`.
template <typename Port>
void QRUVPortPasteOperation::paste(std::vector<Port>& ports)
{
    RuxPortMgrWidget* panel = portManager();
    if (!panel)
        return;
    // Below the anchor when it is a port of the pasted direction, else below the last port of
    // that direction, or at its top when it has none.
    int position = positionBelow(
        *panel, m_anchor, m_isInput, panel->firstRowOf(m_isInput) + panel->portCount(m_isInput));

    // Choosing names again on a redo could give other names than the first time, and later steps
    // that refer to the pasted ports by name would miss them. Adding each chosen name to `taken`
    // keeps two pasted ports of the same name apart.
    if (!m_named) {
        // Each name unique among the ports there and those pasted before it.
        QSet<QString> taken = panel->getPortNames();
        for (Port& stored : ports) {
            stored.name = RuxPortMgrWidget::uniquePortName(stored.name, taken);
            taken.insert(stored.name);
        }
        m_named = true;
    }
    std::vector<RuxPortMgrWidget::NewPortRow> rows;
    rows.reserve(ports.size());
    // The ports take consecutive positions in their stored order. With the direction's first row
    // at 1, three ports in it and no usable anchor, two pasted ports go to 4 and 5.
    for (const Port& stored : ports)
        rows.push_back({ std::make_unique<Port>(stored), position++ });
    m_pasted = panel->occurrencesOf(panel->insertPorts(std::move(rows), true));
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
    if (RuxPortMgrWidget* panel = portManager())
        panel->removePorts(panel->framesOf(m_pasted));
}

// ---- Move ----

QRUVPortMoveOperation::QRUVPortMoveOperation(const QList<PortIdentifier>& ids,
                                             QRUVApplicationOperation::MoveType type)
    : QRUVPortMoveOperation(occurrencesNamed(ids), type)
{
}

QRUVPortMoveOperation::QRUVPortMoveOperation(const QList<PortOccurrence>& ports,
                                             QRUVApplicationOperation::MoveType type)
    : m_moveType(type)
{
    const RuxPortMgrWidget* panel = portManager();
    if (!panel)
        return;
    QList<qsizetype> found;
    const QList<QRUVSelectionFrame*> rows = rowsThere(*panel, ports, found);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // One direction: the first port's.
        if (rows.at(i)->isInput() != rows.constFirst()->isInput())
            continue;
        const PortOccurrence& port = ports.at(found.at(i));
        m_moves.append({ port.id, port.occurrence, panel->layoutIndexOf(rows.at(i)) });
    }
    // Sorting by row makes the first and last entries the edges of the selection, which the do
    // step needs for `blockStart`, and fixes the order inside the moved block whatever order the
    // caller named the ports in.
    std::stable_sort(m_moves.begin(), m_moves.end(),
        [](const MoveData& a, const MoveData& b) { return a.position < b.position; });
}

// All values count from the top of the direction. With five rows and the ports at 0 and 2 moved,
// down gives 2 - 2 + 2 = 2, so the block fills 2 and 3, its end one below the old last port. With
// the last port at 4 the block starts at 5 - 2 = 3, which only closes gaps.
int QRUVPortMoveOperation::blockStart(int firstMoved, int lastMoved, int rows) const
{
    const int moved = int(m_moves.size());
    switch (m_moveType) {
    case MoveUp: // below the port two places above the first; at the top from the second place
        return std::max(firstMoved - 1, 0);
    case MoveTop:
        return 0;
    case MoveDown: // below the port under the last; the last port of the direction stays
        return lastMoved + 1 < rows ? lastMoved - moved + 2 : rows - moved;
    case MoveBottom:
        return rows - moved;
    default: // not a move kind
        return -1;
    }
}

void QRUVPortMoveOperation::doOperation()
{
    RuxPortMgrWidget* panel = portManager();
    if (!panel || m_moves.isEmpty())
        return;
    const QList<QRUVSelectionFrame*> rows = panel->framesOf(identitiesOf(m_moves));
    // All or nothing: if one port can't be found, none moves, since the block's size and edges
    // were worked out for the full set.
    if (rows.contains(nullptr))
        return;
    const bool input = rows.constFirst()->isInput();
    const int top = panel->firstRowOf(input);
    const int count = panel->portCount(input);
    // Layout positions are made relative to the direction's top for `blockStart`, and the top is
    // added back below. With the top at 4 and moved rows at 6 and 7, moving up gives a start of 1
    // and the places 5 and 6.
    const int start = blockStart(panel->layoutIndexOf(rows.constFirst()) - top,
        panel->layoutIndexOf(rows.constLast()) - top, count);
    if (start < 0)
        return;
    // The moved ports end as one block in their old order.
    QList<RuxPortMgrWidget::RowPlace> places;
    for (qsizetype i = 0; i < rows.size(); ++i)
        places.append({ rows.at(i), top + start + int(i) });
    panel->placeRows(places);
    // Passing an equal port changes a port's occurrence: the second of two twins moved above the
    // first becomes occurrence 0. Undo needs these new identities, while `m_moves` keeps the old
    // ones for a redo.
    m_moved = panel->occurrencesOf(rows);
}

void QRUVPortMoveOperation::undoOperation()
{
    RuxPortMgrWidget* panel = portManager();
    if (!panel || m_moved.isEmpty())
        return;
    const QList<QRUVSelectionFrame*> rows = panel->framesOf(m_moved);
    QList<RuxPortMgrWidget::RowPlace> places;
    // `m_moved` and `m_moves` share one order, so index i pairs a port with the position it had
    // before the move.
    for (qsizetype i = 0; i < rows.size() && i < m_moves.size(); ++i)
        places.append({ rows.at(i), m_moves.at(i).position });
    panel->placeRows(places);
}

// ---- Configuration ----

namespace {

// The explicit return type makes both alternatives yield a reference to their base and not a copy.
// The reference points into `port`, so the variant must outlive it.
const ui::xform::def::BasePort& baseOf(const QRUVPortConfigurationOperation::Port& port)
{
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

// `readPane` uses both panes and `m_previousPort`, so `m_baseline` has to stay declared after them
// in the class. `m_changedPort` is a default input port until `preDoOperation` fills it, even when
// the edited port is an output.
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
    // Starting from a copy of the previous port means that whatever the pane does not fill in
    // keeps its old value.
    Port reading = m_previousPort;
    if (auto* input = std::get_if<InputPort>(&reading))
        m_inputPane.getPortConfig(*input);
    else
        m_outputPane.getPortConfig(std::get<OutputPort>(reading));
    return reading;
}

bool QRUVPortConfigurationOperation::isChanged() const
{
    return readPane() != m_baseline;
}

void QRUVPortConfigurationOperation::setPrev(const InputPort& port)
{
    if (!isInput())
        return;
    // The port is replaced before the baseline is read, because the reading starts from a copy of
    // it.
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
    m_changedPort = readPane();
}

void QRUVPortConfigurationOperation::doOperation()
{
    // Do and undo are the same write with the roles swapped: each looks for the port as the other
    // left it and stores the occurrence under which the other will find it.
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
        // Runs only once the port itself has been written, and only for a real change of name. On
        // undo the target is the changed port, so the same call turns the new name back into the
        // old one.
        if (occurrence >= 0 && oldName != input->name)
            panel->updatePreservesInputsName(oldName, input->name);
    } else {
        occurrence = panel->setOutputPort(targetId, targetOccurrence, std::get<OutputPort>(content));
    }
    // On failure the stored occurrence and the current row stay as they were.
    if (occurrence < 0) {
        qWarning("A port configuration step found no port named \"%s\".", qPrintable(targetId.name));
        return;
    }
    written = occurrence;
    // The row is looked up by the content's identifier, as the port no longer answers to the
    // target's after a rename.
    panel->setFrameToCurrent(PortIdentifier(baseOf(content)), occurrence);
}
