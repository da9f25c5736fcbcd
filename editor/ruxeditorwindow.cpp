/*
 * Runs the editor's main window: it builds the panes, menus, docks and start page, and moves one
 * transformer definition between file, memory and panes. Opening reads a file into m_transformer,
 * and onVersionSelected spreads one version of it over the panes; saving goes the other way, as
 * currentTransformer gathers the panes into a copy that is written and then stored. An
 * application-wide event filter makes a pane finish its edit before input goes elsewhere. Filling
 * the panes and clearing the operation stack count as changes, so the save status is set after
 * them.
 */
#include "ruxeditorwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDataStream>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "editorconstants.h"
#include "iruwcomponentreader.h"
#include "iruxoperationwidget.h"
#include "qruvapplicationicon.h"
#include "qruvapplicationoperationstack.h"
#include "qruvcodeeditor.h"
#include "qruvcommonactions.h"
#include "qruvdialog.h"
#include "qruvguibuildercontroller.h"
#include "qruvmessagebox.h"
#include "qruvrecentfileaction.h"
#include "qruvrecentfilemanager.h"
#include "qruvresourcemanager.h"
#include "qruvruncommand.h"
#include "qruvselectfile.h"
#include "qruvstartpage.h"
#include "qruvtoolbar.h"
#include "qruvwidgetutil.h"
#include "ruvbuildnumber.h"
#include "ruvfilefilter.h"
#include "ruvsavefile.h"
#include "ruvsettingsmanager.h"
#include "ruxeditorfilemenuactions.h"
#include "ruxeditorversionselector.h"
#include "ruxeditoreditmenuactions.h"
#include "ruxeditorhelpmenuactions.h"
#include "ruxeditortoolsmenuactions.h"
#include "ruxeditorviewmenuactions.h"
#include "ruxtransformertemplate.h"
#include "ruxexecutionparameterswidget.h"
#include "ruxguibuildercontext.h"
#include "ruxportmgrwidget.h"
#include "ruxtransformerproperties.h"
#include "ruxupgradepropertieswidget.h"
#include "ruxversioninfowidget.h"
#include "xformdef.h"

namespace {

// Names the settings store for the window state and for the recent files alike; changing it would
// lose sight of both.
const QString kSettingsName = QStringLiteral("RUV Velmora");
const QString kWindowStatesGroup = QStringLiteral("Window States/2017");
const QString kMainWindowPositionKey = QStringLiteral("Main Window Position");
const QString kMainWindowLayoutKey = QStringLiteral("Main Window Layout");
const QString kMainWindowSavedBuildKey = QStringLiteral("Main Window Saved Build");

// Normal geometry 1389 x 1024 at (335, 166), frame top at 136, neither maximised nor full
// screen, on screen 0 of width 2194 (the window geometry format 3.0).
constexpr char kMainWindowGeometry[] =
    "01d9d0cb000300000000014f00000088000006bb000004a50000014f000000a6000006bb000004a5000000"
    "000000000008920000014f000000a6000006bb000004a5";

// Main-window state, version 0: on the right (638 x 948) one tab group of Configuration
// (current, shown), VersionInfo (shown) and UpgradeProperties (hidden); at the bottom
// (1387 x 397) ExecutionParameters (hidden); the central area 747 x 948; the top-left corner
// to the left area, the top-right one to the right area, both bottom corners to the bottom
// area; one tool bar line at the top with RuxEditorToolbar, shown, horizontal.
constexpr char kMainWindowLayout[] =
    "000000ff00000000fd00000002000000010000027e000003b4fc0200000001fc00000000000003b4000000"
    "0000000000fa000000000200000003fb0000001a0043006f006e0066006900670075007200610074006900"
    "6f006e0100000000ffffffff0000000000000000fb0000001600560065007200730069006f006e0049006e"
    "0066006f0100000000ffffffff0000000000000000fb000000220055007000670072006100640065005000"
    "72006f00700065007200740069006500730000000000ffffffff0000000000000000000000030000056b00"
    "00018dfc0100000001fb000000260045007800650063007500740069006f006e0050006100720061006d00"
    "65007400650072007300000000000000056b0000000000000000000002eb000003b4000000010000000200"
    "00000800000008fc000000010000000200000001000000200052007500780045006400690074006f007200"
    "54006f006f006c0062006100720100000000ffffffff0000000000000000";

// An upper bound for each side separately, applied in sizeHint: with 1280 x 1000 available the
// result is 1280 x 890.
const QSize kLargestPreferredSize(1350, 890);

// A name ending in .ruxj does not end in .rux, so a test for the legacy suffix never catches a
// JSON file.
const QString kLegacyFileSuffix = QStringLiteral(".rux");
const QString kJsonFileSuffix = QStringLiteral(".ruxj");

// The names velmora opens: a .ruxj file or a legacy .rux file (the case counts).
bool isDefinitionFileName(const QString& path)
{
    return path.endsWith(kLegacyFileSuffix) || path.endsWith(kJsonFileSuffix);
}

// Outside messages, one per line, for an HTML text.
QString escapedLines(const QList<QString>& lines)
{
    QList<QString> escaped;
    for (const QString& line : lines)
        escaped.append(QRUVMessageBox::htmlEscaped(line));
    return escaped.join(QStringLiteral("<br>"));
}

// The context of one legacy read: it names the file being read.
class OldRuxContext : public ui::param::def::IUIContext
{
public:
    explicit OldRuxContext(const QString& path) : m_path(path) {}
    ~OldRuxContext() override = default;

    QString filename() const override { return m_path; }

private:
    QString m_path;
};

// Whether a splitter state (QSplitter::saveState) gives each of `panes` panes a size. A
// splitter that was never laid out stores -1 for each.
bool splitterStateHasSizes(const QByteArray& state, int panes)
{
    // Reads the head of the format that QSplitter writes: marker, version, then the list of sizes.
    // Empty or cut-off data leaves the stream in an error state and is refused below.
    QDataStream stream(state);
    qint32 marker = 0;
    qint32 version = 0;
    QList<int> sizes;
    stream >> marker >> version >> sizes;
    if (stream.status() != QDataStream::Ok || marker != 0xff || sizes.size() != panes)
        return false;
    // A zero is refused as well as -1: for two panes, 300 and 600 pass, while 0 and 900 do not.
    // Restoring such a state would bring back a pane without width.
    return std::all_of(sizes.cbegin(), sizes.cend(), [](int size) { return size > 0; });
}

std::unique_ptr<QSettings> applicationSettings(QObject* parent)
{
    // The unique_ptr ends the settings object at the close of the caller's scope. A parent does no
    // harm here, since a QObject that is deleted first leaves its parent's list of children.
    return std::unique_ptr<QSettings>(
        ui::core::SettingsManager::instance()->getApplicationSettings(kSettingsName, parent));
}

} // namespace

// The order of the steps matters throughout. The operation stack and the recent-file manager come
// first because the Save action and the start page use them; the panes come before the docks that
// hold them, and the menus before the docks because each dock adds its toggle to the View menu.
RuxEditorWindow::RuxEditorWindow()
{
    // Set before anything else, since the window title and the support entry of the Help menu read
    // the application name back.
    QCoreApplication::setApplicationName(tr("RUV Velmora"));
    setWindowTitle(QCoreApplication::applicationName());
    initApplicationIcon(this, QStringLiteral("ruvvelmora"));

    // Panes and operations reach the window through the instance while it is being built.
    setInstance(this);

    m_operationStack = new QRUVApplicationOperationStack(this);
    setupRecentFileManager();

    m_builderContext = std::make_unique<RuxGuiBuilderContext>();
    m_builderCallback = std::make_unique<RuxGuiBuilderCallback>();
    // The controller receives the context and the callback by reference, so both are made before
    // it. The context in turn gets the form from the controller, which is why that is passed on in
    // a separate step.
    m_builderController =
        std::make_unique<QRUVGuiBuilderController>(*m_builderContext, *m_builderCallback, *this);
    m_builderContext->setForm(m_builderController->formDefinition());

    // -1 stands for no version on show; showUnsavedChangesDialog then has nothing to ask about.
    m_currentVersion = -1;

    m_splitter = new QSplitter(this);
    m_splitter->setObjectName(QStringLiteral("mainSplitter"));
    // The user cannot drag a pane down to nothing, so splits that are stored on closing keep a
    // positive size for both panes.
    m_splitter->setChildrenCollapsible(false);

    m_portManager = new RuxPortMgrWidget(this);
    m_executionPane = new RuxExecutionParameters(this);
    m_upgradePane = new RuxUpgradePropertiesWidget(this);
    m_versionInfoPane = new RuxVersionInfoWidget(this);

    m_splitter->addWidget(m_portManager);
    m_splitter->addWidget(m_builderController->previewPane());
    // Of additional width the preview gets two parts for each part that goes to the ports.
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 2);

    m_centralStack = new QStackedWidget(this);
    m_centralStack->setObjectName(QStringLiteral("centralStack"));
    m_centralStack->addWidget(m_splitter);
    setCentralWidget(m_centralStack);

    createMenusToolbarsAndShortcuts();
    createDockWidgets();

    // The side areas reach up into the top corners, while the bottom area takes both lower corners
    // and so runs along the full width of the window. The built-in layout is stored with the same
    // division.
    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);

    m_viewMenu->addSeparator();
    auto* resetAction = new RuxEditorResetWindowAction(this);
    m_viewMenu->addAction(resetAction);
    addUpdatableAction(resetAction);

    createStartPage();

    // Runs while the splitter is still the current page, so the docks get their places as on the
    // main page. showStartPage then remembers that layout and hides them; the other way round,
    // there would be no visible docks to remember.
    restoreWindowState();
    showStartPage();
    updateRecentFileList();

    // These connections come after the first filling of the window. From here on a new selection
    // or new clipboard content refreshes the actions that depend on it.
    connect(m_builderController.get(), &QRUVGuiBuilderController::primarySelectionChanged, this,
            &RuxEditorWindow::updateActionStates);
    connect(m_portManager, &RuxPortMgrWidget::selectionChanged, this,
            &RuxEditorWindow::updateActionStates);
    connect(m_portManager, &RuxPortMgrWidget::primarySelectionChanged, this,
            &RuxEditorWindow::updatePortConfigDock);
    connect(m_portManager, &RuxPortMgrWidget::portListChanged, m_upgradePane,
            &RuxUpgradePropertiesWidget::onPortListChanged);
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &RuxEditorWindow::updateActionStates);

    // Installed last, because from now on the filter sees the events of the whole application and
    // touches the panes, the controller and the Save action, which must all exist by then.
    qApp->installEventFilter(this);
    setAcceptDrops(true);
}

RuxEditorWindow::~RuxEditorWindow()
{
    // Nothing of the window may answer events while its members go.
    qApp->removeEventFilter(this);
    // Cleared so that actions and panes which ask for the window from here on get null instead of
    // an object that is being taken apart.
    setInstance(nullptr);
}

RuxEditorWindow* RuxEditorWindow::instance()
{
    // Null when there is no instance, and also when the registered one is of another class;
    // callers test the result.
    return dynamic_cast<RuxEditorWindow*>(IRuxEditorWindow::instance());
}

// ---- menus, tool bar, docks and start page ------------------------------------------------

QMenu* RuxEditorWindow::createMenu(const QString& title, const QString& objectName)
{
    auto* menu = new QMenu(title, this);
    menu->setObjectName(objectName);
    // Neighbouring separators show as one, and those at the ends disappear. The code below can
    // therefore close every group with a separator without looking at what follows.
    menu->setSeparatorsCollapsible(true);
    return menu;
}

void RuxEditorWindow::createMenusToolbarsAndShortcuts()
{
    m_fileMenu = createMenu(tr("&File"), QStringLiteral("menuFile"));
    m_editMenu = createMenu(tr("&Edit"), QStringLiteral("menuEdit"));
    m_viewMenu = createMenu(tr("&View"), QStringLiteral("menuView"));
    QMenu* toolsMenu = createMenu(tr("&Tools"), QStringLiteral("menuTools"));
    m_helpMenu = createMenu(tr("&Help"), QStringLiteral("menuHelp"));

    m_newAction = new RuxEditorFileNewAction(this);
    m_openAction = new RuxEditorFileOpenAction(this);
    m_saveAction = new RuxEditorFileSaveAction(this);
    auto* exitAction = new QRUVExitAction(this);
    // Exit goes through close(), so closeEvent can still ask its questions and refuse.
    connect(exitAction, &QAction::triggered, this, &RuxEditorWindow::cleanup);

    addUpdatableAction(m_saveAction);
    auto* saveAsAction = new RuxEditorFileSaveAsAction(this);
    addUpdatableAction(saveAsAction);

    m_addParameterMenu = new QMenu(tr("&Add Parameter"), this);
    m_addParameterMenu->setObjectName(QStringLiteral("addParameterMenu"));
    m_addParameterMenu->setIcon(
        QRUVResourceManager::getResourceIcon(QStringLiteral(":/images/rux_add_parameter.png")));
    // The entries are made anew each time the menu is about to open, both from the Edit menu and
    // from the tool bar button, as the two share this one menu.
    connect(m_addParameterMenu, &QMenu::aboutToShow, this,
            [this] { m_builderController->populateAddMenu(m_addParameterMenu); });

    // Refreshed in the order they are made, after Save and Save As.
    const auto updatable = [this](auto* action) {
        // Returns the action with its own type, so that the result can still be connected to slots
        // of its class, as is done for Delete below.
        addUpdatableAction(action);
        return action;
    };
    auto* homeAction = updatable(new RuxEditorStartpageAction(this));
    auto* undoAction = updatable(new RUXEditorUndoAction(this));
    auto* redoAction = updatable(new RUXEditorRedoAction(this));
    auto* deleteAction = updatable(new RUXEditorDeleteAction(this));
    // Delete follows every change of the builder's selection. The general refresh hears only of a
    // new primary selection, which need not change when further items are added to the selection.
    connect(m_builderController.get(), &QRUVGuiBuilderController::selectionChanged, deleteAction,
            &RUXEditorDeleteAction::updateState);
    // Home comes first in View, before the dock toggles take their mnemonics.
    m_viewMenu->addAction(homeAction);

    m_toolBar = new QRUVToolBar(tr("RUV Velmora Toolbar"), this);
    // The saved window state finds tool bars and docks by their object names; under another name
    // the stored place of the tool bar would no longer apply.
    m_toolBar->setObjectName(kRuxEditorToolbar);
    addToolBar(m_toolBar);
    m_toolBar->addAction(m_newAction);
    m_toolBar->addAction(m_openAction);
    m_toolBar->addAction(m_saveAction);
    m_toolBar->addSeparator();

    // The file entries: New and Open, then Save and Save As, then the recent files, which
    // go just before the separator above Exit.
    m_fileMenu->addAction(m_newAction);
    m_fileMenu->addAction(m_openAction);
    m_fileMenu->addSeparator();
    m_fileMenu->addAction(m_saveAction);
    m_fileMenu->addAction(saveAsAction);
    m_fileMenu->addSeparator();
    // The recent files are inserted before this separator. While there are none it stands next to
    // the one above, and the menu shows the two as a single line.
    m_recentFileAnchor = m_fileMenu->addSeparator();
    m_fileMenu->addAction(exitAction);

    auto* portAction = updatable(new RUXEditorInsertPortAction(this));
    auto* rejectedAction = updatable(new RUXEditorRejectedPortAction(this));
    auto* parameterAction = updatable(new RUXEditorAddParameterAction(this));
    auto* previewAction = updatable(new RuxEditorPreviewAction(*this));
    auto* cutAction = updatable(new RUXEditorCutAction(this));
    auto* copyAction = updatable(new RUXEditorCopyAction(this));
    auto* pasteAction = updatable(new RUXEditorPasteAction(this));
    QList<QAction*> moveActions;
    for (const QRUVApplicationOperation::MoveType type :
         {QRUVApplicationOperation::MoveUp, QRUVApplicationOperation::MoveDown,
          QRUVApplicationOperation::MoveTop, QRUVApplicationOperation::MoveBottom})
        moveActions.append(updatable(new RUXEditorMoveAction(type, this)));
    auto* newVersionAction = updatable(new RUXEditorNewVersionAction(this));
    auto* inputAction = new RUXEditorInsertPortMenuAction(true, this);
    auto* outputAction = new RUXEditorInsertPortMenuAction(false, this);

    auto* portMenu = new QMenu(this);
    portMenu->setObjectName(QStringLiteral("addPortMenu"));
    portMenu->addActions({inputAction, outputAction});
    portMenu->addSeparator();
    portMenu->addAction(rejectedAction);

    // What the Edit menu and the tool bar both hold, in this order, each group closed by a
    // separator: moving, the clipboard and Delete, Undo and Redo.
    const QList<QList<QAction*>> editingGroups{
        moveActions, {cutAction, copyAction, pasteAction, deleteAction}, {undoAction, redoAction}};
    // Takes the menu as well as the tool bar, since both have addActions and addSeparator; that
    // way the order of the groups is kept in one place.
    const auto addEditingGroups = [&editingGroups](auto* place) {
        for (const QList<QAction*>& group : editingGroups) {
            place->addActions(group);
            place->addSeparator();
        }
    };

    // The edit entries: adding ports, adding parameters, the editing groups, New Version.
    m_editMenu->addActions({inputAction, outputAction});
    m_editMenu->addSeparator();
    m_editMenu->addMenu(m_addParameterMenu);
    m_editMenu->addSeparator();
    addEditingGroups(m_editMenu);
    m_editMenu->addAction(newVersionAction);
    m_editMenu->addSeparator();

    // Tools: Preview, JSON conversion, options, each in a section of its own.
    toolsMenu->addAction(previewAction);
    toolsMenu->addSeparator();
    toolsMenu->addAction(new RuxEditorJsonConversionAction(*this));
    toolsMenu->addSeparator();
    toolsMenu->addAction(new RuxEditorToolsOptionsAction(*this));

    // The tool bar from Home on; the same action objects as in the menus. Port and Parameter
    // open their menus at once when pressed; a shortcut opens them at their buttons too.
    const auto addMenuButton = [this](QAction* action, QMenu* menu) {
        // The tool bar makes the button as the action is added, so widgetForAction can find it
        // only afterwards.
        m_toolBar->addAction(action);
        auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action));
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
        // With an instant popup a press on the button opens the menu without triggering the
        // action, so this path serves the shortcut. A shortcut moves no focus, hence the explicit
        // commit; if a pane refuses, the menu stays closed.
        connect(action, &QAction::triggered, button, [this, button] {
            if (commitPendingOperations())
                button->showMenu();
        });
    };
    m_toolBar->addAction(homeAction);
    m_toolBar->addSeparator();
    addMenuButton(portAction, portMenu);
    addMenuButton(parameterAction, m_addParameterMenu);
    m_toolBar->addSeparator();
    addEditingGroups(m_toolBar);
    m_toolBar->addAction(previewAction);
    m_toolBar->addSeparator();
    m_toolBar->addAction(newVersionAction);
    // The version selector closes the tool bar, at its right end.
    auto* spacer = new QWidget(m_toolBar);
    // The empty widget takes up the free width and thereby pushes what follows to the right.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_toolBar->addWidget(spacer)->setObjectName(QStringLiteral("toolbarSpacer"));
    m_versionSelector = new RuxEditorVersionSelector(this);
    m_toolBar->addWidget(m_versionSelector)->setObjectName(QStringLiteral("versionSelectorAction"));
    connect(m_versionSelector, &RuxEditorVersionSelector::versionSelected, this,
            &RuxEditorWindow::onVersionSelected);


    auto* helpAction = new QRUVHelpAction(QRUVHelpAction::kApplicationHelp, this);
    m_helpMenu->addAction(helpAction);
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(new HelpPackagesAction(this));
    m_helpMenu->addAction(new HelpRUXJSyntaxAction(this));
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(new QRUVGoToKnowhallAction(this));
    m_helpMenu->addAction(new QRUVContactCorvidSupportAction(this, QCoreApplication::applicationName()));
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(new RUXEditorAboutAction(this));
    // Refreshed when the menu opens, as this action is not in the list that updateActionStates
    // goes through.
    connect(m_helpMenu, &QMenu::aboutToShow, helpAction, &QRUVHelpAction::updateState);

    menuBar()->setObjectName(kRuxEditorMenuBar);
    for (QMenu* menu : {m_fileMenu, m_editMenu, m_viewMenu, toolsMenu, m_helpMenu})
        menuBar()->addMenu(menu);
}

void RuxEditorWindow::createDockWidgets()
{
    auto* configurationDock = new QDockWidget(tr("Configuration"), this);
    m_configurationStack = new QStackedWidget(configurationDock);
    m_configurationStack->setObjectName(QStringLiteral("configurationStack"));
    // Three pages, told apart elsewhere by comparing pointers: the transformer's properties, the
    // panes of a port, and the builder's configuration of a parameter.
    m_configurationStack->addWidget(m_portManager->propertiesPane());
    m_configurationStack->addWidget(m_portManager->paneStack());
    m_configurationStack->addWidget(m_builderController->configurationPane());
    addDock(configurationDock, kConfigDockObjName, m_configurationStack, Qt::RightDockWidgetArea);

    addDock(new QDockWidget(tr("Execution Instructions"), this), kExecutionParameters, m_executionPane,
            Qt::BottomDockWidgetArea);
    // Renamed, added or removed parameters have to reach the other panes that offer parameter
    // names; onParameterChanged hands them on.
    connect(m_builderController.get(), &QRUVGuiBuilderController::parametersChanged, this,
            &RuxEditorWindow::onParameterChanged);

    addDock(new QDockWidget(tr("Version Information"), this), kVersionInfo, m_versionInfoPane,
            Qt::RightDockWidgetArea);
    addDock(new QDockWidget(tr("Upgrade Properties"), this), kUpgradeProperties, m_upgradePane,
            Qt::RightDockWidgetArea);
}

void RuxEditorWindow::addDock(QDockWidget* dock, const QString& objectName, QWidget* content,
                              Qt::DockWidgetArea area)
{
    // The name serves twice: getDockWidget looks docks up by it, and Qt matches it against the
    // stored layout. It must therefore be set before the window state is restored, and be unique.
    dock->setObjectName(objectName);
    dock->setWidget(content);
    addDockWidget(area, dock);
    // The order of this list is the order in which forEachOperationPane visits the panes:
    // configuration, execution, version information, upgrade properties.
    m_docks.append(dock);

    auto* toggle = new RuxEditorViewDockWidgetAction(*dock, this);
    // The menu must already hold the entries whose mnemonics are taken, so the toggle is compared
    // with them before it is added itself.
    qruv::assignUniqueMnemonic(*toggle, m_viewMenu->actions());
    m_viewMenu->addAction(toggle);
    connect(m_viewMenu, &QMenu::aboutToShow, toggle, &RuxEditorViewDockWidgetAction::updateState);
}

void RuxEditorWindow::createStartPage()
{
    m_startPage = new QRUVStartPage(m_recentFileManager, this);
    // The buttons trigger the menu's own actions, so the pane checks and the question about
    // unsaved changes are the same on either way.
    m_startPage->addActionButton(tr("New Transformer"),
                                 QRUVResourceManager::getResourceIcon(QStringLiteral(":/images/new.png")),
                                 [this] { m_newAction->trigger(); });
    m_startPage->addActionButton(tr("Open Transformer"),
                                 QRUVResourceManager::getResourceIcon(QStringLiteral(":/images/open.png")),
                                 [this] { m_openAction->trigger(); });
    connect(m_startPage, &QRUVStartPage::recentFileSelected, this, &RuxEditorWindow::openRecentFile);
    m_startPage->load();
    m_centralStack->addWidget(m_startPage);
}

void RuxEditorWindow::addUpdatableAction(QAction* action)
{
    m_updatableActions.append(action);
}

// ---- pages and docks ----------------------------------------------------------------------

bool RuxEditorWindow::isStartpageActive() const
{
    return m_centralStack->currentWidget() == m_startPage;
}

// Leaves the document without asking: whoever calls this has to settle unsaved changes first,
// since the undo history is dropped at once.
void RuxEditorWindow::showStartPage()
{
    m_operationStack->clear();
    // After the clearing, which counts as a change.
    m_saveAction->setSaveStatus(true);
    m_startPage->load();
    m_centralStack->setCurrentWidget(m_startPage);
    setFormattedWindowTitle();
    updateActionStates();
    m_editMenu->setEnabled(false);
    m_versionSelector->setEnabled(false);
    // An empty list leaves the selector without a current item, and refilling it sends no
    // versionSelected, so no pane is filled here.
    m_versionSelector->updateVersions({}, -1);
    // Hides floating docks too and keeps the layout, which showMainPage puts back.
    hideDockWidgets(true, true);
}

void RuxEditorWindow::showMainPage()
{
    // The remembered layout is used only on the way from the start page. When another file is
    // opened over a document already on show, the docks stay where the user has them.
    if (isStartpageActive()) {
        m_centralStack->setCurrentWidget(m_splitter);
        if (!m_rememberedLayout.isEmpty())
            restoreState(m_rememberedLayout, 0);
    }
    setFormattedWindowTitle();
    updateActionStates();
    m_editMenu->setEnabled(true);
    m_versionSelector->setEnabled(true);
}

void RuxEditorWindow::hideDockWidgets(bool all, bool remember)
{
    // Taken before the first dock is hidden, as afterwards the state would describe a window
    // without docks.
    const QByteArray layout = saveState(0);
    bool hidden = false;
    for (QDockWidget* dock : std::as_const(m_docks)) {
        // Asks whether the dock would show if the window did. A plain visibility test would fail
        // for every dock during construction, when the window itself is not yet on screen.
        if (!dock->isVisibleTo(dock->parentWidget()))
            continue;
        // Without `all`, docks that float free of the window stay open.
        if (!all && dock->isFloating())
            continue;
        dock->setVisible(false);
        hidden = true;
    }
    // When every dock was hidden already, the earlier layout is kept. Showing the start page twice
    // therefore does not replace a good layout with one that has no docks.
    if (hidden && remember)
        m_rememberedLayout = layout;
}

QDockWidget* RuxEditorWindow::getDockWidget(const QString& objectName) const
{
    for (QDockWidget* dock : m_docks) {
        if (dock->objectName() == objectName)
            return dock;
    }
    return nullptr;
}

void RuxEditorWindow::raiseDockWidget(const QString& objectName)
{
    if (QDockWidget* dock = getDockWidget(objectName)) {
        // Opens a closed dock; raising then brings it before the other tabs of its group. Each
        // call alone covers only one of the two cases.
        dock->show();
        dock->raise();
    }
}

void RuxEditorWindow::raiseConfigDockWidget()
{
    raiseDockWidget(kConfigDockObjName);
}

void RuxEditorWindow::raiseExecutionParameterDockWidget()
{
    raiseDockWidget(kExecutionParameters);
}

void RuxEditorWindow::raiseUpgradePropertiesDockWidget()
{
    raiseDockWidget(kUpgradeProperties);
}

void RuxEditorWindow::raiseVersionInfoDockWidget()
{
    raiseDockWidget(kVersionInfo);
}

void RuxEditorWindow::focusXformerConfigurationWidget()
{
    raiseConfigDockWidget();
    m_portManager->selectHeader();
}

void RuxEditorWindow::updateActionStates()
{
    for (QAction* action : std::as_const(m_updatableActions)) {
        // The list holds plain QAction pointers, and an entry that does not offer the update
        // interface is passed over.
        if (auto* updatable = qobject_cast<IRUVUpdatableAction*>(action))
            updatable->updateState();
    }
}

void RuxEditorWindow::cleanup()
{
    // A request, not an order: closeEvent may ignore it when an error is open or the user cancels.
    close();
}

void RuxEditorWindow::setFormattedWindowTitle()
{
    const QString application = QCoreApplication::applicationName();
    if (isStartpageActive()) {
        setWindowTitle(application);
        return;
    }
    // A new transformer has no path yet and goes by its name. With neither, the title is the
    // application's name alone, without a dash.
    const QString shown = m_filePath.isEmpty() ? m_transformer.info.name : m_filePath;
    setWindowTitle(shown.isEmpty() ? application : application + kFormattedDash + shown);
}

// ---- the configuration dock, the pane gate and the event filter ----------------------------

int RuxEditorWindow::getActiveConfigurationPane() const
{
    // Gives 0 for the transformer's properties, 1 for the panes of a port and 2 for any other
    // page, which is the builder's configuration.
    const QWidget* current = m_configurationStack->currentWidget();
    if (current == m_portManager->propertiesPane())
        return 0;
    if (current == m_portManager->paneStack())
        return 1;
    return 2;
}

void RuxEditorWindow::updatePortConfigDock()
{
    // No selected port means that the transformer itself is being edited. The cast gives both
    // branches of the conditional the common type QWidget*.
    QWidget* target = m_portManager->selectedPort().isNull()
                          ? static_cast<QWidget*>(m_portManager->propertiesPane())
                          : m_portManager->paneStack();
    // Ends early when the page is already right, which spares a refresh of all actions, and on the
    // start page, where the dock is hidden.
    if (m_configurationStack->currentWidget() == target || isStartpageActive())
        return;
    m_configurationStack->setCurrentWidget(target);
    m_builderController->setPreviewPaneActive(false);
    updateActionStates();
}

void RuxEditorWindow::onParameterChanged()
{
    // Read from the form at this moment, not from m_transformer, which keeps the stored state
    // until the next save.
    const QList<QString> names = m_builderController->formDefinition().parameterNames();
    m_executionPane->setAccordianParameters(names);
    m_portManager->updateParameterNames(names);
}

// Finds who answers for pending edits in a dock. `pane` is the object to ask, `inside` the widget
// within which input still belongs to that pane; `pane` stays null when the dock has none, as with
// the builder's page in the configuration dock.
RuxEditorWindow::DockOperationPane RuxEditorWindow::operationPaneOf(QDockWidget* dock) const
{
    DockOperationPane found;
    QWidget* content = dock->widget();
    if (!content)
        return found;
    QWidget* candidate = content;
    found.inside = content;
    // The configuration dock speaks for the page it shows; only the transformer properties
    // and the port panes keep pending edits there.
    if (content == m_configurationStack) {
        QWidget* page = m_configurationStack->currentWidget();
        if (page == m_portManager->propertiesPane()) {
            candidate = page;
            found.inside = page;
        } else if (page == m_portManager->paneStack()) {
            // The port manager answers for the port panes, but `inside` is only the page in the
            // dock. A click into the list of ports therefore counts as leaving the pane and ends
            // its edit.
            candidate = m_portManager;
            found.inside = page;
        }
    }
    found.pane = dynamic_cast<IRuxOperationWidget*>(candidate);
    if (found.pane)
        found.dock = dock;
    return found;
}

// Stops at the first pane for which `visit` returns false and then returns false itself. Docks
// without an operation pane are skipped, so with none at all the result is true.
bool RuxEditorWindow::forEachOperationPane(const std::function<bool(const DockOperationPane&)>& visit) const
{
    for (QDockWidget* dock : m_docks) {
        const DockOperationPane entry = operationPaneOf(dock);
        if (entry.pane && !visit(entry))
            return false;
    }
    return true;
}

// Asks the panes that the input at `widget` leaves behind to end their edits. True means that one
// of them refused and the event must not go through; `interrupted` is passed to the panes and
// afterwards tells the event filter whether one of them had to ask the user.
bool RuxEditorWindow::dockWidgetFilter(QWidget* widget, bool& interrupted)
{
    // The message box that lists the errors takes the focus itself; without this test that would
    // make the panes act on the same errors again while it is open.
    if (m_showingErrors)
        return false;
    const bool everyPaneWentOn = forEachOperationPane([&](const DockOperationPane& entry) {
        // A popup opened inside the pane (a combo box's list, a menu) is part of the pane.
        if (qruv::isInsideOrPopupOf(entry.inside, widget) || entry.dock->visibleRegion().isEmpty())
            return true;
        // The answer 2 means that the pane keeps its edit open. It ends the round, so later panes
        // are not asked.
        return entry.pane->endOperation(interrupted) != 2;
    });
    return !everyPaneWentOn;
}

// Unlike dockWidgetFilter it leaves out no pane, not even one in a closed dock or behind another
// tab, because its callers are about to use the whole document. What a pane reports in
// `interrupted` is not needed here.
bool RuxEditorWindow::commitPendingOperations()
{
    bool interrupted = false;
    return forEachOperationPane(
        [&](const DockOperationPane& entry) { return entry.pane->endOperation(interrupted) != 2; });
}

bool RuxEditorWindow::holdsPendingChange() const
{
    // The visitor returns false at the first pane with a change, which ends the search; the
    // negation turns that into true.
    const bool paneHoldsChange = !forEachOperationPane(
        [](const DockOperationPane& entry) { return !entry.pane->holdsPendingChange(); });
    return paneHoldsChange || m_builderController->holdsPendingChange();
}

// Keeps the Save action in step with typing that no undo entry records yet. It looks at events on
// their way to any widget and never holds one back.
void RuxEditorWindow::followInput(const QEvent& event)
{
    switch (event.type()) {
    case QEvent::ShortcutOverride:
        // The key is looked up among the shortcuts right after this, and a disabled Save
        // would not take Ctrl+S.
        m_saveAction->updateState();
        return;
    case QEvent::KeyPress:
    case QEvent::InputMethod:
    case QEvent::MouseButtonRelease:
    case QEvent::Drop:
        break;
    default:
        return;
    }
    // Once the widget has taken the input; one refresh for everything that came meanwhile.
    if (m_saveStateRefreshQueued)
        return;
    // However many inputs arrive before the event loop gets to the queued call, one call is
    // enough: ten quick key presses lead to a single refresh.
    m_saveStateRefreshQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Reset before the refresh, so an input that arrives from then on can queue the next
            // one.
            m_saveStateRefreshQueued = false;
            m_saveAction->updateState();
        },
        Qt::QueuedConnection);
}

// Returns true when no pane reports an error. It commits nothing and only collects the messages,
// so callers that need the edits have to commit them separately.
bool RuxEditorWindow::showAllOperationWidgetError()
{
    // Puts the flag back on every way out, after the message box has closed.
    const QScopedValueRollback<bool> showingErrors(m_showingErrors, true);
    QStringList messages;
    forEachOperationPane([&](const DockOperationPane& entry) {
        const QString message = entry.pane->getWarningMessage();
        if (!message.isEmpty())
            messages.append(message);
        // Goes on whatever the pane said, so that the user sees the errors of all panes in one
        // message.
        return true;
    });
    if (messages.isEmpty())
        return true;
    QRUVMessageBox::showWarning(this, tr("There are still errors inside this transformer:"),
                                tr("Please resolve the following errors:<br><br>")
                                    + messages.join(QStringLiteral("<br><br>")),
                                tr("Unresolved Errors"), QString(), false, QString());
    return false;
}

// Returning true swallows the event. That happens when a pane refuses to give up its edit, and
// when the action of a tool button has been run from here; in the remaining cases the widget gets
// its event as usual.
bool RuxEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (IRuxEditorWindow::instance() != this)
        return false;
    followInput(*event);
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::MouseButtonPress)
        return false;
    // The application's filter also sees events of objects that are not widgets, such as windows
    // of the platform layer; the cast below is valid only after this test.
    if (!watched || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    if (event->type() == QEvent::MouseButtonPress
        && isPropagatedPress(widget, *static_cast<QMouseEvent*>(event)))
        return false;

    bool interrupted = false;
    // The widget does not get the press or the focus event, so a click that was meant to act on
    // the document has no effect while the refused edit is still open.
    if (dockWidgetFilter(widget, interrupted))
        return true;

    // Ports and parameters share one configuration dock, so a selection on one side clears the
    // other. The dock then leaves the builder's page even if the selected port has not changed and
    // sends no signal.
    if (isChildWidget(m_portManager, widget)) {
        m_builderController->deselectAll();
        updatePortConfigDock();
        return false;
    }
    if (isChildWidget(m_builderController->previewPane(), widget)) {
        m_portManager->deselectAll();
        QWidget* builderPane = m_builderController->configurationPane();
        // Only a real change of page tells the controller and refreshes the actions; further
        // clicks in the preview pass without that work.
        if (m_configurationStack->currentWidget() != builderPane) {
            m_configurationStack->setCurrentWidget(builderPane);
            m_builderController->setPreviewPaneActive(true);
            updateActionStates();
        }
    }

    // A press on a tool button that made a pane ask about its input: the user chose to go
    // on, so the button's action still runs, once.
    auto* button = qobject_cast<QToolButton*>(widget);
    // `interrupted` is set if a pane asked the user and was then content. The question has taken
    // the press away from the button, so the action is started by hand.
    if (button && interrupted && button->defaultAction()) {
        button->defaultAction()->activate(QAction::Trigger);
        // The press ends here, otherwise the button could trigger the same action a second time.
        return true;
    }
    return false;
}

// Qt offers a press that a widget ignores to its parent, and the filter sees it again there. It
// counts as the same press when the receiver is the parent of the last one and time, position and
// button agree; otherwise one click would make the panes ask twice.
bool RuxEditorWindow::isPropagatedPress(QWidget* widget, const QMouseEvent& press)
{
    const SeenPress seen { widget, press.timestamp(), press.globalPosition(), press.button() };
    const bool propagated = m_lastPress.receiver && m_lastPress.receiver->parentWidget() == widget
        && m_lastPress.timestamp == seen.timestamp
        && m_lastPress.globalPosition == seen.globalPosition && m_lastPress.button == seen.button;
    // Remembered in either case, so that a press is followed up several levels, from child to
    // parent to grandparent.
    m_lastPress = seen;
    return propagated;
}

// ---- the definition assembled from the panes ---------------------------------------------

ui::xform::def::Transformer RuxEditorWindow::currentTransformer() const
{
    // Works on a copy: neither a failed write nor a mere look at the current state changes the
    // stored document. Versions that are not on show come from the store unchanged; with 3, 2 and
    // 1 stored and 2 on show, only 2 is taken from the panes.
    ui::xform::def::Transformer result = m_transformer;
    m_portManager->propertiesPane()->updateInfo(result.info);

    const int current = m_currentVersion;
    const auto hasCurrent = [current](const ui::xform::def::TransformerVersion& version) {
        return version.version == current;
    };
    // When the store has no version of the current number an empty one is added, so the search
    // further down always finds its element.
    if (std::none_of(result.versions.cbegin(), result.versions.cend(), hasCurrent)) {
        ui::xform::def::TransformerVersion added;
        added.version = current;
        result.versions.append(added);
    }
    // Has to come before the reference below is taken, because sorting moves the elements and the
    // reference would then name another version.
    ruxeditor::sortVersionsHighestFirst(result.versions);

    ui::xform::def::TransformerVersion& version =
        *std::find_if(result.versions.begin(), result.versions.end(), hasCurrent);
    version.inputPorts = m_portManager->inputPorts();
    version.outputPorts = m_portManager->outputPorts();
    version.changeLog = m_versionInfoPane->getChangeLog();
    version.upgradeWarning = m_versionInfoPane->getUpgradeWarning();
    version.comments = m_versionInfoPane->getComments();
    version.form = m_builderController->formDefinition();
    m_executionPane->getExecutionParameters(version);
    m_upgradePane->getUpgradeProperties(version.upgradeProperties);
    return result;
}

// ---- opening and saving ------------------------------------------------------------------

ui::xform::def::Transformer RuxEditorWindow::readDefinition(const QByteArray& json,
                                                            QList<QString>& errors) const
{
    // From the bytes: text that is not valid UTF-8 is refused, not replaced.
    return ui::xform::def::toTransformer(json, errors);
}

QByteArray RuxEditorWindow::writeDefinition(const ui::xform::def::Transformer& transformer,
                                            QList<QString>& errors) const
{
    // Empty, with the reason in `errors`, when the definition holds a value that would not
    // read back as it is.
    return ui::xform::def::toJsonByteArray(transformer, errors, QJsonDocument::Indented);
}

// Replaces the document with the one in `path`. Callers ask about unsaved changes first. Until the
// file has been read without errors nothing of the old document is touched, so each early return
// leaves the editor as it was.
void RuxEditorWindow::openTransformer(const QString& path)
{
    const QString title = tr("Opening Transformer");
    // Tested before the extension, as the content may belong to the other program whatever the
    // file is called. Nothing is opened here in that case, even if the user declines the offer.
    if (IRUWComponentReader::IsValidRUWFile(toRUWPath(path))) {
        const bool openInFlowloom = QRUVMessageBox::showWarning(
            this, tr("RUV Flowloom File detected"),
            tr("The selected file to open was created by RUV Flowloom and is not compatible with "
               "RUV Velmora. RUV Velmora should be used to create transformers for inclusion in a "
               "package."),
            title, QString(), true, tr("Would you like to open this file in RUV Flowloom?"));
        if (openInFlowloom)
            RunRUVCommand(kRUVFlowloomCommand, {path, QStringLiteral("--FORCE_OPEN")});
        return;
    }

    QList<QString> errors;
    ui::xform::def::Transformer read;
    if (path.endsWith(kLegacyFileSuffix)) {
        const bool convert = QRUVMessageBox::showWarning(
            this,
            tr("Saving will convert the rux information and save it in a new file in ruxj. The "
               "newer won't be compatible with older flowloom versions."),
            QString(), title, QString(), true, QString());
        if (!convert)
            return;
        OldRuxContext context(path);
        std::vector<ui::xform::def::RUXTransformer> found =
            ui::xform::def::readRUXTransformersFromFile(path, context, errors);
        // The legacy reader returns a list, but the editor holds one transformer. With none or
        // with several, an error is added and the shared check below ends the opening.
        if (found.size() == 1) {
            read.info = std::move(found.front().info);
            read.versions = std::move(found.front().versions);
        } else if (found.empty()) {
            errors.append(tr("There should be a Transformer in the RUX file."));
        } else {
            errors.append(tr("There should only be one Transformer in the RUX file."));
        }
    } else {
        const QByteArray json = loadJson(path);
        // An empty result means that loadJson has already told the user why.
        if (json.isEmpty())
            return;
        read = m_definitionWorker.read([&] { return readDefinition(json, errors); });
    }
    // Nothing could be shown of a definition without versions.
    if (errors.isEmpty() && read.versions.isEmpty())
        errors.append(tr("There should be at least one version in the transformer."));
    if (!errors.isEmpty()) {
        QRUVMessageBox::showWarning(this, tr("There are errors in your json file:"), escapedLines(errors),
                                    title);
        return;
    }

    // The version on show is the file's first; the list is kept newest first, as the
    // selector and the upgrade pane take it.
    const int shown = read.versions.constFirst().version;
    // Sorted only after `shown` has been taken: a file with the versions 1, 3, 2 gives the list 3,
    // 2, 1 but opens with version 1.
    ruxeditor::sortVersionsHighestFirst(read.versions);
    // Must run before `read` is moved into the document two lines below.
    m_upgradePane->initializeUpgradeProperties(shown, read.versions);
    m_filePath = path;
    // The flag records whether the definition came from the worker, which a legacy file does not;
    // the worker later also takes back what it read.
    replaceDefinition(std::move(read), !path.endsWith(kLegacyFileSuffix));
    // Set before onVersionSelected, which derives the save status from it.
    m_storedIsWritten = true;
    m_versionSelector->updateVersions(m_transformer.versions, shown);
    // No question here: m_transformer is already the new document while the panes still show the
    // old one, and saving now would write a mixture of the two.
    onVersionSelected(shown, false);
    m_operationStack->clear();
    // After the clearing, which counts as a change.
    m_saveAction->setSaveStatus(true);
    showMainPage();
    setFormattedWindowTitle();
    // Reached only after success, so a file that could not be read does not enter the list.
    m_recentFileManager->addRecentFile(path);
    updateRecentFileList();
    m_portManager->setFocus(Qt::OtherFocusReason);
}

void RuxEditorWindow::replaceDefinition(ui::xform::def::Transformer next, bool readApart)
{
    // The old definition is taken out as the new one goes in. If the worker read it, the worker
    // also disposes of it; otherwise it ends with this function. The flag is tested before it is
    // overwritten, since until then it describes the old definition.
    ui::xform::def::Transformer previous = std::exchange(m_transformer, std::move(next));
    if (m_transformerReadApart)
        m_definitionWorker.discard(std::move(previous));
    m_transformerReadApart = readApart;
}

// Returns the whole content. An empty array stands for a missing, unreadable or empty file alike,
// and the error has been shown by then.
QByteArray RuxEditorWindow::loadJson(const QString& path)
{
    QFile file(path);
    QByteArray content;
    if (file.open(QIODevice::ReadOnly))
        content = file.readAll();
    if (content.isEmpty()) {
        showFileOpenError(
            QObject::tr("We were unable to open <b>%1</b>.<br>The File read no content. The file might "
                        "not exist, have no read permissions, or is empty")
                .arg(QRUVMessageBox::htmlPath(path)));
    }
    return content;
}

// The message is shown as HTML, so callers pass file names through htmlPath before they put them
// in.
void RuxEditorWindow::showFileOpenError(const QString& message)
{
    QRUVMessageBox::showError(this, QObject::tr("Cannot open file"), message,
                              QObject::tr("Opening Transformer"), QString());
}

void RuxEditorWindow::loadFileFromCmdLine(int argc, char** argv)
{
    const char* argument = nullptr;
    // Takes the first argument that does not begin with a dash and ignores the rest: from `--x
    // a.ruxj b.ruxj` it opens a.ruxj. Counting starts at 1 because entry 0 is the program itself.
    for (int i = 1; i < argc && !argument; ++i) {
        if (argv[i] && argv[i][0] != '-')
            argument = argv[i];
    }
    if (!argument)
        return;
    const QString path = QString::fromUtf8(argument);
    if (path.isEmpty())
        return;
    // The name is judged before the disk is looked at, so a wrong extension gets its own message
    // even if the file does not exist.
    if (!isDefinitionFileName(path)) {
        showFileOpenError(QObject::tr("We only allow file inputs with extension .rux and .ruxj."));
    } else if (!QFileInfo::exists(path)) {
        showFileOpenError(
            QObject::tr("We were unable to open <b>%1</b>.<br>The file might not exist, have no read "
                        "permissions, or is empty")
                .arg(QRUVMessageBox::htmlPath(path)));
    } else {
        openTransformer(path);
    }
}

// Returns the path for exactly one dragged URL that names a local definition file, otherwise an
// empty string. A URL that is not a local file has an empty local path and so fails the test of
// the suffix.
QString RuxEditorWindow::draggedDefinitionPath(const QMimeData* data)
{
    if (!data || data->urls().size() != 1)
        return QString();
    const QString path = data->urls().constFirst().toLocalFile();
    return isDefinitionFileName(path) ? path : QString();
}

void RuxEditorWindow::dragEnterEvent(QDragEnterEvent* event)
{
    // Without acceptance here Qt sends no drop, so the pointer shows at once that other files are
    // not taken.
    if (!draggedDefinitionPath(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void RuxEditorWindow::dropEvent(QDropEvent* event)
{
    const QString path = draggedDefinitionPath(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // The question and the reading come after the drop has returned, so the program the file
    // was dragged from does not wait for them.
    QMetaObject::invokeMethod(
        this,
        [this, path] {
            // An answer other than 0 goes on. The path was copied into the call because the drop's
            // data no longer exists when this runs.
            if (showUnsavedChangesDialog(QString()) != 0)
                openTransformer(path);
        },
        Qt::QueuedConnection);
}

bool RuxEditorWindow::isUnsaved() const
{
    // A document opened from a legacy file counts as unsaved even if nobody has edited it, since
    // its JSON form is not on disk yet. Saving it therefore goes through Save As.
    return m_filePath.isEmpty() || m_filePath.endsWith(kLegacyFileSuffix);
}

bool RuxEditorWindow::hasUserMadeChanges() const
{
    return m_operationStack->undoCount() > 0;
}

bool RuxEditorWindow::commitAllEdits()
{
    // The panes come first because they can refuse; the builder's edits are committed only when
    // every pane has agreed.
    if (!commitPendingOperations())
        return false;
    m_builderController->commitChanges();
    return true;
}

void RuxEditorWindow::save()
{
    // Save As makes the commit itself, so the branch comes before the one below.
    if (isUnsaved()) {
        saveAs();
        return;
    }
    if (!commitAllEdits())
        return;
    // Receives exactly what was written, so that keepSavedDocument stores that and does not gather
    // the panes a second time.
    ui::xform::def::Transformer written;
    if (writeTransformerFile(m_filePath, written))
        keepSavedDocument(m_filePath, written);
}

void RuxEditorWindow::saveAs()
{
    // Done before the file dialog, so that the user is not asked for a name and then stopped by an
    // open edit.
    if (!commitAllEdits())
        return;
    const QString chosen = chooseFileToSaveAs(m_filePath);
    if (chosen.isEmpty())
        return;
    ui::xform::def::Transformer written;
    if (writeTransformerFile(chosen, written))
        keepSavedDocument(chosen, written);
}

// Repeats the file dialog until a usable name is found or the user cancels, which gives an empty
// string. `proposed` is passed by value because each round replaces it with the last choice.
QString RuxEditorWindow::chooseFileToSaveAs(QString proposed)
{
    static const QString filter = ui::core::toQtFileFilter(
        ui::core::toFilterList(tr("RUV Flowloom Files (*.ruxj)|*.ruxj|") + tr("All Files (*)|*")));
    const QString title = tr("Saving Transformer");
    for (;;) {
        // A legacy name is proposed as its JSON name.
        if (proposed.endsWith(kLegacyFileSuffix))
            proposed.append(QLatin1Char('j'));
        QString chosen = QRUVSelectFileToSave(parentWidget(), tr("Save Transformer as"), proposed, filter);
        if (chosen.isEmpty())
            return QString();
        // A legacy file would be overwritten with JSON that reads as legacy the next time.
        if (chosen.endsWith(kLegacyFileSuffix)) {
            QRUVMessageBox::showWarning(
                this, tr("Cannot save file"),
                tr("Legacy <b>.rux</b> files are read only: choose a name ending in .ruxj."), title);
            // The next round appends the missing letter, so after a refused a.rux the dialog
            // proposes a.ruxj.
            proposed = chosen;
            continue;
        }
        // velmora opens definition files by their extension: a name without one gets it. The
        // dialog asked about replacing the name as typed, so the file of the longer name is
        // asked about here.
        if (QFileInfo(chosen).suffix().isEmpty()) {
            // A name such as `shape` becomes `shape.ruxj`, while one with some other extension is
            // kept as typed.
            chosen += kJsonFileSuffix;
            if (QFileInfo::exists(chosen)
                && !QRUVMessageBox::showQuestion(
                    this, tr("<b>%1</b> already exists.").arg(QRUVMessageBox::htmlPath(chosen)),
                    tr("Do you want to replace it?"), title)) {
                proposed = chosen;
                continue;
            }
        }
        return chosen;
    }
}

// Writes the state of the panes to `path` and leaves it in `written`. On false `written` may be
// filled all the same, but must not be taken for the saved document.
bool RuxEditorWindow::writeTransformerFile(const QString& path, ui::xform::def::Transformer& written)
{
    written = currentTransformer();
    QList<QString> errors;
    const QByteArray json = writeDefinition(written, errors);
    // The definition is checked as a whole before the file is touched, so a value that cannot be
    // written leaves the old file alone.
    if (!errors.isEmpty()) {
        QRUVMessageBox::showError(
            this, QObject::tr("Cannot save file"),
            QObject::tr("We were unable to save <b>%1</b>.").arg(QRUVMessageBox::htmlPath(path))
                + QStringLiteral("<br>") + escapedLines(errors),
            QObject::tr("Saving Transformer"), QString());
        return false;
    }
    return saveJson(json, path);
}

void RuxEditorWindow::keepSavedDocument(const QString& path, const ui::xform::def::Transformer& written)
{
    // What was written becomes the stored definition, marked as not read by the worker. Later
    // version changes start from it, and the edits now in the file are not lost when another
    // version is shown.
    replaceDefinition(written, false);
    m_storedIsWritten = true;
    m_recentFileManager->addRecentFile(path);
    // Set before the title is made, which shows the path.
    m_filePath = path;
    updateRecentFileList();
    setFormattedWindowTitle();
    // Also the answer for showUnsavedChangesDialog, which tells by this status whether its save
    // succeeded.
    m_saveAction->setSaveStatus(true);
}

bool RuxEditorWindow::saveJson(const QByteArray& data, const QString& path)
{
    // The old file stays until every byte of the new one is written.
    const bool written = ui::core::saveWholeFile(path, data);
    if (!written) {
        QRUVMessageBox::showError(
            this, QObject::tr("Cannot save file"),
            QObject::tr("We were unable to save <b>%1</b>.").arg(QRUVMessageBox::htmlPath(path)),
            QObject::tr("Saving Transformer"), QString());
    }
    return written;
}

int RuxEditorWindow::showUnsavedChangesDialog(const QString& prefix)
{
    // Nothing to lose: no definition is on show.
    if (isStartpageActive() || m_currentVersion == -1)
        return 1;
    // An edit the user has not finished (a shortcut moves no focus) counts as a change.
    if (!commitAllEdits())
        return 0;
    // Both conditions are needed: a freshly opened legacy file has the status saved, yet its
    // converted form exists only in memory.
    if (m_saveAction->getSaveStatus() && !isUnsaved())
        return 1;
    // Prefix and name are filled in by one call, so a name that contains a text like %1 is not
    // itself treated as a placeholder.
    const QString message = tr("%1Would you like to save or discard your changes for %2?")
                                .arg(prefix.isEmpty() ? QString() : prefix + QStringLiteral("\n\n"),
                                     m_transformer.info.name);
    // A name that looks like markup must not turn the plain text into HTML.
    const QString text = QRUVMessageBox::isHtml(message) ? QRUVMessageBox::htmlEscaped(message) : message;
    const QMessageBox::StandardButton answer = QRUVMessageBox::showYesNoCancelQuestion(
        this, text, QString(), tr("Unsaved Changes"), tr("Save"), tr("Discard"));
    // Discarding removes nothing here; the caller replaces the document or the version next. That
    // is why 2 and 1 both let the caller go on.
    if (answer == QMessageBox::No)
        return 2;
    if (answer == QMessageBox::Cancel)
        return 0;
    save();
    // A cancelled Save As or a failed write leaves the changes unsaved: the caller stops.
    return m_saveAction->getSaveStatus() ? 1 : 0;
}

// ---- versions and new transformers -------------------------------------------------------

void RuxEditorWindow::onVersionSelected(int version, bool promptSave)
{
    if (promptSave
        && showUnsavedChangesDialog(tr("Your changes will be lost when changing versions.")) == 0) {
        // The selector already shows the new pick and is put back to the version still on show.
        // This sends no signal, so the question does not come up again.
        m_versionSelector->setVersion(m_currentVersion);
        return;
    }
    // Searched for only after the question: saving there replaces m_transformer, which would leave
    // an earlier iterator pointing into the old list and miss what was just saved.
    const auto found = std::find_if(m_transformer.versions.cbegin(), m_transformer.versions.cend(),
                                    [version](const ui::xform::def::TransformerVersion& candidate) {
                                        return candidate.version == version;
                                    });
    m_currentVersion = version;
    m_portManager->setTransformer(m_transformer, version);
    if (found != m_transformer.versions.cend()) {
        const ui::xform::def::TransformerVersion shown = *found;
        // The form goes first, because the parameter names read from it next are needed by the
        // port panes and by the execution pane.
        m_builderController->setForm(shown.form, QString());
        const QList<QString> names = m_builderController->formDefinition().parameterNames();
        m_portManager->updateParameterNames(names);
        m_portManager->updateInputPortNames();
        // The names are in place before the version's execution parameters are shown in the same
        // pane.
        m_executionPane->setAccordianParameters(names);
        m_executionPane->setExecutionParameters(shown);
        m_versionInfoPane->initializeChangeLog(shown.changeLog, shown.upgradeWarning, shown.comments);
        m_upgradePane->initializeUpgradeProperties(version, m_transformer.versions);
    }
    m_portManager->selectHeader();
    // The history belongs to the version that was on show; undoing it now would apply its steps to
    // another one.
    m_operationStack->clear();
    // After the clearing, which counts as a change. The panes now show what is stored; the
    // document is saved only when that is what the file holds (a new version may not be).
    m_saveAction->setSaveStatus(m_storedIsWritten);
}

void RuxEditorWindow::newVersion()
{
    // A definition the editor shows always has a version; there is nothing to copy otherwise.
    if (m_transformer.versions.isEmpty())
        return;
    // If the user saves, the stored versions are up to date afterwards. After discarding, the new
    // version starts from the stored state and not from the edits in the panes.
    if (showUnsavedChangesDialog(tr("Unsaved changes will be lost when creating a new version.")) == 0)
        return;

    QRUVDialog dialog(this);
    dialog.setWindowTitle(tr("New Version"));
    // Makes the first element the one with the highest number, which both the text of the dialog
    // and the copy below rely on.
    ruxeditor::sortVersionsHighestFirst(m_transformer.versions);
    const int highest = m_transformer.versions.constFirst().version;

    auto* layout = new QVBoxLayout(&dialog);
    // The placeholders are filled by name: with 3 as the highest number the text says that version
    // 4 will be created from version 3.
    layout->addWidget(new QLabel(tr("Version %0 will be created from the most recent version (version %1)")
                                     .replace(QStringLiteral("%0"), QString::number(highest + 1))
                                     .replace(QStringLiteral("%1"), QString::number(highest)),
                                 &dialog));
    auto* changeLogBox = new QGroupBox(tr("Change Log"), &dialog);
    auto* changeLogLayout = new QVBoxLayout(changeLogBox);
    auto* changeLog = new QRUVCodeEditor(QRUVCodeEditor::PlainText, changeLogBox);
    changeLog->setLineNumbersVisible(false, false);
    changeLog->setTrimWhitespace(true);
    // Tab goes on to the buttons: a change log has no use for tab characters.
    changeLog->textEdit()->setTabChangesFocus(true);
    changeLogLayout->addWidget(changeLog);
    layout->addWidget(changeLogBox);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    changeLog->setFocus(Qt::OtherFocusReason);

    if (dialog.exec() != QDialog::Accepted)
        return;
    const int number = highest + 1;
    // Put in front, which keeps the list ordered from highest to lowest without another sort.
    m_transformer.versions.prepend(
        ruxeditor::newVersionFrom(m_transformer.versions.constFirst(), number, changeLog->text()));
    // The new version exists only in memory. onVersionSelected takes this flag over into the save
    // status, which turns Save on although the undo history is empty.
    m_storedIsWritten = false;
    m_versionSelector->updateVersions(m_transformer.versions, number);
    // The question was already asked at the start of this method.
    onVersionSelected(number, false);
}

void RuxEditorWindow::createNewTransformer(const ui::xform::def::TransformerInfo& info)
{
    // An empty path makes the document count as unsaved, so the first save asks for a file name.
    m_filePath.clear();
    replaceDefinition(kblank_transformer_info, false);
    // The template supplies what the user was not asked for, and the information from the dialog
    // then replaces its own part.
    m_transformer.info = info;
    m_transformer.versions.append(ruxeditor::newTransformerVersion(info.name));
    m_storedIsWritten = false;
    // Has to be the number of the version appended above, because onVersionSelected and
    // currentTransformer look versions up by it.
    m_currentVersion = 1;
    m_versionSelector->updateVersions({m_transformer.versions.constFirst()}, m_currentVersion);
    onVersionSelected(m_currentVersion, false);
    m_portManager->setTransformer(m_transformer, m_currentVersion);
    m_upgradePane->initializeUpgradeProperties(m_transformer.versions.constFirst().version,
                                               m_transformer.versions);
    m_operationStack->clear();
    // Nothing of it is written yet.
    m_saveAction->setSaveStatus(false);
    showMainPage();
    m_portManager->setFocus(Qt::OtherFocusReason);
    setFormattedWindowTitle();
}

// ---- window state, recent files and closing ----------------------------------------------

QByteArray RuxEditorWindow::builtInWindowGeometry()
{
    // The constant is text with two hex digits for each byte; Qt expects the bytes themselves.
    return QByteArray::fromHex(kMainWindowGeometry);
}

QByteArray RuxEditorWindow::builtInWindowLayout()
{
    return QByteArray::fromHex(kMainWindowLayout);
}

QSize RuxEditorWindow::sizeHint() const
{
    // The smaller value counts for width and height separately, so the hint never exceeds what the
    // dialog rule allows.
    return QRUVDialog::maximumRuvDialogSize(QPoint(0, 0), false).boundedTo(kLargestPreferredSize);
}

void RuxEditorWindow::restoreWindowState()
{
    // Noted at the beginning, since restoring a layout brings the docks back, and on the start
    // page they have to be hidden again at the end.
    const bool onStartPage = isStartpageActive();
    if (ui::core::SettingsManager::instance()->useBuiltInDefaults()) {
        restoreGeometry(builtInWindowGeometry());
        m_rememberedLayout = builtInWindowLayout();
        restoreState(m_rememberedLayout, 0);
        // The position comes from the built-in geometry, the size from the hint, which fits the
        // screen at hand.
        resize(sizeHint());
    } else {
        const std::unique_ptr<QSettings> settings = applicationSettings(this);
        settings->beginGroup(kWindowStatesGroup);
        // A stored value Qt does not take counts as none: the built-in one is used.
        if (!restoreGeometry(settings->value(kMainWindowPositionKey).toByteArray())) {
            restoreGeometry(builtInWindowGeometry());
            resize(sizeHint());
        }
        // The default covers a missing entry; an entry that is there but unusable fails in
        // restoreState and is replaced below. m_rememberedLayout thus holds a layout that
        // showMainPage can apply.
        m_rememberedLayout = settings->value(kMainWindowLayoutKey, builtInWindowLayout()).toByteArray();
        if (!restoreState(m_rememberedLayout, 0)) {
            m_rememberedLayout = builtInWindowLayout();
            restoreState(m_rememberedLayout, 0);
        }
        // Without a usable split the panes keep the one their stretch factors give.
        const QByteArray split = settings->value(kSplitterLocationKey).toByteArray();
        if (splitterStateHasSizes(split, m_splitter->count()))
            m_splitter->restoreState(split);
        settings->endGroup();
    }
    if (onStartPage)
        hideDockWidgets(true, false);
}

void RuxEditorWindow::closeEvent(QCloseEvent* event)
{
    // Closing by shortcut or by the window manager moves no focus, so edits still pending in
    // a pane are committed here.
    if (!showAllOperationWidgetError() || !commitPendingOperations()
        || showUnsavedChangesDialog(QString()) == 0) {
        // Ignoring the event keeps the window open. The three tests above run from left to right,
        // so no one is asked about saving while a pane still has an error.
        event->ignore();
        return;
    }
    // Leaves a maximised or full-screen state first, so that the layout and the geometry are
    // stored for a normal window.
    showNormal();
    // The stored layout is the main page's, with its docks.
    if (isStartpageActive() && !m_rememberedLayout.isEmpty())
        restoreState(m_rememberedLayout, 0);
    // A run on built-in defaults did not read the settings and does not write them either, so the
    // user's stored layout survives it.
    if (!ui::core::SettingsManager::instance()->useBuiltInDefaults()) {
        const std::unique_ptr<QSettings> settings = applicationSettings(this);
        settings->beginGroup(kWindowStatesGroup);
        settings->setValue(kMainWindowPositionKey, saveGeometry());
        // The version 0 must agree with the one passed to restoreState, which refuses a state of
        // another version.
        settings->setValue(kMainWindowLayoutKey, saveState(0));
        settings->setValue(kMainWindowSavedBuildKey, kRUV_buildNum);
        // A split never laid out (the main page was not shown) has no sizes yet: what was
        // stored stays.
        const QByteArray split = m_splitter->saveState();
        if (splitterStateHasSizes(split, m_splitter->count()))
            settings->setValue(kSplitterLocationKey, split);
        settings->endGroup();
    }
    QMainWindow::closeEvent(event);
}

void RuxEditorWindow::setupRecentFileManager()
{
    m_recentFileManager = new QRUVRecentFileManager(QRUVRecentFileManager::kFileNameStyle, kSettingsName,
                                                    QStringLiteral("Recent File List/File"),
                                                    QStringLiteral("Settings/Max MRU"), this);
}

// `number` counts from 1, unlike the index of the start page. The window is the parent of the
// action, and a chosen entry comes back through startFile.
RecentFileAction* RuxEditorWindow::createNewRecentFileAction(unsigned int number)
{
    auto* action = new RecentFileAction(this, m_recentFileManager, number);
    connect(action, &RecentFileAction::executed, this, &RuxEditorWindow::startFile);
    return action;
}

// Brings the number of menu entries to the wanted count and then refreshes every one of them. With
// 2 present and 4 wanted, the entries 3 and 4 are added; with 6 present, two are taken off the
// end.
void RuxEditorWindow::updateRecentFileList()
{
    const int wanted = m_recentFileManager->numRecentMenuItems();
    while (m_recentFileActions.size() > wanted) {
        RecentFileAction* surplus = m_recentFileActions.takeLast();
        m_fileMenu->removeAction(surplus);
        // Later: the entry may be the one whose trigger led here.
        surplus->deleteLater();
    }
    for (int number = int(m_recentFileActions.size()) + 1; number <= wanted; ++number) {
        RecentFileAction* action = createNewRecentFileAction(unsigned(number));
        // Each entry goes directly before the anchor, so the entries stay in ascending order.
        m_fileMenu->insertAction(m_recentFileAnchor, action);
        m_recentFileActions.append(action);
    }
    for (RecentFileAction* action : std::as_const(m_recentFileActions))
        action->refresh();
}

void RuxEditorWindow::openRecentFile(int index)
{
    if (index < 0)
        return;
    // The index counts from 0 and the entries from 1: index 2 is the third recent file and lies at
    // position 2 of the list.
    if (index < m_recentFileActions.size()) {
        m_recentFileActions.at(index)->onTriggered();
        return;
    }
    // The start page lists the entry, the File menu not yet.
    const std::unique_ptr<RecentFileAction> entry(createNewRecentFileAction(unsigned(index) + 1));
    // Runs the same path as a menu entry. The temporary action is deleted as the method returns,
    // which also removes it from the window's children.
    entry->onTriggered();
}

// Every recent file passes through here, whether chosen in the menu or on the start page. A
// missing file leads to no question about unsaved changes, since the document stays open.
void RuxEditorWindow::startFile(const QString& path)
{
    if (QFileInfo::exists(path)) {
        if (showUnsavedChangesDialog(RuxEditorFileOpenAction::unsavedChangesPrefix()) != 0)
            openTransformer(path);
        return;
    }
    const bool remove = QRUVMessageBox::showQuestion(
        this, tr("File <b>%1</b> does not exist.").arg(QRUVMessageBox::htmlPath(path)),
        tr("Remove it from recent files?"), tr("Opening Transformer"), QString());
    if (!remove)
        return;
    // The menu and the start page show the same list but are refreshed separately, so both follow
    // the removal.
    m_recentFileManager->removeRecentFile(path);
    updateRecentFileList();
    m_startPage->load();
}
