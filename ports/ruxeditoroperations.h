#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <variant>
#include <vector>

#include "portidentifier.h"
#include "ports.h"
#include "qruvapplicationoperation.h"

class RuxInputPortConfigurationWidget;
class RuxOutputPortConfigurationWidget;

// The undoable changes of the port list. None keeps a pointer to the port list or its rows:
// every step reaches the list through the editor window at the time it runs and names ports by
// identity (identifier and occurrence, so that twins are told apart), and a port that goes back
// where it was is put back at its place (its row's position), which tells "first of its
// direction" apart from "below a port without a name".

// Adds one new port, named once, when the operation is built, with a name no port carries. It
// goes directly below the anchor's row when that is a port of its direction, else at the top
// of its direction.
class QRUVPortAddOperation : public QRUVApplicationOperation
{
public:
    // The first port equal to `anchor`; the null identifier is no anchor.
    QRUVPortAddOperation(const QString& name, const PortIdentifier& anchor, bool isInput,
                         const std::vector<ui::xform::def::OutputPort::Attribute>& attributes);
    QRUVPortAddOperation(const QString& name, const std::optional<PortOccurrence>& anchor,
                         bool isInput,
                         const std::vector<ui::xform::def::OutputPort::Attribute>& attributes);
    ~QRUVPortAddOperation() override = default;

    void doOperation() override;
    void undoOperation() override;

private:
    std::optional<PortOccurrence> m_anchor;
    bool m_isInput;
    QString m_name;
    std::vector<ui::xform::def::OutputPort::Attribute> m_attributes; // for an output port
    std::optional<PortOccurrence> m_added; // the new port, as the do step left it
};

// Names ports by identifiers: each identifier names the first of its ports that the list did
// not name before, so a list of the selected twins names each of them.
QList<PortOccurrence> occurrencesNamed(const QList<PortIdentifier>& ids);

// Deletes the given ports; undo puts each back at its place, as it was.
class QRUVPortDeleteOperation : public QRUVApplicationOperation
{
public:
    struct DeletePortData
    {
        PortIdentifier id;
        int occurrence = 0; // which of the ports with that identifier
        int position = 0;   // its row's layout position when the operation was built
        std::variant<ui::xform::def::InputPort, ui::xform::def::OutputPort> port; // its own copy
    };

    // Ports that are not there are skipped.
    explicit QRUVPortDeleteOperation(const QList<PortIdentifier>& ids);
    explicit QRUVPortDeleteOperation(const QList<PortOccurrence>& ports);
    ~QRUVPortDeleteOperation() override = default;

    void doOperation() override;
    void undoOperation() override;

private:
    QList<DeletePortData> m_ports;
};

// Adds ports from the clipboard below the anchor (below the last port of their direction when
// the anchor is none of them). The first do step gives them names no port carries and keeps
// those names for every later step.
class QRUVPortPasteOperation : public QRUVApplicationOperation
{
public:
    // The first port equal to `anchor`; the null identifier is no anchor.
    QRUVPortPasteOperation(const std::vector<ui::xform::def::InputPort>& ports,
                           const PortIdentifier& anchor);
    QRUVPortPasteOperation(const std::vector<ui::xform::def::OutputPort>& ports,
                           const PortIdentifier& anchor);
    QRUVPortPasteOperation(const std::vector<ui::xform::def::InputPort>& ports,
                           const std::optional<PortOccurrence>& anchor);
    QRUVPortPasteOperation(const std::vector<ui::xform::def::OutputPort>& ports,
                           const std::optional<PortOccurrence>& anchor);
    ~QRUVPortPasteOperation() override = default;

    void doOperation() override;
    void undoOperation() override;

private:
    template <typename Port>
    void paste(std::vector<Port>& ports);

    std::vector<ui::xform::def::InputPort> m_inputs;
    std::vector<ui::xform::def::OutputPort> m_outputs;
    std::optional<PortOccurrence> m_anchor;
    bool m_isInput;
    bool m_named = false; // the stored ports carry the names of the first do step
    QList<PortOccurrence> m_pasted; // the pasted ports, as the do step left them
};

// Moves ports of one direction one place up or down, or to the top or bottom of their
// direction, as one block in their old order. Any other move kind does nothing.
class QRUVPortMoveOperation : public QRUVApplicationOperation
{
public:
    struct MoveData
    {
        PortIdentifier id;
        int occurrence = 0; // which of the ports with that identifier, before the move
        int position = 0;   // its row's layout position before the move
    };

    // The ports that are there, each once, in the direction of the first of them, in the
    // order of their rows; the others are skipped.
    QRUVPortMoveOperation(const QList<PortIdentifier>& ids, QRUVApplicationOperation::MoveType type);
    QRUVPortMoveOperation(const QList<PortOccurrence>& ports, QRUVApplicationOperation::MoveType type);
    ~QRUVPortMoveOperation() override = default;

    void doOperation() override;
    void undoOperation() override;

private:
    // Where the moved block starts in its direction (0 its top), or -1 when nothing moves.
    int blockStart(int firstMoved, int lastMoved, int rows) const;

    QList<MoveData> m_moves;
    QRUVApplicationOperation::MoveType m_moveType;
    QList<PortOccurrence> m_moved; // the moved ports, as the do step left them
};

// The pending edit of the port on show in the port list's pane, and once committed the undo
// step that writes the edited configuration into that port. It records the port as it was
// (previousPort) and takes the edited port from the pane when it is handed to the undo stack
// (preDoOperation), so a redo replays the recorded edit without reading the pane.
//
// Whether the pane holds a change is judged against what the pane read back right after it
// showed the port (the baseline), not against the port itself: a port from a file may hold
// values the pane shows alike and reads back otherwise (an empty display name, an explicit
// preserve), and merely showing it must not count as an edit.
//
// The steps write exactly the edited port: the one equal to the recorded identifier, the
// `occurrence`-th of them when several ports are equal (the port list sets it at the commit),
// so a port sharing the name is never overwritten. Renaming an input port renames it in the
// output ports' preserve rules too, by name.
class QRUVPortConfigurationOperation : public QRUVApplicationOperation
{
public:
    using Port = std::variant<ui::xform::def::InputPort, ui::xform::def::OutputPort>;

    // The pane of the port's direction must show `port`: its reading is the baseline.
    QRUVPortConfigurationOperation(const ui::xform::def::InputPort& port,
                                   RuxInputPortConfigurationWidget& inputPane,
                                   RuxOutputPortConfigurationWidget& outputPane);
    QRUVPortConfigurationOperation(const ui::xform::def::OutputPort& port,
                                   RuxInputPortConfigurationWidget& inputPane,
                                   RuxOutputPortConfigurationWidget& outputPane);
    ~QRUVPortConfigurationOperation() override;

    bool isInput() const;
    const ui::xform::def::BasePort& getBasePrev() const;
    const ui::xform::def::BasePort& getBaseChanged() const;
    const Port& previousPort() const { return m_previousPort; }
    const Port& changedPort() const { return m_changedPort; }
    // Whether the pane reads back otherwise than it did right after showing the port.
    bool isChanged() const;
    // A new starting point of the port's direction, which the pane shows now (an undo or a
    // redo reloaded it); a port of the other direction is ignored.
    void setPrev(const ui::xform::def::InputPort& port);
    void setPrev(const ui::xform::def::OutputPort& port);
    // Which of the ports equal to previousPort's identifier is edited (0 the first).
    void setOccurrence(int occurrence) { m_previousOccurrence = occurrence; }

    // changedPort := previousPort as the pane describes it now.
    void preDoOperation() override;
    void doOperation() override;
    void undoOperation() override;

private:
    QRUVPortConfigurationOperation(Port port, RuxInputPortConfigurationWidget& inputPane,
                                   RuxOutputPortConfigurationWidget& outputPane);

    // A copy of previousPort filled by the pane of its direction.
    Port readPane() const;
    // Writes `content` into the port that `target` was, then makes it current; keeps the
    // written port's occurrence in `written`.
    void write(const Port& content, const Port& target, int targetOccurrence, int& written);

    RuxInputPortConfigurationWidget& m_inputPane;
    RuxOutputPortConfigurationWidget& m_outputPane;
    Port m_previousPort;
    Port m_changedPort;
    Port m_baseline; // the pane's reading of previousPort right after showing it
    int m_previousOccurrence = 0;
    int m_changedOccurrence = 0;
};
