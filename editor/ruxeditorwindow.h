#pragma once

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

#include "definitionworker.h"
#include "iruxeditorwindow.h"
#include "transformer.h"

class IRuxOperationWidget;
class QAction;
class QDockWidget;
class QDragEnterEvent;
class QDropEvent;
class QMenu;
class QMouseEvent;
class QMimeData;
class QRUVApplicationOperationStack;
class QRUVGuiBuilderController;
class QRUVRecentFileManager;
class QRUVStartPage;
class QRUVToolBar;
class QSplitter;
class QStackedWidget;
class RecentFileAction;
class RuxEditorFileSaveAction;
class RuxEditorVersionSelector;
class RuxExecutionParameters;
class RuxGuiBuilderCallback;
class RuxGuiBuilderContext;
class RuxPortMgrWidget;
class RuxUpgradePropertiesWidget;
class RuxVersionInfoWidget;

// The editor's one main window. It owns the undo stack, the parameter-form builder, the port
// list and the definition panes, builds the menus, the tool bar, the four docks and the start
// page, and switches between the start page and the main page (the port list beside the
// builder's preview). It commits the panes' pending edits when the user moves elsewhere
// (an application-wide filter of presses and focus changes) and keeps its layout and the
// recent files between runs.
class RuxEditorWindow : public QMainWindow, public IRuxEditorWindow
{
    Q_OBJECT

public:
    RuxEditorWindow();
    ~RuxEditorWindow() override;

    // The one window of the process; null before it is built and once it is being destroyed.
    static RuxEditorWindow* instance();

    QRUVApplicationOperationStack* operationStack() const override { return m_operationStack; }
    RuxPortMgrWidget* portManager() const override { return m_portManager; }
    QRUVGuiBuilderController* builderController() const override { return m_builderController.get(); }
    ui::xform::def::Transformer currentTransformer() const override;
    int getActiveConfigurationPane() const override;

    void raiseConfigDockWidget() override;
    void raiseExecutionParameterDockWidget() override;
    void raiseUpgradePropertiesDockWidget() override;
    void raiseVersionInfoDockWidget() override;
    void focusXformerConfigurationWidget() override;

    // Pages.
    bool isStartpageActive() const;
    void showStartPage();
    void showMainPage();

    // Docks. hideDockWidgets hides the visible docks (floating ones only with `all`) and, with
    // `remember`, keeps the layout from before for the next showMainPage.
    void hideDockWidgets(bool all, bool remember);
    // Shows and raises the dock of that object name; nothing when none has it.
    void raiseDockWidget(const QString& objectName);
    QDockWidget* getDockWidget(const QString& objectName) const;

    // The pane gate: shows the panes' unresolved errors in one warning. True when there are
    // none (the caller goes on).
    bool showAllOperationWidgetError();
    // Ends the pending edit of every pane, shown or not; false when a pane's input is invalid
    // and the user keeps editing (the caller stops).
    bool commitPendingOperations();
    // Whether a pane, shown or not, holds a changed edit that is not on the undo stack yet.
    bool holdsPendingChange() const;
    // Ends the pending edits of the visible panes that `widget` is not inside; true when a
    // pane's input is invalid and the user keeps editing (the event must be swallowed).
    bool dockWidgetFilter(QWidget* widget, bool& interrupted);

    // Window state and recent files.
    void restoreWindowState();
    void updateRecentFileList();
    void openRecentFile(int index);
    QSize sizeHint() const override;

    // The layout and geometry the window takes when nothing is stored.
    static QByteArray builtInWindowGeometry();
    static QByteArray builtInWindowLayout();

    // ---- the document ----
    // Reads the file and shows its definition: a .ruxj file, a legacy .rux file after a
    // warning, a workflow file handed to Flowloom. A file that cannot be read is reported and
    // changes nothing.
    void openTransformer(const QString& path);
    // The whole content of the file; empty (and reported) when nothing could be read.
    QByteArray loadJson(const QString& path);
    // The definition shown from now on; `readApart` when the definition worker read it. The
    // one it replaces is freed by the worker when the worker read it too.
    void replaceDefinition(ui::xform::def::Transformer next, bool readApart);
    void showFileOpenError(const QString& message);
    // Opens the file the command line names (its first argument not starting with "-").
    void loadFileFromCmdLine(int argc, char** argv);
    // Writes the definition to its file; a document without a JSON file goes to saveAs().
    void save();
    // Asks for a .ruxj file and writes the definition there.
    void saveAs();
    // Replaces the file's content by `data`, all or nothing; false (and reported) on failure,
    // the file as it was.
    bool saveJson(const QByteArray& data, const QString& path);
    // True while the definition has no JSON file: new, or read from a legacy file.
    bool isUnsaved() const;
    // True when the undo stack holds a step to undo.
    bool hasUserMadeChanges() const;
    // The unsaved-changes question, `prefix` its first sentence: 0 the caller stops, 1 it goes
    // on (nothing to save, or saved), 2 it goes on and drops the changes.
    int showUnsavedChangesDialog(const QString& prefix);
    // Shows a new transformer of that information, built from the template.
    void createNewTransformer(const ui::xform::def::TransformerInfo& info);
    // Asks for the change log of a new version made from the newest one, and shows it.
    void newVersion();

    QString filePath() const { return m_filePath; }
    // The definition as last opened, created or saved; the panes hold the version on show.
    const ui::xform::def::Transformer& transformer() const { return m_transformer; }
    int currentVersion() const { return m_currentVersion; }
    RuxEditorFileSaveAction* saveAction() const { return m_saveAction; }
    RuxEditorVersionSelector* versionSelector() const { return m_versionSelector; }
    // The file a drag brings: exactly one local file ending in .rux or .ruxj; empty otherwise.
    static QString draggedDefinitionPath(const QMimeData* data);

    // The actions updateActionStates() refreshes, in order.
    const QList<QAction*>& updatableActions() const { return m_updatableActions; }
    void addUpdatableAction(QAction* action);

public slots:
    void onParameterChanged();
    // Opens a recent file, or offers to take a missing one off the list.
    void startFile(const QString& path);
    void cleanup();
    void updateActionStates();
    void updatePortConfigDock();
    // Shows version `version` in every pane; with `promptSave` the unsaved-changes question
    // comes first.
    void onVersionSelected(int version, bool promptSave);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // A dock's pane that keeps a pending edit, and the area whose events belong to it.
    struct DockOperationPane
    {
        QDockWidget* dock = nullptr;
        IRuxOperationWidget* pane = nullptr;
        QWidget* inside = nullptr;
    };

    void createMenusToolbarsAndShortcuts();
    QMenu* createMenu(const QString& title, const QString& objectName);
    void createDockWidgets();
    void addDock(QDockWidget* dock, const QString& objectName, QWidget* content, Qt::DockWidgetArea area);
    void createStartPage();
    void setupRecentFileManager();
    RecentFileAction* createNewRecentFileAction(unsigned int number);
    void setFormattedWindowTitle();

    // The definition in a .ruxj file's bytes; errors are appended.
    ui::xform::def::Transformer readDefinition(const QByteArray& json, QList<QString>& errors) const;
    // The .ruxj bytes of a definition; errors are appended when it cannot be written.
    QByteArray writeDefinition(const ui::xform::def::Transformer& transformer, QList<QString>& errors) const;
    // The file Save As writes, asked for in the file dialog starting at `proposed` (a legacy
    // name proposed as its .ruxj name): never a legacy name (the dialog comes again), and
    // ending in .ruxj where the name chosen has no extension. Empty when the user cancels.
    QString chooseFileToSaveAs(QString proposed);
    // Writes the definition assembled from the panes to `path`; false (and reported) on failure.
    bool writeTransformerFile(const QString& path, ui::xform::def::Transformer& written);
    // Takes what the panes and the builder hold but have not yet made an undo step; false when
    // a pane's input is invalid and the user keeps editing.
    bool commitAllEdits();
    // After a save to `path`: the written definition is the stored one, the document saved.
    void keepSavedDocument(const QString& path, const ui::xform::def::Transformer& written);

    // Keeps Save's state in step with what the user types into a pane: before a shortcut is
    // looked up (the key may be Save's), and once an input event has reached its widget.
    void followInput(const QEvent& event);
    // A press that no widget takes goes on to the parents of the widget pressed, each seen by
    // the filter again; it belongs where the user pressed (a right click in a pane's text is
    // not a press on its dock). True for such a press at the parent of the previous receiver.
    struct SeenPress
    {
        QPointer<QWidget> receiver;
        quint64 timestamp = 0;
        QPointF globalPosition;
        Qt::MouseButton button = Qt::NoButton;
    };
    bool isPropagatedPress(QWidget* widget, const QMouseEvent& press);
    SeenPress m_lastPress;

    DockOperationPane operationPaneOf(QDockWidget* dock) const;
    // Calls `visit` for the operation pane of each dock, in dock order, until it answers false;
    // false when it did.
    bool forEachOperationPane(const std::function<bool(const DockOperationPane&)>& visit) const;

    QRUVApplicationOperationStack* m_operationStack = nullptr;
    QStackedWidget* m_centralStack = nullptr;
    QRUVToolBar* m_toolBar = nullptr;
    QByteArray m_rememberedLayout;
    QMenu* m_fileMenu = nullptr;
    QMenu* m_editMenu = nullptr;
    QMenu* m_viewMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QAction* m_newAction = nullptr;
    QAction* m_recentFileAnchor = nullptr;
    QAction* m_openAction = nullptr;
    RuxEditorFileSaveAction* m_saveAction = nullptr;
    QList<QAction*> m_updatableActions;
    QMenu* m_addParameterMenu = nullptr;
    RuxEditorVersionSelector* m_versionSelector = nullptr;
    QRUVStartPage* m_startPage = nullptr;
    QRUVRecentFileManager* m_recentFileManager = nullptr;
    QString m_filePath;
    ui::xform::def::Transformer m_transformer;
    // Reads the definition files opened and frees the definitions they replace.
    DefinitionWorker m_definitionWorker;
    // Whether m_transformer was read by m_definitionWorker (its memory lies there).
    bool m_transformerReadApart = false;
    int m_currentVersion = -1;
    QSplitter* m_splitter = nullptr;
    RuxPortMgrWidget* m_portManager = nullptr;
    QStackedWidget* m_configurationStack = nullptr;
    RuxExecutionParameters* m_executionPane = nullptr;
    RuxUpgradePropertiesWidget* m_upgradePane = nullptr;
    RuxVersionInfoWidget* m_versionInfoPane = nullptr;
    std::unique_ptr<QRUVGuiBuilderController> m_builderController;
    std::unique_ptr<RuxGuiBuilderCallback> m_builderCallback;
    std::unique_ptr<RuxGuiBuilderContext> m_builderContext;
    QList<RecentFileAction*> m_recentFileActions;
    QList<QDockWidget*> m_docks;
    bool m_showingErrors = false;
    // The stored definition (information and versions) is what the file holds: after opening
    // and saving, not after a new version or a new transformer.
    bool m_storedIsWritten = true;
    bool m_saveStateRefreshQueued = false;
};
