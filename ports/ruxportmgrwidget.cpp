#include "ruxportmgrwidget.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHash>
#include <QMimeData>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>

#include "constants.h"
#include "iruxeditorwindow.h"
#include "mimedatautil.h"
#include "qruvapplicationoperationstack.h"
#include "qruvlineedit.h"
#include "qruvmessagebox.h"
#include "qruvselectionframe.h"
#include "qruvwidgetutil.h"
#include "ruvstringlist.h"
#include "ruxeditoroperations.h"
#include "ruxportbanners.h"
#include "ruxportconfigurationwidget.h"
#include "ruxtransformerproperties.h"

using ui::xform::def::BasePort;
using ui::xform::def::InputPort;
using ui::xform::def::OutputPort;

namespace {

// Only the width of this text counts: the constructor measures it to set the panel's minimum
// width.
const QString kReasonableWidthText = QStringLiteral("ReasonableSizedXFormername");

// Without an editor window there is no stack to run the operation, and it is destroyed without
// having been executed.
void pushOperation(std::unique_ptr<QRUVApplicationOperation> operation)
{
    if (IRuxEditorWindow* window = IRuxEditorWindow::instance())
        window->operationStack()->doOperation(std::move(operation));
}

// The direction is left out of the test: getPrevPort returns an identifier without texts that
// still says input or output, and movePort reads it as the top of the group.
bool hasNoTexts(const PortIdentifier& id)
{
    return id.templateName.isEmpty() && id.name.isEmpty() && id.displayName.isEmpty();
}

// The cast is unchecked, so `ports` must hold objects of type Port only. insertPort ensures this
// by filing each port under its own direction.
template <typename Port>
std::vector<Port> copiesOf(const std::vector<std::unique_ptr<BasePort>>& ports)
{
    std::vector<Port> copies;
    copies.reserve(ports.size());
    for (const auto& port : ports)
        copies.push_back(static_cast<const Port&>(*port));
    return copies;
}

// Every stored port named `name` gets the whole content of `port` (unless it is that port);
// answers the ports written. `name` is a copy: it may be one of the overwritten ports' own
// names.
template <typename Port>
std::vector<BasePort*> overwriteNamed(
    const std::vector<std::unique_ptr<BasePort>>& ports, QString name, const Port& port)
{
    std::vector<BasePort*> written;
    for (const auto& stored : ports) {
        if (stored->name == name && stored.get() != &port) {
            static_cast<Port&>(*stored) = port;
            written.push_back(stored.get());
        }
    }
    return written;
}

// Calls `onShow` whenever the widget it watches is shown.
class ShowWatch : public QObject
{
public:
    ShowWatch(QWidget& watched, std::function<void()> onShow)
        : QObject(&watched)
        , m_onShow(std::move(onShow))
    {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            m_onShow();
        return false;
    }

private:
    std::function<void()> m_onShow;
};

} // namespace

RuxPortMgrWidget::RuxPortMgrWidget(QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setMinimumWidth(getTextWidthForWidget(kReasonableWidthText, this));

    auto* content = new QWidget(this);
    m_frameLayout = new QVBoxLayout(content);
    createHeader();
    m_frameLayout->setSpacing(0);
    setWidget(content);
    // A row is wider than its banner (the selection frame's margins, the list's own), and the
    // scroll bar may stand beside it: at its narrowest the list still shows a whole row.
    const int rowWidth = content->minimumSizeHint().width() + 2 * frameWidth()
        + verticalScrollBar()->sizeHint().width();
    setMinimumWidth(std::max(minimumWidth(), rowWidth));

    m_propertiesPane = new RuxTransformerProperties(false, parent);
    if (!parent)
        m_parentlessPropertiesPane = m_propertiesPane;
    // Page 0 edits an input port, page 1 an output port.
    m_paneStack = new QStackedWidget(this);
    m_inputPane = new RuxInputPortConfigurationWidget(m_paneStack);
    m_outputPane = new RuxOutputPortConfigurationWidget(m_paneStack);
    m_paneStack->insertWidget(0, m_inputPane);
    m_paneStack->insertWidget(1, m_outputPane);

    // The properties page looks like the port pages.
    m_propertiesPane->scrollArea()->setFrameStyle(m_inputPane->frameStyle());
    m_propertiesPane->scrollArea()->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_propertiesPane->outerLayout()->setContentsMargins(
        m_inputPane->contentLayout()->contentsMargins());
    m_propertiesPane->setConserveHorizontalSpace(true);

    connect(m_inputPane, &RuxBasePortConfigurationWidget::portChanged, this,
        &RuxPortMgrWidget::onPortNameChanged);
    connect(m_outputPane, &RuxBasePortConfigurationWidget::portChanged, this,
        &RuxPortMgrWidget::onPortNameChanged);
    connect(
        this, &RuxPortMgrWidget::portListChanged, this, &RuxPortMgrWidget::updateInputPortNames);
    updateInputPortNames();
    new ShowWatch(*m_outputPane, [this] { handOverParameterNames(); });

    // Undo and redo take back or replay what is recorded: an edit still pending (typed, then
    // Undo from a shortcut or a button that takes no focus) is recorded first.
    if (IRuxEditorWindow* window = IRuxEditorWindow::instance()) {
        if (QRUVApplicationOperationStack* stack = window->operationStack()) {
            connect(stack, &QRUVApplicationOperationStack::aboutToUndoOrRedo, this, [this] {
                bool invalid = false;
                endOperation(invalid);
            });
        }
    }
}

// Rows go with the content widget; the ports are destroyed after them.
RuxPortMgrWidget::~RuxPortMgrWidget()
{
    // The rows are deleted next. Should an endOperation run while they go, it finds no frame and
    // commits no step.
    m_pendingFrame = nullptr;
    // takeWidget passes ownership of the content widget to the caller, so it has to be deleted
    // here. Doing so in the body removes the rows while the port lists, which are members, still
    // exist.
    delete takeWidget();
    // A panel without a parent gave the properties pane none; unless a window took it over,
    // nobody else deletes it.
    if (m_parentlessPropertiesPane && !m_parentlessPropertiesPane->parent())
        delete m_parentlessPropertiesPane;
}

// Expects an empty layout, as in the constructor and at the end of clearPorts. The header becomes
// item 0 and the stretch stays last, which is why a port's first possible position is 1.
void RuxPortMgrWidget::createHeader()
{
    m_frameLayout->addStretch(1);
    m_headerBanner = new RuxPortConfigurationHeader(this);
    auto* header = new QRUVSelectionFrame(*this, *m_headerBanner, *this, nullptr);
    // The header sits in m_frames like a port row but has a null portBanner, so code that walks
    // the frames must test for that before asking for a port.
    m_frames.push_back(header);
    // With only the stretch present, count() is 1 and the header goes in at index 0, above it.
    m_frameLayout->insertWidget(m_frameLayout->count() - 1, header);
    header->show();
    connect(header, &QRUVSelectionFrame::selected, this, &RuxPortMgrWidget::onFrameSelected);
}

void RuxPortMgrWidget::setTransformer(const ui::xform::def::Transformer& transformer, int version)
{
    clearPorts();
    m_headerBanner->setText(transformer.info.name);
    m_propertiesPane->setInfo(transformer.info);

    const auto shown = std::find_if(transformer.versions.cbegin(), transformer.versions.cend(),
        [version](const auto& v) { return v.version == version; });
    if (shown == transformer.versions.cend())
        return;
    // Each port goes below the one before it. By position, not by identifier: a file may hold
    // ports with equal identifiers, and they keep the file's order.
    std::vector<NewPortRow> rows;
    rows.reserve(shown->inputPorts.size() + shown->outputPorts.size());
    int position = 1;
    for (const InputPort& port : shown->inputPorts)
        rows.push_back({ std::make_unique<InputPort>(port), position++ });
    for (const OutputPort& port : shown->outputPorts)
        rows.push_back({ std::make_unique<OutputPort>(port), position++ });
    // Where adding the ports one by one leaves the panes: the last row was selected (its pane
    // shows its port, its pending edit stays), each pane shows the last port of its direction,
    // and then no row is selected.
    insertPorts(std::move(rows), true);
    if (!m_inputs.empty() && !m_outputs.empty())
        m_inputPane->setPortConfig(*m_inputs.back(), true);
    deselectAll();
    // Each row was the primary selection as it came; now none is, and whoever shows the
    // primary selection's page must hear of it.
    emit primarySelectionChanged();
    emit selectionChanged();
}

void RuxPortMgrWidget::clearPorts()
{
    // The pending edit is of a port of the version shown before.
    discardPendingOperation();
    m_frames.clear();
    while (QLayoutItem* item = m_frameLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_inputs.clear();
    m_outputs.clear();
    m_rowPositions.clear();
    m_shownNameOf.clear();
    m_shownNames[0].clear();
    m_shownNames[1].clear();
    m_selectedBounds[0] = m_selectedBounds[1] = SelectedBounds();
    createHeader();
}

int RuxPortMgrWidget::firstRowOf(bool input) const
{
    return 1 + (input ? 0 : int(m_inputs.size()));
}

int RuxPortMgrWidget::portCount(bool input) const
{
    return int(portsOf(input).size());
}

void RuxPortMgrWidget::addPort(
    std::unique_ptr<BasePort> port, const PortIdentifier& anchor, bool isInput)
{
    Q_UNUSED(isInput); // the port knows its direction; trusting the flag would mix the lists
    if (!port)
        return;
    const bool input = port->isInput();
    // The null identifier names no port, although an output port without a name carries its
    // texts.
    const int above = !anchor.isNull() && anchor.isInput == input ? layoutIndexOf(anchor) : -1;
    std::vector<NewPortRow> rows;
    rows.push_back({ std::move(port), above >= 0 ? above + 1 : firstRowOf(input) });
    insertPorts(std::move(rows), true);
}

QList<QRUVSelectionFrame*> RuxPortMgrWidget::insertPorts(std::vector<NewPortRow> rows, bool selectLast)
{
    QList<QRUVSelectionFrame*> added;
    // Laid out once, when all rows are there: a row shown in the visible list lays out every
    // row above it, and with the layout on that is every row at every port.
    const bool layoutWasOn = m_frameLayout->isEnabled();
    m_frameLayout->setEnabled(false);
    // The rows show with the list's widget, in one go: a row shown on its own in a shown list
    // asks the window system where the mouse is (for its hover), a round trip per row on a
    // real display. Not while the focus is in the list, which hiding it would move.
    QWidget* list = widget();
    const bool showWithList = rows.size() > 1 && list->isVisible()
        && !list->isAncestorOf(QApplication::focusWidget());
    if (showWithList)
        list->hide();
    for (NewPortRow& row : rows) {
        if (!row.port)
            continue;
        const bool input = row.port->isInput();
        auto* banner = new RuxPortConfigurationPort(this, *this, input, *row.port);
        auto* frame = new QRUVSelectionFrame(*this, *banner, *this, banner);
        m_frameLayout->insertWidget(std::clamp(row.position, 1, m_frameLayout->count() - 1), frame);
        // At once, not on the layout's next pass: the row takes the focus when it is selected.
        frame->show();
        m_shownNameOf.insert(row.port.get(), row.port->getDisplayText());
        portsOf(input).push_back(std::move(row.port));
        m_frames.push_back(frame);
        connect(frame, &QRUVSelectionFrame::selected, this, &RuxPortMgrWidget::onFrameSelected);
        added.append(frame);
    }
    m_frameLayout->setEnabled(layoutWasOn);
    if (added.isEmpty()) {
        if (showWithList)
            list->show();
        return added;
    }
    sortFrameAndPortsLists();
    chainForTab(added);
    if (layoutWasOn)
        m_frameLayout->activate();
    // Laid out first, so that the hover goes to the row under the mouse where it stays.
    if (showWithList)
        list->show();

    if (selectLast && !added.constLast()->isSelectedPrimary())
        added.constLast()->select(true);
    emitPortListChanged();
    return added;
}

void RuxPortMgrWidget::deletePort(const PortIdentifier& id)
{
    if (QRUVSelectionFrame* frame = getFrame(id))
        removePorts({ frame });
}

void RuxPortMgrWidget::removePorts(const QList<QRUVSelectionFrame*>& rows)
{
    QList<QRUVSelectionFrame*> going;
    QSet<const QRUVSelectionFrame*> goingRows;
    QSet<const BasePort*> goingPorts;
    for (QRUVSelectionFrame* row : rows) {
        if (!row || !row->portBanner() || goingRows.contains(row))
            continue;
        going.append(row);
        goingRows.insert(row);
        goingPorts.insert(&row->portBanner()->port());
    }
    if (going.isEmpty())
        return;
    // Selecting the neighbour moves the focus, which ends the pending edit: an edit of a row
    // that goes would find its port gone. The commands commit it before they delete.
    if (m_pendingFrame && goingRows.contains(m_pendingFrame))
        discardPendingOperation();

    // Each removal makes its neighbour (below, else above) the primary row; the neighbour of
    // the last one is where the selection ends.
    QRUVSelectionFrame* chosen = nullptr;
    for (QRUVSelectionFrame* row : std::as_const(going)) {
        const int position = m_frameLayout->indexOf(row);
        const int count = m_frameLayout->count(); // the rows and the stretch
        if (QRUVSelectionFrame* next = frameAt(position + 1 < count - 1 ? position + 1 : position - 1))
            chosen = next;
        m_frameLayout->removeWidget(row);
    }
    // Before the rows go: the focus moves to the row chosen, not into the chain beside them.
    if (chosen)
        chosen->select(true);

    std::vector<std::unique_ptr<BasePort>> removed;
    for (PortList* ports : { &m_inputs, &m_outputs }) {
        const auto kept = std::stable_partition(ports->begin(), ports->end(),
            [&goingPorts](const auto& port) { return !goingPorts.contains(port.get()); });
        for (auto port = kept; port != ports->end(); ++port) {
            m_shownNameOf.remove(port->get());
            removed.push_back(std::move(*port));
        }
        ports->erase(kept, ports->end());
    }
    m_frames.remove_if(
        [&goingRows](const QRUVSelectionFrame* frame) { return goingRows.contains(frame); });
    sortFrameAndPortsLists();
    qDeleteAll(going);
    removed.clear();

    if (!primaryFrame())
        m_paneStack->hide();
    emitPortListChanged();
}

void RuxPortMgrWidget::movePort(const PortIdentifier& id, const PortIdentifier& after)
{
    QRUVSelectionFrame* frame = getFrame(id);
    if (!frame)
        return;
    const bool input = frame->isInput();
    const QRUVSelectionFrame* anchor = hasNoTexts(after) ? nullptr : getFrame(after);
    int target = firstRowOf(input);
    if (anchor && anchor != frame && anchor->isInput() == input) {
        // Counted with the moved row taken out.
        target = layoutIndexOf(anchor) + 1;
        if (layoutIndexOf(frame) < target)
            --target;
    }
    placeRows({ { frame, target } });
}

void RuxPortMgrWidget::placeRows(QList<RowPlace> places)
{
    places.removeIf([](const RowPlace& place) { return !place.row || !place.row->portBanner(); });
    if (places.isEmpty())
        return;
    std::stable_sort(places.begin(), places.end(),
        [](const RowPlace& a, const RowPlace& b) { return a.position < b.position; });
    for (const RowPlace& place : std::as_const(places))
        m_frameLayout->removeWidget(place.row);
    QList<QRUVSelectionFrame*> placed;
    for (const RowPlace& place : std::as_const(places)) {
        m_frameLayout->insertWidget(std::clamp(place.position, 1, m_frameLayout->count() - 1), place.row);
        placed.append(place.row);
    }
    sortFrameAndPortsLists();
    chainForTab(placed);

    emit selectionChanged();
    emit primarySelectionChanged();
}

void RuxPortMgrWidget::sortFrameAndPortsLists()
{
    // One walk through the layout: asking it for each row's position would walk it per row.
    // The positions of the selection's ends are taken on the way.
    QHash<const QRUVSelectionFrame*, int>& rowPosition = m_rowPositions;
    rowPosition.clear();
    m_selectedBounds[0] = m_selectedBounds[1] = SelectedBounds();
    QHash<const BasePort*, int> portPosition;
    for (int position = 0; position < m_frameLayout->count(); ++position) {
        const QRUVSelectionFrame* frame = frameAt(position);
        if (!frame)
            continue;
        rowPosition.insert(frame, position);
        if (!frame->portBanner())
            continue;
        portPosition.insert(&frame->portBanner()->port(), position);
        if (frame->isSelected()) {
            SelectedBounds& bounds = selectedBounds(frame->isInput());
            if (bounds.first < 0)
                bounds.first = position;
            bounds.last = position;
        }
    }
    m_frames.sort([&rowPosition](const QRUVSelectionFrame* a, const QRUVSelectionFrame* b) {
        return rowPosition.value(a) < rowPosition.value(b);
    });
    const auto byRow = [&portPosition](const auto& a, const auto& b) {
        return portPosition.value(a.get()) < portPosition.value(b.get());
    };
    std::stable_sort(m_inputs.begin(), m_inputs.end(), byRow);
    std::stable_sort(m_outputs.begin(), m_outputs.end(), byRow);

    for (const bool input : { true, false }) {
        QList<QString>& names = m_shownNames[input ? 0 : 1];
        names.clear();
        names.reserve(qsizetype(portsOf(input).size()));
        for (const auto& port : portsOf(input))
            names.append(m_shownNameOf.value(port.get()));
    }
}

void RuxPortMgrWidget::chainForTab(const QList<QRUVSelectionFrame*>& rows)
{
    // Tab walks the rows top to bottom: each block of these rows goes after the row above it.
    const QSet<const QRUVSelectionFrame*> placed(rows.cbegin(), rows.cend());
    QList<std::pair<QRUVSelectionFrame*, QRUVSelectionFrame*>> after; // a row, the row it follows
    QRUVSelectionFrame* above = nullptr;
    for (QRUVSelectionFrame* frame : m_frames) {
        if (!placed.contains(frame))
            above = frame;
        else if (above)
            after.append(std::make_pair(frame, above));
    }
    for (auto pair = after.crbegin(); pair != after.crend(); ++pair)
        setTabOrder(pair->second, pair->first);
}

void RuxPortMgrWidget::setShownName(const BasePort& port, const QString& shown)
{
    const auto found = m_shownNameOf.find(&port);
    if (found == m_shownNameOf.end() || *found == shown)
        return;
    *found = shown;
    const PortList& ports = portsOf(port.isInput());
    for (std::size_t index = 0; index < ports.size(); ++index) {
        if (ports[index].get() == &port) {
            m_shownNames[port.isInput() ? 0 : 1][qsizetype(index)] = shown;
            return;
        }
    }
}

void RuxPortMgrWidget::setInputPort(const QString& name, const InputPort& port)
{
    for (BasePort* overwritten : overwriteNamed(m_inputs, name, port))
        setShownName(*overwritten, overwritten->getDisplayText());
    emitPortListChanged();
}

void RuxPortMgrWidget::setOutputPort(const QString& name, const OutputPort& port)
{
    for (BasePort* overwritten : overwriteNamed(m_outputs, name, port))
        setShownName(*overwritten, overwritten->getDisplayText());
    emitPortListChanged();
}

// The banner gives only const access to its port. Finding the same address in the owning list
// yields the pointer through which it may be changed.
BasePort* RuxPortMgrWidget::ownPort(const QRUVSelectionFrame& frame)
{
    const BasePort* shown = &frame.portBanner()->port();
    for (const auto& port : portsOf(frame.isInput())) {
        if (port.get() == shown)
            return port.get();
    }
    return nullptr;
}

template <typename Port>
int RuxPortMgrWidget::overwritePort(const PortIdentifier& target, int occurrence, const Port& port)
{
    const QRUVSelectionFrame* frame = getFrame(target, occurrence);
    BasePort* stored = frame && frame->isInput() == port.isInput() ? ownPort(*frame) : nullptr;
    if (!stored)
        return -1;
    if (stored != &port)
        static_cast<Port&>(*stored) = port;
    const QString shown = stored->getDisplayText();
    frame->portBanner()->setText(shown);
    setShownName(*stored, shown);
    emitPortListChanged();
    return occurrenceOf(frame);
}

int RuxPortMgrWidget::setInputPort(
    const PortIdentifier& target, int occurrence, const InputPort& port)
{
    return overwritePort(target, occurrence, port);
}

int RuxPortMgrWidget::setOutputPort(
    const PortIdentifier& target, int occurrence, const OutputPort& port)
{
    return overwritePort(target, occurrence, port);
}

void RuxPortMgrWidget::updatePreservesInputsName(QString oldName, QString newName)
{
    for (const auto& stored : m_outputs) {
        for (OutputPort::PreservesAttributes& rule :
            static_cast<OutputPort&>(*stored).preservesAttributes) {
            if (!rule.inputs.has_value())
                continue;
            for (QString& input : *rule.inputs) {
                if (input == oldName)
                    input = newName;
            }
        }
    }
}

std::vector<InputPort> RuxPortMgrWidget::inputPorts() const
{
    return copiesOf<InputPort>(m_inputs);
}

std::vector<OutputPort> RuxPortMgrWidget::outputPorts() const
{
    return copiesOf<OutputPort>(m_outputs);
}

const BasePort* RuxPortMgrWidget::findPort(const PortIdentifier& id) const
{
    const PortList& ports = portsOf(id.isInput);
    const auto found = std::find_if(ports.cbegin(), ports.cend(),
        [&id](const auto& port) { return id == *port; });
    return found != ports.cend() ? found->get() : nullptr;
}

const InputPort* RuxPortMgrWidget::getInputPort(const PortIdentifier& id) const
{
    return id.isInput ? static_cast<const InputPort*>(findPort(id)) : nullptr;
}

const OutputPort* RuxPortMgrWidget::getOutputPort(const PortIdentifier& id) const
{
    return id.isInput ? nullptr : static_cast<const OutputPort*>(findPort(id));
}

bool RuxPortMgrWidget::isInputPort(const PortIdentifier& id) const
{
    return getInputPort(id) != nullptr;
}

bool RuxPortMgrWidget::isOutputPort(const PortIdentifier& id) const
{
    return getOutputPort(id) != nullptr;
}

PortIdentifier RuxPortMgrWidget::getPrevPort(const PortIdentifier& id) const
{
    const PortList& ports = portsOf(id.isInput);
    const auto found = std::find_if(
        ports.cbegin(), ports.cend(), [&id](const auto& port) { return port->name == id.name; });
    if (found == ports.cend() || found == ports.cbegin())
        return PortIdentifier(QString(), QString(), QString(), id.isInput);
    return PortIdentifier(**(found - 1));
}

PortIdentifier RuxPortMgrWidget::getNextPort(const PortIdentifier& id) const
{
    const PortList& ports = portsOf(id.isInput);
    const auto found = std::find_if(
        ports.cbegin(), ports.cend(), [&id](const auto& port) { return id == *port; });
    if (found == ports.cend() || found + 1 == ports.cend())
        return PortIdentifier();
    return PortIdentifier(**(found + 1));
}

// In row order, or with the primary row first on request. A selected header is left out, since it
// has no port.
QList<PortIdentifier> RuxPortMgrWidget::selectedPorts(bool primaryFirst) const
{
    QList<PortIdentifier> ids;
    for (const QRUVSelectionFrame* frame : selectedFrames(primaryFirst)) {
        if (frame->portBanner())
            ids.append(PortIdentifier(frame->portBanner()->port()));
    }
    return ids;
}

PortIdentifier RuxPortMgrWidget::selectedPort() const
{
    for (const QRUVSelectionFrame* frame : m_frames) {
        if (frame->isSelectedPrimary() && frame->portBanner())
            return PortIdentifier(frame->portBanner()->port());
    }
    return PortIdentifier();
}

QList<PortOccurrence> RuxPortMgrWidget::selectedPortOccurrences() const
{
    QList<QRUVSelectionFrame*> selection;
    for (QRUVSelectionFrame* frame : m_frames) {
        if (frame->isSelected() && frame->portBanner())
            selection.append(frame);
    }
    return occurrencesOf(selection);
}

QList<QRUVSelectionFrame*> RuxPortMgrWidget::framesOf(const QList<PortOccurrence>& ports) const
{
    QList<QRUVSelectionFrame*> frames(ports.size(), nullptr);
    QHash<PortIdentifier, QList<qsizetype>> asked; // the entries naming each identifier
    for (qsizetype i = 0; i < ports.size(); ++i)
        asked[ports.at(i).id].append(i);
    QHash<PortIdentifier, int> above;
    for (QRUVSelectionFrame* frame : m_frames) {
        if (!frame->portBanner())
            continue;
        const PortIdentifier id(frame->portBanner()->port());
        const auto entries = asked.constFind(id);
        if (entries == asked.cend())
            continue;
        const int occurrence = above[id]++;
        for (const qsizetype i : entries.value()) {
            if (ports.at(i).occurrence == occurrence)
                frames[i] = frame;
        }
    }
    return frames;
}

QList<PortOccurrence> RuxPortMgrWidget::occurrencesOf(const QList<QRUVSelectionFrame*>& rows) const
{
    QList<PortOccurrence> identities(rows.size());
    QHash<const QRUVSelectionFrame*, qsizetype> asked;
    for (qsizetype i = 0; i < rows.size(); ++i)
        asked.insert(rows.at(i), i);
    QHash<PortIdentifier, int> above;
    for (const QRUVSelectionFrame* frame : m_frames) {
        if (!frame->portBanner())
            continue;
        PortIdentifier id(frame->portBanner()->port());
        const int occurrence = above[id]++;
        const auto entry = asked.constFind(frame);
        if (entry != asked.cend())
            identities[entry.value()] = { std::move(id), occurrence };
    }
    return identities;
}

bool RuxPortMgrWidget::canMove(bool up)
{
    // Ports of both directions, or none, never move.
    if ((m_selectedInputRows > 0) == (m_selectedOutputRows > 0))
        return false;
    const bool input = m_selectedInputRows > 0;
    // From the ends of the selection alone, which are kept as rows are clicked: this runs at
    // every click. By the rows, not by identifiers: twins and a port without a name are rows
    // like the others.
    const SelectedBounds& bounds = knownSelectedBounds(input);
    const qsizetype count = input ? m_selectedInputRows : m_selectedOutputRows;
    const bool oneBlock = bounds.last - bounds.first + 1 == count;
    const int top = firstRowOf(input);
    const int bottom = top + portCount(input) - 1;
    return !(oneBlock && (up ? bounds.first == top : bounds.last == bottom));
}

bool RuxPortMgrWidget::canCopySelected() const
{
    return (m_selectedInputRows > 0) != (m_selectedOutputRows > 0);
}

void RuxPortMgrWidget::rowSelectionChanged(const QRUVSelectionFrame& row, bool selected)
{
    const qsizetype change = selected ? 1 : -1;
    m_selectedRows += change;
    if (!row.portBanner())
        return;
    qsizetype& count = row.isInput() ? m_selectedInputRows : m_selectedOutputRows;
    count += change;

    SelectedBounds& bounds = selectedBounds(row.isInput());
    const auto found = m_rowPositions.constFind(&row);
    if (count == 0) {
        bounds = SelectedBounds();
    } else if (found == m_rowPositions.cend()) {
        bounds.known = false;
    } else if (selected && bounds.known) {
        const int position = found.value();
        bounds.first = bounds.first < 0 ? position : std::min(bounds.first, position);
        bounds.last = std::max(bounds.last, position);
    } else if (!selected && (found.value() == bounds.first || found.value() == bounds.last)) {
        bounds.known = false;
    }
}

const RuxPortMgrWidget::SelectedBounds& RuxPortMgrWidget::knownSelectedBounds(bool input)
{
    SelectedBounds& bounds = selectedBounds(input);
    if (bounds.known)
        return bounds;
    bounds = SelectedBounds();
    for (const QRUVSelectionFrame* frame : m_frames) {
        if (!frame->isSelected() || !frame->portBanner() || frame->isInput() != input)
            continue;
        const int position = m_rowPositions.value(frame, -1);
        if (bounds.first < 0)
            bounds.first = position;
        bounds.last = position;
    }
    return bounds;
}

void RuxPortMgrWidget::deleteSelectedPorts()
{
    if (m_selectedInputRows + m_selectedOutputRows == 0)
        return;
    // What is typed for a port becomes its own step first, so that undoing the deletion gives
    // the port back as the user left it. Input the user keeps editing stops the command. The
    // selected rows are named after it, under the names it gave them.
    bool invalid = false;
    if (endOperation(invalid) == 2)
        return;
    const QList<PortOccurrence> selection = selectedPortOccurrences();
    if (selection.isEmpty())
        return;
    pushOperation(std::make_unique<QRUVPortDeleteOperation>(selection));
    emit selectionChanged();
    emit primarySelectionChanged();
}

// Returns false, leaving the clipboard as it was, when the selection is empty or mixes directions;
// the unique_ptr then frees the data.
bool RuxPortMgrWidget::copySelection() const
{
    auto data = std::make_unique<QMimeData>();
    if (!onRequestMimeDataForSelection(*data))
        return false;
    qruv::setMimeData(data.release());
    return true;
}

void RuxPortMgrWidget::copySelectedPorts()
{
    copySelection();
}

// Deletes only after a successful copy, so a selection that cannot be copied is not lost.
void RuxPortMgrWidget::cutSelectedPorts()
{
    if (copySelection())
        deleteSelectedPorts();
}

void RuxPortMgrWidget::pastePorts()
{
    const ruxeditor::PortMimeData ports
        = ruxeditor::fromMimeData(QGuiApplication::clipboard()->mimeData(QClipboard::Clipboard));
    // Below the primary row itself, also when a twin of it stands above it.
    std::optional<PortOccurrence> anchor;
    if (QRUVSelectionFrame* primary = primaryFrame(); primary && primary->portBanner())
        anchor = occurrencesOf({ primary }).constFirst();
    if (const auto* outputs = std::get_if<std::vector<OutputPort>>(&ports);
        outputs && !outputs->empty())
        pushOperation(std::make_unique<QRUVPortPasteOperation>(*outputs, anchor));
    else if (const auto* inputs = std::get_if<std::vector<InputPort>>(&ports);
             inputs && !inputs->empty())
        pushOperation(std::make_unique<QRUVPortPasteOperation>(*inputs, anchor));
}

bool RuxPortMgrWidget::onRequestMimeDataForSelection(QMimeData& mimeData) const
{
    // Each selected row's own port, so that ports with equal identifiers copy as they are.
    std::vector<InputPort> inputs;
    std::vector<OutputPort> outputs;
    for (const QRUVSelectionFrame* frame : selectedFrames(false)) {
        const RuxPortConfigurationPort* banner = frame->portBanner();
        if (!banner)
            continue;
        if (banner->isInput())
            inputs.push_back(static_cast<const InputPort&>(banner->port()));
        else
            outputs.push_back(static_cast<const OutputPort&>(banner->port()));
    }
    // True when both lists are empty or both are filled. Only a selection of exactly one direction
    // can be written.
    if (inputs.empty() == outputs.empty())
        return false;
    if (!inputs.empty())
        ruxeditor::toMimeData(std::move(inputs), mimeData);
    else
        ruxeditor::toMimeData(std::move(outputs), mimeData);
    return true;
}

QSet<QString> RuxPortMgrWidget::getPortNames() const
{
    QSet<QString> names;
    for (const PortList* ports : { &m_inputs, &m_outputs }) {
        for (const auto& port : *ports)
            names.insert(port->name);
    }
    return names;
}

QString RuxPortMgrWidget::getUniquePortName(const QString& base) const
{
    return uniquePortName(base, getPortNames());
}

QString RuxPortMgrWidget::uniquePortName(const QString& base, const QSet<QString>& taken)
{
    return ui::core::findNewName(base, taken, 0, QLatin1Char('_'));
}

void RuxPortMgrWidget::emitPortListChanged()
{
    emit portListChanged(m_shownNames[0], m_shownNames[1]);
}

int RuxPortMgrWidget::layoutIndexOf(const PortIdentifier& id) const
{
    const QRUVSelectionFrame* frame = getFrame(id);
    return frame ? layoutIndexOf(frame) : -1;
}

QRUVSelectionFrame* RuxPortMgrWidget::getFrame(const PortIdentifier& id) const
{
    return getFrame(id, 0);
}

// `occurrence` counts from 0 among the rows with equal identifiers. In rows a, b, a, occurrence 1
// of a is the third row. The counter rises only on a match, because && stops before seen++
// otherwise.
QRUVSelectionFrame* RuxPortMgrWidget::getFrame(const PortIdentifier& id, int occurrence) const
{
    int seen = 0;
    for (QRUVSelectionFrame* frame : m_frames) {
        if (frame->portBanner() && id == frame->portBanner()->port() && seen++ == occurrence)
            return frame;
    }
    return nullptr;
}

// The inverse of getFrame: counts the rows above that have the same identifier, so the third row
// of a, b, a gives 1. The header, or a row not in the list, gives -1.
int RuxPortMgrWidget::occurrenceOf(const QRUVSelectionFrame* frame) const
{
    if (!frame || !frame->portBanner())
        return -1;
    const PortIdentifier id(frame->portBanner()->port());
    int above = 0;
    for (const QRUVSelectionFrame* row : m_frames) {
        if (row == frame)
            return above;
        if (row->portBanner() && id == row->portBanner()->port())
            ++above;
    }
    return -1;
}

int RuxPortMgrWidget::layoutIndexOf(const QRUVSelectionFrame* frame) const
{
    const auto known = m_rowPositions.constFind(frame);
    return known != m_rowPositions.cend() ? known.value() : m_frameLayout->indexOf(frame);
}

bool RuxPortMgrWidget::isInView(const QWidget& row) const
{
    // A row not (yet) in the list counts as in view: it is repainted as any widget.
    if (!viewport()->isAncestorOf(&row))
        return true;
    const QRect inView(row.mapTo(viewport(), QPoint(0, 0)), row.size());
    return inView.intersects(viewport()->rect());
}

// Null for a position outside the layout and also for the stretch, whose layout item has no
// widget.
QRUVSelectionFrame* RuxPortMgrWidget::frameAt(int position) const
{
    QLayoutItem* item = m_frameLayout->itemAt(position);
    return item ? qobject_cast<QRUVSelectionFrame*>(item->widget()) : nullptr;
}

QList<QRUVSelectionFrame*> RuxPortMgrWidget::selectedFrames(bool primaryFirst) const
{
    QList<QRUVSelectionFrame*> frames;
    for (QRUVSelectionFrame* frame : m_frames) {
        if (frame->isSelected())
            frames.append(frame);
    }
    if (primaryFirst) {
        const auto primary = std::find_if(frames.begin(), frames.end(),
            [](const QRUVSelectionFrame* frame) { return frame->isSelectedPrimary(); });
        if (primary != frames.end())
            std::rotate(frames.begin(), primary, primary + 1);
    }
    return frames;
}

// The result may be the header, so callers have to check portBanner before they use a port.
QRUVSelectionFrame* RuxPortMgrWidget::primaryFrame() const
{
    for (QRUVSelectionFrame* frame : m_frames) {
        if (frame->isSelectedPrimary())
            return frame;
    }
    return nullptr;
}

void RuxPortMgrWidget::deselectAllBut(const QRUVSelectionFrame* keep)
{
    // The receivers of selectionChanged look at every row: announced once for all the rows
    // deselected here, not once for each.
    ++m_selectionChangeHolds;
    for (QRUVSelectionFrame* frame : m_frames) {
        if (frame != keep)
            frame->deselect();
    }
    if (--m_selectionChangeHolds == 0 && std::exchange(m_selectionChangeHeld, false))
        emit selectionChanged();
}

void RuxPortMgrWidget::announceSelectionChange()
{
    if (m_selectionChangeHolds > 0)
        m_selectionChangeHeld = true;
    else
        emit selectionChanged();
}

void RuxPortMgrWidget::deselectAll()
{
    deselectAllBut(nullptr);
}

void RuxPortMgrWidget::selectHeader()
{
    if (QRUVSelectionFrame* header = frameAt(0))
        header->select(true);
}

// A primary selection replaces the pane's content and the pending edit; a secondary one only
// reports the changed selection and leaves both alone.
void RuxPortMgrWidget::onFrameSelected(const QRUVSelectionFrame* frame, bool secondary)
{
    if (!secondary) {
        if (IRuxEditorWindow* window = IRuxEditorWindow::instance())
            window->raiseConfigDockWidget();
        // Comes before loadPane: showing a port emits portChanged, and onPortNameChanged relabels
        // whichever row is primary at that moment.
        deselectAllBut(frame);
        // Done while m_pendingFrame still points to the former row, whose label then goes back to
        // its stored text. Anything typed there and not yet committed is dropped.
        discardPendingOperation();
        if (frame && frame->portBanner()) {
            loadPane(*frame);
            m_paneStack->show();
            startPortConfigOperation(frame);
        }
        emit primarySelectionChanged();
    }
    emit selectionChanged();
}

void RuxPortMgrWidget::loadPane(const QRUVSelectionFrame& frame)
{
    const BasePort& port = frame.portBanner()->port();
    if (frame.isInput()) {
        m_paneStack->setCurrentWidget(m_inputPane);
        m_inputPane->setPortConfig(port, true);
    } else {
        m_paneStack->setCurrentWidget(m_outputPane);
        handOverInputPortNames();
        handOverParameterNames();
        m_outputPane->setPortConfig(static_cast<const OutputPort&>(port), true);
    }
}

void RuxPortMgrWidget::startPortConfigOperation(const QRUVSelectionFrame* frame)
{
    if (!frame || !frame->portBanner())
        return;
    const BasePort& port = frame->portBanner()->port();
    if (frame->isInput())
        m_pendingOperation = std::make_unique<QRUVPortConfigurationOperation>(
            static_cast<const InputPort&>(port), *m_inputPane, *m_outputPane);
    else
        m_pendingOperation = std::make_unique<QRUVPortConfigurationOperation>(
            static_cast<const OutputPort&>(port), *m_inputPane, *m_outputPane);
    m_pendingFrame = frame;
    m_declinedQuestion.forget();
}

void RuxPortMgrWidget::discardPendingOperation()
{
    // A row relabelled while the user typed shows its own port again.
    if (m_pendingFrame)
        m_pendingFrame->portBanner()->setText(
            m_pendingFrame->portBanner()->port().getDisplayText());
    m_pendingOperation.reset();
    m_pendingFrame = nullptr;
    m_declinedQuestion.forget();
}

void RuxPortMgrWidget::setFrameToCurrent(const PortIdentifier& id)
{
    setFrameToCurrent(id, 0);
}

// Selecting a row that is not primary leaves the loading to onFrameSelected. A row that is already
// primary is reloaded here, because its port may have changed beneath the pane.
void RuxPortMgrWidget::setFrameToCurrent(const PortIdentifier& id, int occurrence)
{
    QRUVSelectionFrame* frame = getFrame(id, occurrence);
    if (!frame)
        return;
    if (!frame->isSelectedPrimary()) {
        frame->select(true);
        return;
    }
    // The pane shows the port as the step left it, and the pending edit starts from that.
    loadPane(*frame);
    // While endOperation runs a step it has moved the operation out, so there is nothing to rebase
    // then; it starts a new one afterwards if needed.
    if (m_pendingOperation && m_pendingFrame == frame) {
        const BasePort& port = frame->portBanner()->port();
        if (frame->isInput())
            m_pendingOperation->setPrev(static_cast<const InputPort&>(port));
        else
            m_pendingOperation->setPrev(static_cast<const OutputPort&>(port));
    }
    showPortConfigurationWidget();
}

void RuxPortMgrWidget::showPortConfigurationWidget()
{
    if (IRuxEditorWindow* window = IRuxEditorWindow::instance())
        window->raiseConfigDockWidget();
    m_paneStack->show();
}

void RuxPortMgrWidget::updateParameterNames(const QList<QString>& names)
{
    // Each parameter renamed would otherwise rebuild two choice lists of every name in a pane
    // the user does not see.
    m_parameterNames = names;
    m_parameterNamesPending = true;
    if (m_outputPane->isVisible())
        handOverParameterNames();
}

void RuxPortMgrWidget::handOverParameterNames()
{
    if (!m_parameterNamesPending)
        return;
    m_parameterNamesPending = false;
    m_outputPane->updateParameterNames(m_parameterNames);
}

void RuxPortMgrWidget::updateInputPortNames()
{
    m_inputNamesPending = true;
    if (m_paneStack->currentWidget() == m_outputPane)
        handOverInputPortNames();
}

void RuxPortMgrWidget::handOverInputPortNames()
{
    if (!m_inputNamesPending)
        return;
    m_inputNamesPending = false;
    QList<QString> names;
    names.reserve(static_cast<qsizetype>(m_inputs.size()));
    for (const auto& port : m_inputs)
        names.append(port->name);
    // An output port renamed, a description typed: the choices stay as they are.
    if (m_handedInputNames == names)
        return;
    m_outputPane->updateInputPortNames(names);
    m_handedInputNames = std::move(names);
}

bool RuxPortMgrWidget::showInvalidFieldError(const QString& warnings)
{
    return QRUVMessageBox::showQuestion(this, tr("Some of the inputs are invalid:"),
        revertInvalidWarningMessage().arg(warnings), tr("Invalid Port Configuration"), QString());
}

int RuxPortMgrWidget::endOperation(bool& invalid)
{
    // A pick in the pane's own popup continues the edit; committing now would close the cell
    // editor under the user's hand.
    if (!m_pendingOperation || qruv::isInActivePopup(m_paneStack))
        return 1;
    const QString warnings = getWarningMessage();
    // While the question is open the panel holds no pending edit, so that the focus moving
    // into the question box finds nothing to end here.
    std::unique_ptr<QRUVPortConfigurationOperation> operation = std::move(m_pendingOperation);
    const QRUVSelectionFrame* frame = m_pendingFrame;

    if (!warnings.isEmpty()) {
        invalid = true;
        // One press gives the focus first and then is delivered: both end the edit. The user
        // who just chose to go on editing is not asked again for the same press.
        if (m_declinedQuestion.isFor(operation.get())) {
            m_pendingOperation = std::move(operation);
            return 2;
        }
        const bool revert = showInvalidFieldError(warnings);
        // Another port was loaded meanwhile: the pane no longer shows what was asked about,
        // and the newer edit stays.
        if (m_pendingOperation || m_pendingFrame != frame)
            return revert ? 1 : 2;
        if (!revert) {
            m_pendingOperation = std::move(operation);
            keepEditing();
            return 2;
        }
        if (operation->isInput())
            m_inputPane->revertInvalid(operation->getBasePrev());
        else
            m_outputPane->revertInvalid(static_cast<const OutputPort&>(operation->getBasePrev()));
    }

    IRuxEditorWindow* window = IRuxEditorWindow::instance();
    QRUVApplicationOperationStack* stack = window ? window->operationStack() : nullptr;
    if (!stack || !frame || !operation->isChanged()) {
        m_pendingOperation = std::move(operation);
        return 1;
    }
    operation->setOccurrence(occurrenceOf(frame));
    m_pendingFrame = nullptr;
    stack->doOperation(std::move(operation));
    if (!m_pendingOperation)
        startPortConfigOperation(primaryFrame());
    return 0;
}

void RuxPortMgrWidget::keepEditing()
{
    // A press gives the focus before it is delivered (and swallowed): the focus goes back to
    // the field the user is to correct, once the press is over.
    QWidget* field = m_pendingOperation->isInput()
        ? static_cast<QWidget*>(m_inputPane->nameEdit())
        : m_outputPane->nameEdit();
    m_declinedQuestion.remember(m_pendingOperation.get(), field);
}

QString RuxPortMgrWidget::getWarningMessage() const
{
    if (!m_pendingOperation)
        return QString();
    const RuxBasePortConfigurationWidget* pane = m_pendingOperation->isInput()
        ? static_cast<const RuxBasePortConfigurationWidget*>(m_inputPane)
        : m_outputPane;
    // A text the pane cannot store is asked about even where nothing else changed: the pane
    // must not go on showing it.
    if (!m_pendingOperation->isChanged() && !pane->showsUnstorableText())
        return QString();
    return pane->getWarningMessage();
}

bool RuxPortMgrWidget::holdsPendingChange() const
{
    if (!m_pendingOperation)
        return false;
    // Reading an output port's tables would close the cell editor the user types into.
    return qruv::hasOpenCellEditor(*m_paneStack) || m_pendingOperation->isChanged();
}

void RuxPortMgrWidget::onPortNameChanged()
{
    const QRUVSelectionFrame* frame = primaryFrame();
    if (!frame || !frame->portBanner())
        return;
    const RuxBasePortConfigurationWidget* pane = frame->isInput()
        ? static_cast<const RuxBasePortConfigurationWidget*>(m_inputPane)
        : m_outputPane;
    const QString displayName = pane->getDisplayName();
    frame->portBanner()->setText(
        displayName.isEmpty() ? ui::xform::def::changeToCamelCase(pane->getName()) : displayName);
}
