#pragma once

#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QString>

#include <list>
#include <memory>
#include <vector>

#include "iruxoperationwidget.h"
#include "portidentifier.h"
#include "transformer.h"

class QMimeData;
class QRUVSelectionFrame;
class QStackedWidget;
class QVBoxLayout;
class RuxPortConfigurationHeader;
class RuxTransformerProperties;

// The port list of the version on show: a header row with the transformer's name, then one
// row per input port and one per output port. It owns those ports while they are edited,
// the panes that edit the selected port and the transformer properties pane; the main window
// shows the panes as pages of its configuration dock.
//
// Rows and ports are paired by the row's banner, which refers to its own port object: two
// ports may carry equal identifiers (a file may hold them, an output may be renamed to
// another's name), and each row still edits, sorts and deletes its own port. Lookups by
// identifier take the first match in row order.
class RuxPortMgrWidget : public QScrollArea, public IRuxOperationWidget
{
    Q_OBJECT

public:
    explicit RuxPortMgrWidget(QWidget* parent = nullptr);
    ~RuxPortMgrWidget() override;

    // The configuration dock's pages: the transformer properties and the port panes.
    RuxTransformerProperties* propertiesPane() const { return m_propertiesPane; }
    QStackedWidget* paneStack() const { return m_paneStack; }

    // Shows the ports of the version numbered `version`; nothing is selected afterwards.
    // An unknown version shows the header row and no ports.
    void setTransformer(const ui::xform::def::Transformer& transformer, int version);
    // Removes every row and port and rebuilds the header row; emits nothing.
    void clearPorts();

    // Takes the port and gives it a row directly below the row of `anchor` when that names a
    // port of the port's direction, else at the top of that direction; the new row becomes
    // the primary selection. The direction is the port's own (`isInput` is only a hint of the
    // callers); a null port is ignored.
    void addPort(std::unique_ptr<ui::xform::def::BasePort> port, const PortIdentifier& anchor,
                 bool isInput);
    // Removes the first row equal to `id` and its own port; the row below (else the row
    // above, possibly the header) becomes the primary selection. An unknown id does nothing.
    void deletePort(const PortIdentifier& id);
    // Moves the row of `id` directly below the row of `after`, or to the top of its direction
    // when `after` names no other row of that direction (empty texts, unknown, the other
    // direction, the moved row itself). Emits the selection signals, never portListChanged.
    void movePort(const PortIdentifier& id, const PortIdentifier& after);
    // Overwrite every stored port of that direction named `name` with the content of `port`.
    void setInputPort(const QString& name, const ui::xform::def::InputPort& port);
    void setOutputPort(const QString& name, const ui::xform::def::OutputPort& port);
    // Renames an input port inside every output port's preserve rules.
    void updatePreservesInputsName(QString oldName, QString newName);

    std::vector<ui::xform::def::InputPort> inputPorts() const;
    std::vector<ui::xform::def::OutputPort> outputPorts() const;
    // The first stored port of that direction equal to `id`, or null.
    const ui::xform::def::InputPort* getInputPort(const PortIdentifier& id) const;
    const ui::xform::def::OutputPort* getOutputPort(const PortIdentifier& id) const;

    QList<PortIdentifier> selectedPorts(bool primaryFirst) const;
    PortIdentifier selectedPort() const;
    bool isInputPort(const PortIdentifier& id) const;
    bool isOutputPort(const PortIdentifier& id) const;

    // The port above the first port named `id.name` in id's direction; empty texts of that
    // direction when it is the first or there is none.
    PortIdentifier getPrevPort(const PortIdentifier& id) const;
    // The port below the first port equal to `id`; the null identifier when it is the last
    // or there is none.
    PortIdentifier getNextPort(const PortIdentifier& id) const;

    bool canMove(bool up);
    bool canCopySelected() const;
    // Each command is one step of the window's undo stack; nothing is pushed when no port is
    // selected or nothing could be copied.
    void deleteSelectedPorts();
    void copySelectedPorts();
    // Deletes the selected ports only after they were copied (all of one direction).
    void cutSelectedPorts();
    void pastePorts();
    // Writes the selected ports into `mimeData` when they are all of one direction.
    bool onRequestMimeDataForSelection(QMimeData& mimeData) const;

    QSet<QString> getPortNames() const;
    QString getUniquePortName(const QString& base) const;
    QList<QString> getInputPortDisplayNames() const;
    QList<QString> getOutputPortDisplayNames() const;

    // Rows: the layout position of the first row equal to `id` (-1: none; never the header),
    // that row, and a row's own position.
    int layoutIndexOf(const PortIdentifier& id) const;
    QRUVSelectionFrame* getFrame(const PortIdentifier& id) const;
    int layoutIndexOf(const QRUVSelectionFrame* frame) const;
    // The selected rows (the header included) in row order; the primary row first on request.
    QList<QRUVSelectionFrame*> selectedFrames(bool primaryFirst) const;
    // The first selected primary row, or null.
    QRUVSelectionFrame* primaryFrame() const;
    // The row at a layout position, or null.
    QRUVSelectionFrame* frameAt(int position) const;
    // Deselects every row but `keep`, in row order.
    void deselectAllBut(const QRUVSelectionFrame* keep);

    void deselectAll();
    void selectHeader();

    void updateParameterNames(const QList<QString>& names);
    void updateInputPortNames();

    int endOperation(bool& invalid) override;
    QString getWarningMessage() const override;

signals:
    void primarySelectionChanged();
    void selectionChanged();
    void portListChanged(const QList<QString>& inputPorts, const QList<QString>& outputPorts);

public slots:
    void onPortNameChanged();
    // A row became selected: as the primary row it deselects the others and shows its pane.
    void onFrameSelected(const QRUVSelectionFrame* frame, bool secondary);

private:
    using PortList = std::vector<std::unique_ptr<ui::xform::def::BasePort>>;

    void createHeader();
    // Gives the port a row at a layout position and makes it the primary row.
    void insertPort(std::unique_ptr<ui::xform::def::BasePort> port, int position);
    void sortFrameAndPortsLists();
    // Makes the row at `position`'s neighbour (below, else above) the primary row.
    void selectNextFrame(int position);
    PortList& portsOf(bool input) { return input ? m_inputs : m_outputs; }
    const PortList& portsOf(bool input) const { return input ? m_inputs : m_outputs; }
    const ui::xform::def::BasePort* findPort(const PortIdentifier& id) const;
    // Copies the selection to the clipboard; false when it is not all of one direction.
    bool copySelection() const;
    void emitPortListChanged();

    QVBoxLayout* m_frameLayout = nullptr;
    QStackedWidget* m_paneStack = nullptr;
    RuxTransformerProperties* m_propertiesPane = nullptr; // the panel's parent owns it
    QPointer<QWidget> m_parentlessPropertiesPane;         // when the panel has no parent
    RuxPortConfigurationHeader* m_headerBanner = nullptr;
    std::list<QRUVSelectionFrame*> m_frames; // every row, the header first, in layout order
    PortList m_inputs;                        // in the order of their rows
    PortList m_outputs;
};
