#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QString>

#include <list>
#include <memory>
#include <optional>
#include <vector>

#include "iruxoperationwidget.h"
#include "portidentifier.h"
#include "qruvdeclinedquestion.h"
#include "transformer.h"

class QMimeData;
class QRUVPortConfigurationOperation;
class QRUVSelectionFrame;
class QStackedWidget;
class QVBoxLayout;
class RuxInputPortConfigurationWidget;
class RuxOutputPortConfigurationWidget;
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
// identifier take the first match in row order; where ports with equal identifiers must be
// told apart, an occurrence counts them in row order (0 the first). The commands name the
// selected rows so (PortOccurrence), and their operations find the rows again by it.
//
// Structural changes of many rows (showing a version, a paste, a deletion and its undo, a
// move) are made in one pass each: the rows are ordered, laid out, chained for Tab and
// announced once, and the selection ends where adding or removing them one by one would
// leave it.
//
// The primary port row shows its pane (page 0 of paneStack for an input port, page 1 for an
// output port). What the user types there is one pending edit (pendingOperation), committed
// as one undo step by endOperation when the edit ends: the window calls it when the focus or
// a press leaves the pane, the undo stack before every undo and redo, and the delete command
// before it deletes. An invalid edit is asked about first.
class RuxPortMgrWidget : public QScrollArea, public IRuxOperationWidget
{
    Q_OBJECT

public:
    explicit RuxPortMgrWidget(QWidget* parent = nullptr);
    ~RuxPortMgrWidget() override;

    // The configuration dock's pages: the transformer properties and the port panes.
    RuxTransformerProperties* propertiesPane() const { return m_propertiesPane; }
    QStackedWidget* paneStack() const { return m_paneStack; }
    RuxInputPortConfigurationWidget* inputPane() const { return m_inputPane; }
    RuxOutputPortConfigurationWidget* outputPane() const { return m_outputPane; }
    // The pending edit of the primary port; null when none is pending.
    QRUVPortConfigurationOperation* pendingOperation() const { return m_pendingOperation.get(); }

    // Shows the ports of the version numbered `version`; nothing is selected afterwards.
    // An unknown version shows the header row and no ports.
    void setTransformer(const ui::xform::def::Transformer& transformer, int version);
    // Removes every row and port and rebuilds the header row; emits nothing. The pending
    // edit, of a port no longer shown, is discarded.
    void clearPorts();

    // Takes the port and gives it a row directly below the row of `anchor` when that names a
    // port of the port's direction, else at the top of that direction; the new row becomes
    // the primary selection. The direction is the port's own (`isInput` is only a hint of the
    // callers); a null port is ignored.
    void addPort(
        std::unique_ptr<ui::xform::def::BasePort> port, const PortIdentifier& anchor, bool isInput);
    // Removes the first row equal to `id` and its own port; the row below (else the row
    // above, possibly the header) becomes the primary selection. An unknown id does nothing.
    // A pending edit of that row is discarded first: it edits a port that goes.
    void deletePort(const PortIdentifier& id);
    // Moves the row of `id` directly below the row of `after`, or to the top of its direction
    // when `after` names no other row of that direction (empty texts, unknown, the other
    // direction, the moved row itself). Emits the selection signals, never portListChanged.
    void movePort(const PortIdentifier& id, const PortIdentifier& after);
    // ---- Many rows at once ----
    struct NewPortRow
    {
        std::unique_ptr<ui::xform::def::BasePort> port;
        int position; // its layout position, counted with the new rows before it
    };
    // Gives each port a new row at its position, in order, and answers the new rows. With
    // `selectLast` the last new row becomes the primary selection, as adding one port makes
    // it; then portListChanged is emitted once.
    QList<QRUVSelectionFrame*> insertPorts(std::vector<NewPortRow> rows, bool selectLast);
    // Removes these port rows and their own ports, in this order: the neighbour the last
    // removal leaves (the row below it, else above it, possibly the header) becomes the
    // primary selection, as removing them one by one would make it; portListChanged is
    // emitted once.
    void removePorts(const QList<QRUVSelectionFrame*>& rows);
    struct RowPlace
    {
        QRUVSelectionFrame* row;
        int position; // its layout position, counted with the rows placed above it
    };
    // Takes the rows out and puts each back at its position, from the topmost position down.
    // Emits the selection signals once, never portListChanged.
    void placeRows(QList<RowPlace> places);

    // Overwrite every stored port of that direction named `name` with the content of `port`.
    void setInputPort(const QString& name, const ui::xform::def::InputPort& port);
    void setOutputPort(const QString& name, const ui::xform::def::OutputPort& port);
    // Overwrite only the `occurrence`-th stored port of that direction equal to `target`, so
    // that a port sharing its name (or its whole identifier) is left alone; its row is
    // relabelled and portListChanged is emitted. Answers the occurrence of the written port
    // among the ports equal to its new identifier; -1, writing nothing, when there is no such
    // port.
    int setInputPort(
        const PortIdentifier& target, int occurrence, const ui::xform::def::InputPort& port);
    int setOutputPort(
        const PortIdentifier& target, int occurrence, const ui::xform::def::OutputPort& port);
    // Renames an input port inside every output port's preserve rules.
    void updatePreservesInputsName(QString oldName, QString newName);

    std::vector<ui::xform::def::InputPort> inputPorts() const;
    std::vector<ui::xform::def::OutputPort> outputPorts() const;
    // The first stored port of that direction equal to `id`, or null.
    const ui::xform::def::InputPort* getInputPort(const PortIdentifier& id) const;
    const ui::xform::def::OutputPort* getOutputPort(const PortIdentifier& id) const;

    QList<PortIdentifier> selectedPorts(bool primaryFirst) const;
    PortIdentifier selectedPort() const;
    // The selected ports in row order (the header skipped), each by identity: what the
    // commands act on.
    QList<PortOccurrence> selectedPortOccurrences() const;
    // The rows of these ports, found in one walk; null for a port there is no row of.
    QList<QRUVSelectionFrame*> framesOf(const QList<PortOccurrence>& ports) const;
    // The identity each of these port rows has now, found in one walk.
    QList<PortOccurrence> occurrencesOf(const QList<QRUVSelectionFrame*>& rows) const;
    // The layout position of a direction's first row (its top, also when it has none).
    int firstRowOf(bool input) const;
    // How many ports of that direction there are.
    int portCount(bool input) const;
    bool isInputPort(const PortIdentifier& id) const;
    bool isOutputPort(const PortIdentifier& id) const;

    // The port above the first port named `id.name` in id's direction; empty texts of that
    // direction when it is the first or there is none.
    PortIdentifier getPrevPort(const PortIdentifier& id) const;
    // The port below the first port equal to `id`; the null identifier when it is the last
    // or there is none.
    PortIdentifier getNextPort(const PortIdentifier& id) const;

    // Whether the selected rows, all of one direction, would move: not when they are one
    // block at the end they would move towards.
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
    // `base`, or else `base` with a number, that `taken` does not hold.
    static QString uniquePortName(const QString& base, const QSet<QString>& taken);
    // The ports' shown names in row order, kept as the ports change.
    const QList<QString>& getInputPortDisplayNames() const { return m_shownNames[0]; }
    const QList<QString>& getOutputPortDisplayNames() const { return m_shownNames[1]; }

    // Rows: the layout position of the first row equal to `id` (-1: none; never the header),
    // that row, and a row's own position (as of the last change of the rows).
    int layoutIndexOf(const PortIdentifier& id) const;
    QRUVSelectionFrame* getFrame(const PortIdentifier& id) const;
    // The `occurrence`-th row (0 the first) whose port equals `id`, or null.
    QRUVSelectionFrame* getFrame(const PortIdentifier& id, int occurrence) const;
    // How many rows above `frame` hold a port equal to its own; -1 for the header or null.
    int occurrenceOf(const QRUVSelectionFrame* frame) const;
    int layoutIndexOf(const QRUVSelectionFrame* frame) const;
    // The selected rows (the header included) in row order; the primary row first on request.
    QList<QRUVSelectionFrame*> selectedFrames(bool primaryFirst) const;
    // How many rows are selected, the header included.
    qsizetype selectedRowCount() const { return m_selectedRows; }
    // Kept by the rows: one of them became selected or not (or went while selected).
    void rowSelectionChanged(const QRUVSelectionFrame& row, bool selected);
    // The first selected primary row, or null.
    QRUVSelectionFrame* primaryFrame() const;
    // Whether some of `row` lies within the list's view (scrolled into it, whatever covers it);
    // true for a widget outside the list.
    bool isInView(const QWidget& row) const;
    // The row at a layout position, or null.
    QRUVSelectionFrame* frameAt(int position) const;
    // Deselects every row but `keep`, in row order; selectionChanged comes once, after them.
    void deselectAllBut(const QRUVSelectionFrame* keep);
    // Emits selectionChanged for a row deselected, once the rows deselected with it are.
    void announceSelectionChange();

    void deselectAll();
    void selectHeader();

    // The user parameter names and the input port names the output pane offers. The input
    // names reach the output pane while it is the pane on show, otherwise when it next loads
    // an output port: once for all the changes in between. The parameter names reach it while
    // it is visible, otherwise when it next shows or loads an output port.
    void updateParameterNames(const QList<QString>& names);
    void updateInputPortNames();

    // Starts the pending edit of a port row (nothing for the header row or null) from what
    // its pane shows now; the edit it replaces is destroyed.
    void startPortConfigOperation(const QRUVSelectionFrame* frame);
    // Makes a port current after an undo or redo step of its configuration: when its row is
    // primary the pane shows the port again and the pending edit starts from it; otherwise
    // the row becomes the primary selection.
    void setFrameToCurrent(const PortIdentifier& id);
    void setFrameToCurrent(const PortIdentifier& id, int occurrence);
    // Raises the configuration dock and shows the port panes.
    void showPortConfigurationWidget();
    // Asks whether to revert the invalid fields; true for Yes.
    bool showInvalidFieldError(const QString& warnings);

    // 0: the pending edit was handed to the undo stack; 1: nothing to commit; 2: the input is
    // invalid and the user keeps editing. A pick in a popup of the pane (a cell's choice
    // list) continues the edit: 1.
    int endOperation(bool& invalid) override;
    // The shown pane's warnings while the pending edit holds a change or the pane shows a
    // text it cannot store, else empty.
    QString getWarningMessage() const override;
    bool holdsPendingChange() const override;

signals:
    void primarySelectionChanged();
    void selectionChanged();
    void portListChanged(const QList<QString>& inputPorts, const QList<QString>& outputPorts);

public slots:
    // The primary row follows the pane's naming while the user types.
    void onPortNameChanged();
    // A row became selected: as the primary row it deselects the others and shows its pane.
    void onFrameSelected(const QRUVSelectionFrame* frame, bool secondary);

private:
    using PortList = std::vector<std::unique_ptr<ui::xform::def::BasePort>>;

    void createHeader();
    // Orders the row and port lists, the rows' positions and the shown names as the rows stand
    // in the layout.
    void sortFrameAndPortsLists();
    // Puts these rows into the Tab chain where they stand, each block of them after the row
    // above it. Qt walks back from the row it places over the widgets that take no focus
    // (the banners of rows placed before): placing each block's rows from its last to its
    // first keeps that walk short.
    void chainForTab(const QList<QRUVSelectionFrame*>& rows);
    // The shown name of a stored port changed: it is kept, in the lists too.
    void setShownName(const ui::xform::def::BasePort& port, const QString& shown);
    PortList& portsOf(bool input) { return input ? m_inputs : m_outputs; }
    const PortList& portsOf(bool input) const { return input ? m_inputs : m_outputs; }
    const ui::xform::def::BasePort* findPort(const PortIdentifier& id) const;
    // Copies the selection to the clipboard; false when it is not all of one direction.
    bool copySelection() const;
    void emitPortListChanged();
    // Shows the row's port in the pane of its direction.
    void loadPane(const QRUVSelectionFrame& frame);
    // The user chose to go on with invalid input: not asked again for the same press, and
    // back in the pane's name field.
    void keepEditing();
    // Destroys the pending edit; its row shows its port's name again.
    void discardPendingOperation();
    // The stored port a row shows, writable.
    ui::xform::def::BasePort* ownPort(const QRUVSelectionFrame& frame);
    // Hands the input port names to the output pane when they changed since it last had them.
    void handOverInputPortNames();
    // The same for the parameter names.
    void handOverParameterNames();
    template <typename Port>
    int overwritePort(const PortIdentifier& target, int occurrence, const Port& port);

    QVBoxLayout* m_frameLayout = nullptr;
    RuxInputPortConfigurationWidget* m_inputPane = nullptr;
    RuxOutputPortConfigurationWidget* m_outputPane = nullptr;
    QStackedWidget* m_paneStack = nullptr;
    bool m_inputNamesPending = false; // the output pane's input names may be out of date
    std::optional<QList<QString>> m_handedInputNames; // what the output pane was given last
    QList<QString> m_parameterNames; // the latest, for the output pane
    bool m_parameterNamesPending = false; // the output pane's parameter names are out of date
    RuxTransformerProperties* m_propertiesPane = nullptr; // the panel's parent owns it
    QPointer<QWidget> m_parentlessPropertiesPane; // when the panel has no parent
    RuxPortConfigurationHeader* m_headerBanner = nullptr;
    std::unique_ptr<QRUVPortConfigurationOperation> m_pendingOperation;
    const QRUVSelectionFrame* m_pendingFrame = nullptr; // the row the pending edit is of
    // The pending edit whose question the user has just declined (until events are processed).
    QRUVDeclinedQuestion m_declinedQuestion{*this};
    std::list<QRUVSelectionFrame*> m_frames; // every row, the header first, in layout order
    PortList m_inputs; // in the order of their rows
    PortList m_outputs;
    // The selected rows, counted as they change (the commands' states ask at every click).
    qsizetype m_selectedRows = 0; // the header included
    qsizetype m_selectedInputRows = 0;
    qsizetype m_selectedOutputRows = 0;
    // The layout positions of the first and the last selected row of one direction; unknown
    // once one of them is deselected, until they are looked up again.
    struct SelectedBounds
    {
        int first = -1;
        int last = -1;
        bool known = true;
    };
    SelectedBounds m_selectedBounds[2]; // inputs, outputs
    int m_selectionChangeHolds = 0; // deselections in progress whose rows announce at the end
    bool m_selectionChangeHeld = false; // a row was deselected meanwhile
    QHash<const QRUVSelectionFrame*, int> m_rowPositions; // as of the last ordering
    // Each stored port's shown name, and those names in row order (inputs, outputs): a step
    // that renames one port changes one entry.
    QHash<const ui::xform::def::BasePort*, QString> m_shownNameOf;
    QList<QString> m_shownNames[2];
    SelectedBounds& selectedBounds(bool input) { return m_selectedBounds[input ? 0 : 1]; }
    // The bounds of that direction's selection, looked up when unknown.
    const SelectedBounds& knownSelectedBounds(bool input);
};
