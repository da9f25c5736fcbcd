#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <vector>

#include "mimedatautil.h"
#include "portidentifier.h"
#include "ports.h"
#include "qruvaction.h"
#include "qruvapplicationoperation.h"
#include "userparametermime.h"

// The name of the output port that receives rejected features.
inline const QString REJECTED_PORT_NAME = QStringLiteral("<REJECTED>");

// The port after which a new port of that direction goes, by identity (twins are told apart):
// the primary selected port when it has that direction; else the last port of that
// direction; none when the direction has no port (the new port is then its first).
// `selected` holds the selected ports, primary first.
std::optional<PortOccurrence> insertEndLocation(const QList<PortOccurrence>& selected,
    const std::vector<ui::xform::def::InputPort>& inputPorts,
    const std::vector<ui::xform::def::OutputPort>& outputPorts, bool input);
// insertEndLocation over the editor window's port list and the rows selected there.
std::optional<PortOccurrence> getInsertEndLocation(bool input);

// Every Edit action follows the page the configuration dock shows: the port list (page 1),
// the builder's parameters (page 2), or neither (page 0, the transformer properties). Before
// it does anything, each ends the panes' pending edits (a shortcut moves no focus, so none
// has ended them yet) and does nothing when a pane's input is invalid and the user keeps
// editing.

// Port (tool bar): opens the menu of port kinds at its tool button.
class RUXEditorInsertPortAction : public QRUVAction
{
    Q_OBJECT

public:
    explicit RUXEditorInsertPortAction(QObject* parent = nullptr);

public slots:
    // Off on the start page.
    void updateState() override;
};

// Parameter (tool bar): opens the Add Parameter menu at its tool button.
class RUXEditorAddParameterAction : public QRUVAction
{
    Q_OBJECT

public:
    explicit RUXEditorAddParameterAction(QObject* parent = nullptr);

public slots:
    // Off on the start page.
    void updateState() override;
};

// Edit > Input and Output: adds "NewInput" or "NewOutput" (made unique) as one undo step.
class RUXEditorInsertPortMenuAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    RUXEditorInsertPortMenuAction(bool input, QObject* parent = nullptr);

public slots:
    void onTriggered() override;

private:
    bool m_isInput;
};

// The port menu's <Rejected>: adds an output port for rejected features.
class RUXEditorRejectedPortAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit RUXEditorRejectedPortAction(QObject* parent = nullptr);

public slots:
    // Off on the start page and while the port list has a plain "<REJECTED>" output port.
    void updateState() override;
    void onTriggered() override;
};

// Edit > Delete: the selected ports or parameters.
class RUXEditorDeleteAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit RUXEditorDeleteAction(QObject* parent = nullptr);

public slots:
    void updateState() override;
    void onTriggered() override;
};

// Edit > Up, Down, Top and Bottom: moves the selected ports or parameters.
class RUXEditorMoveAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    RUXEditorMoveAction(QRUVApplicationOperation::MoveType moveType, QObject* parent = nullptr);

public slots:
    void updateState() override;
    void onTriggered() override;

private:
    QRUVApplicationOperation::MoveType m_moveType;
};

// Edit > Copy.
class RUXEditorCopyAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit RUXEditorCopyAction(QObject* parent = nullptr);

public slots:
    void updateState() override;
    void onTriggered() override;
};

// Edit > Cut.
class RUXEditorCutAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit RUXEditorCutAction(QObject* parent = nullptr);

public slots:
    void updateState() override;
    void onTriggered() override;
};

// Edit > Paste: on while the clipboard holds ports (page 1) or parameters (page 2).
class RUXEditorPasteAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit RUXEditorPasteAction(QObject* parent = nullptr);

public slots:
    void updateState() override;
    void onTriggered() override;

private:
    struct ClipboardHolds
    {
        bool ports = false;
        bool parameters = false;
    };
    // What the clipboard holds, read once after each of its changes: the state is asked at
    // every click, and on a real display reading the clipboard is a round trip to the X server.
    const ClipboardHolds& clipboardHolds();
    std::optional<ClipboardHolds> m_clipboardHolds;
};

// Edit > Undo; follows the undo stack.
class RUXEditorUndoAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    // The editor window's undo stack must exist.
    explicit RUXEditorUndoAction(QObject* parent = nullptr);

public slots:
    void updateState() override;
    void onTriggered() override;
};

// Edit > Redo; follows the undo stack.
class RUXEditorRedoAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    // The editor window's undo stack must exist.
    explicit RUXEditorRedoAction(QObject* parent = nullptr);

public slots:
    void updateState() override;
    void onTriggered() override;
};

// Edit > New Version: a new version made from the newest one.
class RUXEditorNewVersionAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit RUXEditorNewVersionAction(QObject* parent = nullptr);

public slots:
    // Off on the start page.
    void updateState() override;
    void onTriggered() override;
};
