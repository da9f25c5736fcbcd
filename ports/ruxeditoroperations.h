#pragma once

#include <QList>
#include <QString>

#include <variant>
#include <vector>

#include "portidentifier.h"
#include "ports.h"
#include "qruvapplicationoperation.h"

// The undoable changes of the port list. None keeps a pointer to the port list: every step
// reaches it through the editor window at the time it runs and names ports by identifier.

// Adds one new port, named once, when the operation is built, with a name no port carries.
class QRUVPortAddOperation : public QRUVApplicationOperation
{
public:
    QRUVPortAddOperation(const QString& name, const PortIdentifier& anchor, bool isInput,
                         const std::vector<ui::xform::def::OutputPort::Attribute>& attributes);
    ~QRUVPortAddOperation() override = default;

    void doOperation() override;
    void undoOperation() override;

private:
    PortIdentifier m_anchor;
    bool m_isInput;
    QString m_name;
    std::vector<ui::xform::def::OutputPort::Attribute> m_attributes; // for an output port
};

// Deletes the given ports; undo puts each back below the port that was above it.
class QRUVPortDeleteOperation : public QRUVApplicationOperation
{
public:
    struct DeletePortData
    {
        PortIdentifier id;
        PortIdentifier previous; // the port above it when built; empty texts when it was first
        std::variant<ui::xform::def::InputPort, ui::xform::def::OutputPort> port;
    };

    // Identifiers that name no port are skipped.
    explicit QRUVPortDeleteOperation(const QList<PortIdentifier>& ids);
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
    QRUVPortPasteOperation(const std::vector<ui::xform::def::InputPort>& ports,
                           const PortIdentifier& anchor);
    QRUVPortPasteOperation(const std::vector<ui::xform::def::OutputPort>& ports,
                           const PortIdentifier& anchor);
    ~QRUVPortPasteOperation() override = default;

    void doOperation() override;
    void undoOperation() override;

private:
    template <typename Port>
    void paste(std::vector<Port>& ports);

    std::vector<ui::xform::def::InputPort> m_inputs;
    std::vector<ui::xform::def::OutputPort> m_outputs;
    PortIdentifier m_anchor;
    bool m_isInput;
    bool m_named = false; // the stored ports carry the names of the first do step
};

// Moves ports of one direction one place up or down, or to the top or bottom of their
// direction, as one block in their old order. Any other move kind does nothing.
class QRUVPortMoveOperation : public QRUVApplicationOperation
{
public:
    struct MoveData
    {
        PortIdentifier id;
        PortIdentifier previous; // the port above it when built; empty texts when it was first
    };

    // `ids` top to bottom, all of one direction.
    QRUVPortMoveOperation(const QList<PortIdentifier>& ids, QRUVApplicationOperation::MoveType type);
    ~QRUVPortMoveOperation() override = default;

    void doOperation() override;
    void undoOperation() override;

private:
    // The earlier entries, from the one before the last to the first, each directly above the
    // entry handled before it.
    void closeUpAbove();

    QList<MoveData> m_moves;
    QRUVApplicationOperation::MoveType m_moveType;
};
