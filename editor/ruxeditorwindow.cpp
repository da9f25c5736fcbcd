#include "ruxeditorwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QScopedValueRollback>
#include <QSettings>
#include <QSplitter>
#include <QStackedWidget>
#include <QToolButton>

#include <algorithm>

#include "editorconstants.h"
#include "iruxoperationwidget.h"
#include "qruvapplicationicon.h"
#include "qruvapplicationoperationstack.h"
#include "qruvcommonactions.h"
#include "qruvdialog.h"
#include "qruvguibuildercontroller.h"
#include "qruvmessagebox.h"
#include "qruvrecentfileaction.h"
#include "qruvrecentfilemanager.h"
#include "qruvresourcemanager.h"
#include "qruvstartpage.h"
#include "qruvtoolbar.h"
#include "qruvwidgetutil.h"
#include "ruvbuildnumber.h"
#include "ruvsettingsmanager.h"
#include "ruxeditoreditmenuactions.h"
#include "ruxeditorhelpmenuactions.h"
#include "ruxeditortoolsmenuactions.h"
#include "ruxeditorviewmenuactions.h"
#include "ruxexecutionparameterswidget.h"
#include "ruxguibuildercontext.h"
#include "ruxportmgrwidget.h"
#include "ruxtransformerproperties.h"
#include "ruxupgradepropertieswidget.h"
#include "ruxversioninfowidget.h"

namespace {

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

const QSize kLargestPreferredSize(1350, 890);

std::unique_ptr<QSettings> applicationSettings(QObject* parent)
{
    return std::unique_ptr<QSettings>(
        ui::core::SettingsManager::instance()->getApplicationSettings(kSettingsName, parent));
}

} // namespace

RuxEditorWindow::RuxEditorWindow()
{
    QCoreApplication::setApplicationName(tr("RUV Velmora"));
    setWindowTitle(QCoreApplication::applicationName());
    initApplicationIcon(this, QStringLiteral("ruvvelmora"));

    // Panes and operations reach the window through the instance while it is being built.
    setInstance(this);

    m_operationStack = new QRUVApplicationOperationStack(this);
    setupRecentFileManager();

    m_builderContext = std::make_unique<RuxGuiBuilderContext>();
    m_builderCallback = std::make_unique<RuxGuiBuilderCallback>();
    m_builderController =
        std::make_unique<QRUVGuiBuilderController>(*m_builderContext, *m_builderCallback, *this);
    m_builderContext->setForm(m_builderController->formDefinition());

    m_currentVersion = -1;

    m_splitter = new QSplitter(this);
    m_splitter->setObjectName(QStringLiteral("mainSplitter"));
    m_splitter->setChildrenCollapsible(false);

    m_portManager = new RuxPortMgrWidget(this);
    m_executionPane = new RuxExecutionParameters(this);
    m_upgradePane = new RuxUpgradePropertiesWidget(this);
    m_versionInfoPane = new RuxVersionInfoWidget(this);

    m_splitter->addWidget(m_portManager);
    m_splitter->addWidget(m_builderController->previewPane());
    m_splitter->setStretchFactor(0, 1);
    m_splitter->setStretchFactor(1, 2);

    m_centralStack = new QStackedWidget(this);
    m_centralStack->setObjectName(QStringLiteral("centralStack"));
    m_centralStack->addWidget(m_splitter);
    setCentralWidget(m_centralStack);

    createMenusToolbarsAndShortcuts();
    createDockWidgets();

    setCorner(Qt::TopLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomLeftCorner, Qt::BottomDockWidgetArea);
    setCorner(Qt::TopRightCorner, Qt::RightDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::BottomDockWidgetArea);

    m_viewMenu->addSeparator();
    auto* resetAction = new RuxEditorResetWindowAction(this);
    m_viewMenu->addAction(resetAction);
    addUpdatableAction(resetAction);

    createStartPage();

    restoreWindowState();
    showStartPage();
    updateRecentFileList();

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

    qApp->installEventFilter(this);
    setAcceptDrops(true);
}

RuxEditorWindow::~RuxEditorWindow()
{
    // Nothing of the window may answer events while its members go.
    qApp->removeEventFilter(this);
    setInstance(nullptr);
}

RuxEditorWindow* RuxEditorWindow::instance()
{
    return dynamic_cast<RuxEditorWindow*>(IRuxEditorWindow::instance());
}

// ---- menus, tool bar, docks and start page ------------------------------------------------

QMenu* RuxEditorWindow::createMenu(const QString& title, const QString& objectName)
{
    auto* menu = new QMenu(title, this);
    menu->setObjectName(objectName);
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

    auto* exitAction = new QRUVExitAction(this);
    connect(exitAction, &QAction::triggered, this, &RuxEditorWindow::cleanup);

    m_addParameterMenu = new QMenu(tr("&Add Parameter"), this);
    m_addParameterMenu->setObjectName(QStringLiteral("addParameterMenu"));
    m_addParameterMenu->setIcon(
        QRUVResourceManager::getResourceIcon(QStringLiteral(":/images/rux_add_parameter.png")));
    connect(m_addParameterMenu, &QMenu::aboutToShow, this,
            [this] { m_builderController->populateAddMenu(m_addParameterMenu); });

    // Refreshed in the order they are made, after Save and Save As.
    const auto updatable = [this](auto* action) {
        addUpdatableAction(action);
        return action;
    };
    auto* homeAction = updatable(new RuxEditorStartpageAction(this));
    auto* undoAction = updatable(new RUXEditorUndoAction(this));
    auto* redoAction = updatable(new RUXEditorRedoAction(this));
    auto* deleteAction = updatable(new RUXEditorDeleteAction(this));
    connect(m_builderController.get(), &QRUVGuiBuilderController::selectionChanged, deleteAction,
            &RUXEditorDeleteAction::updateState);
    // Home comes first in View, before the dock toggles take their mnemonics.
    m_viewMenu->addAction(homeAction);

    m_toolBar = new QRUVToolBar(tr("RUV Velmora Toolbar"), this);
    m_toolBar->setObjectName(kRuxEditorToolbar);
    addToolBar(m_toolBar);

    // The file entries: New and Open, then Save and Save As, then the recent files, which
    // go just before the separator above Exit.
    m_fileMenu->addSeparator();
    m_fileMenu->addSeparator();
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
        m_toolBar->addAction(action);
        auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(action));
        button->setMenu(menu);
        button->setPopupMode(QToolButton::InstantPopup);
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
    auto* spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_toolBar->addWidget(spacer)->setObjectName(QStringLiteral("toolbarSpacer"));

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
    m_configurationStack->addWidget(m_portManager->propertiesPane());
    m_configurationStack->addWidget(m_portManager->paneStack());
    m_configurationStack->addWidget(m_builderController->configurationPane());
    addDock(configurationDock, kConfigDockObjName, m_configurationStack, Qt::RightDockWidgetArea);

    addDock(new QDockWidget(tr("Execution Instructions"), this), kExecutionParameters, m_executionPane,
            Qt::BottomDockWidgetArea);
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
    dock->setObjectName(objectName);
    dock->setWidget(content);
    addDockWidget(area, dock);
    m_docks.append(dock);

    auto* toggle = new RuxEditorViewDockWidgetAction(*dock, this);
    qruv::assignUniqueMnemonic(*toggle, m_viewMenu->actions());
    m_viewMenu->addAction(toggle);
    connect(m_viewMenu, &QMenu::aboutToShow, toggle, &RuxEditorViewDockWidgetAction::updateState);
}

void RuxEditorWindow::createStartPage()
{
    m_startPage = new QRUVStartPage(m_recentFileManager, this);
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

void RuxEditorWindow::showStartPage()
{
    m_operationStack->clear();
    m_startPage->load();
    m_centralStack->setCurrentWidget(m_startPage);
    setFormattedWindowTitle();
    updateActionStates();
    m_editMenu->setEnabled(false);
    hideDockWidgets(true, true);
}

void RuxEditorWindow::showMainPage()
{
    if (isStartpageActive()) {
        m_centralStack->setCurrentWidget(m_splitter);
        if (!m_rememberedLayout.isEmpty())
            restoreState(m_rememberedLayout, 0);
    }
    setFormattedWindowTitle();
    updateActionStates();
    m_editMenu->setEnabled(true);
}

void RuxEditorWindow::hideDockWidgets(bool all, bool remember)
{
    const QByteArray layout = saveState(0);
    bool hidden = false;
    for (QDockWidget* dock : std::as_const(m_docks)) {
        if (!dock->isVisibleTo(dock->parentWidget()))
            continue;
        if (!all && dock->isFloating())
            continue;
        dock->setVisible(false);
        hidden = true;
    }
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
        if (auto* updatable = qobject_cast<IRUVUpdatableAction*>(action))
            updatable->updateState();
    }
}

void RuxEditorWindow::cleanup()
{
    close();
}

void RuxEditorWindow::setFormattedWindowTitle()
{
    const QString application = QCoreApplication::applicationName();
    if (isStartpageActive()) {
        setWindowTitle(application);
        return;
    }
    const QString shown = m_filePath.isEmpty() ? m_transformer.info.name : m_filePath;
    setWindowTitle(shown.isEmpty() ? application : application + kFormattedDash + shown);
}

// ---- the configuration dock, the pane gate and the event filter ----------------------------

int RuxEditorWindow::getActiveConfigurationPane() const
{
    const QWidget* current = m_configurationStack->currentWidget();
    if (current == m_portManager->propertiesPane())
        return 0;
    if (current == m_portManager->paneStack())
        return 1;
    return 2;
}

void RuxEditorWindow::updatePortConfigDock()
{
    QWidget* target = m_portManager->selectedPort().isNull()
                          ? static_cast<QWidget*>(m_portManager->propertiesPane())
                          : m_portManager->paneStack();
    if (m_configurationStack->currentWidget() == target || isStartpageActive())
        return;
    m_configurationStack->setCurrentWidget(target);
    m_builderController->setPreviewPaneActive(false);
    updateActionStates();
}

void RuxEditorWindow::onParameterChanged()
{
    const QList<QString> names = m_builderController->formDefinition().parameterNames();
    m_executionPane->setAccordianParameters(names);
    m_portManager->updateParameterNames(names);
}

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
            candidate = m_portManager;
            found.inside = page;
        }
    }
    found.pane = dynamic_cast<IRuxOperationWidget*>(candidate);
    if (found.pane)
        found.dock = dock;
    return found;
}

bool RuxEditorWindow::forEachOperationPane(const std::function<bool(const DockOperationPane&)>& visit) const
{
    for (QDockWidget* dock : m_docks) {
        const DockOperationPane entry = operationPaneOf(dock);
        if (entry.pane && !visit(entry))
            return false;
    }
    return true;
}

bool RuxEditorWindow::dockWidgetFilter(QWidget* widget, bool& interrupted)
{
    if (m_showingErrors)
        return false;
    const bool everyPaneWentOn = forEachOperationPane([&](const DockOperationPane& entry) {
        if (isChildWidget(entry.inside, widget) || entry.dock->visibleRegion().isEmpty())
            return true;
        return entry.pane->endOperation(interrupted) != 2;
    });
    return !everyPaneWentOn;
}

bool RuxEditorWindow::commitPendingOperations()
{
    bool interrupted = false;
    return forEachOperationPane(
        [&](const DockOperationPane& entry) { return entry.pane->endOperation(interrupted) != 2; });
}

bool RuxEditorWindow::showAllOperationWidgetError()
{
    const QScopedValueRollback<bool> showingErrors(m_showingErrors, true);
    QStringList messages;
    forEachOperationPane([&](const DockOperationPane& entry) {
        const QString message = entry.pane->getWarningMessage();
        if (!message.isEmpty())
            messages.append(message);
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

bool RuxEditorWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::MouseButtonPress)
        return false;
    if (IRuxEditorWindow::instance() != this || !watched || !watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);

    bool interrupted = false;
    if (dockWidgetFilter(widget, interrupted))
        return true;

    if (isChildWidget(m_portManager, widget)) {
        m_builderController->deselectAll();
        updatePortConfigDock();
        return false;
    }
    if (isChildWidget(m_builderController->previewPane(), widget)) {
        m_portManager->deselectAll();
        QWidget* builderPane = m_builderController->configurationPane();
        if (m_configurationStack->currentWidget() != builderPane) {
            m_configurationStack->setCurrentWidget(builderPane);
            m_builderController->setPreviewPaneActive(true);
            updateActionStates();
        }
    }

    // A press on a tool button that made a pane ask about its input: the user chose to go
    // on, so the button's action still runs, once.
    auto* button = qobject_cast<QToolButton*>(widget);
    if (button && interrupted && button->defaultAction()) {
        button->defaultAction()->activate(QAction::Trigger);
        return true;
    }
    return false;
}

// ---- the definition assembled from the panes ---------------------------------------------

ui::xform::def::Transformer RuxEditorWindow::currentTransformer() const
{
    ui::xform::def::Transformer result = m_transformer;
    m_portManager->propertiesPane()->updateInfo(result.info);

    const int current = m_currentVersion;
    const auto hasCurrent = [current](const ui::xform::def::TransformerVersion& version) {
        return version.version == current;
    };
    if (std::none_of(result.versions.cbegin(), result.versions.cend(), hasCurrent)) {
        ui::xform::def::TransformerVersion added;
        added.version = current;
        result.versions.append(added);
    }
    std::stable_sort(result.versions.begin(), result.versions.end(),
                     [](const ui::xform::def::TransformerVersion& a,
                        const ui::xform::def::TransformerVersion& b) { return a.version > b.version; });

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

// ---- window state, recent files and closing ----------------------------------------------

QByteArray RuxEditorWindow::builtInWindowGeometry()
{
    return QByteArray::fromHex(kMainWindowGeometry);
}

QByteArray RuxEditorWindow::builtInWindowLayout()
{
    return QByteArray::fromHex(kMainWindowLayout);
}

QSize RuxEditorWindow::sizeHint() const
{
    return QRUVDialog::maximumRuvDialogSize(QPoint(0, 0), false).boundedTo(kLargestPreferredSize);
}

void RuxEditorWindow::restoreWindowState()
{
    const bool onStartPage = isStartpageActive();
    if (ui::core::SettingsManager::instance()->useBuiltInDefaults()) {
        restoreGeometry(builtInWindowGeometry());
        m_rememberedLayout = builtInWindowLayout();
        restoreState(m_rememberedLayout, 0);
        resize(sizeHint());
    } else {
        const std::unique_ptr<QSettings> settings = applicationSettings(this);
        settings->beginGroup(kWindowStatesGroup);
        restoreGeometry(settings->value(kMainWindowPositionKey, builtInWindowGeometry()).toByteArray());
        m_rememberedLayout = settings->value(kMainWindowLayoutKey, builtInWindowLayout()).toByteArray();
        restoreState(m_rememberedLayout, 0);
        if (settings->contains(kSplitterLocationKey))
            m_splitter->restoreState(settings->value(kSplitterLocationKey).toByteArray());
        if (!settings->contains(kMainWindowPositionKey))
            resize(sizeHint());
        settings->endGroup();
    }
    if (onStartPage)
        hideDockWidgets(true, false);
}

void RuxEditorWindow::closeEvent(QCloseEvent* event)
{
    // Closing by shortcut or by the window manager moves no focus, so edits still pending in
    // a pane are committed here.
    if (!showAllOperationWidgetError() || !commitPendingOperations()) {
        event->ignore();
        return;
    }
    showNormal();
    // The stored layout is the main page's, with its docks.
    if (isStartpageActive() && !m_rememberedLayout.isEmpty())
        restoreState(m_rememberedLayout, 0);
    if (!ui::core::SettingsManager::instance()->useBuiltInDefaults()) {
        const std::unique_ptr<QSettings> settings = applicationSettings(this);
        settings->beginGroup(kWindowStatesGroup);
        settings->setValue(kMainWindowPositionKey, saveGeometry());
        settings->setValue(kMainWindowLayoutKey, saveState(0));
        settings->setValue(kMainWindowSavedBuildKey, kRUV_buildNum);
        settings->setValue(kSplitterLocationKey, m_splitter->saveState());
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

RecentFileAction* RuxEditorWindow::createNewRecentFileAction(unsigned int number)
{
    auto* action = new RecentFileAction(this, m_recentFileManager, number);
    connect(action, &RecentFileAction::executed, this, &RuxEditorWindow::startFile);
    return action;
}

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
    if (index < m_recentFileActions.size()) {
        m_recentFileActions.at(index)->onTriggered();
        return;
    }
    // The start page lists the entry, the File menu not yet.
    const std::unique_ptr<RecentFileAction> entry(createNewRecentFileAction(unsigned(index) + 1));
    entry->onTriggered();
}

void RuxEditorWindow::startFile(const QString& path)
{
    if (QFileInfo::exists(path)) {
        openTransformer(path);
        return;
    }
    const bool remove = QRUVMessageBox::showQuestion(
        this, tr("File <b>%1</b> does not exist.").arg(QRUVMessageBox::htmlEscaped(path)),
        tr("Remove it from recent files?"), tr("Opening Transformer"), QString());
    if (!remove)
        return;
    m_recentFileManager->removeRecentFile(path);
    updateRecentFileList();
    m_startPage->load();
}

void RuxEditorWindow::openTransformer(const QString& path)
{
    // Reading definition files is not part of the window yet: the file stays listed and
    // nothing is shown.
    (void)path;
}

// ---- first cuts of the document methods ---------------------------------------------------
// Stand-ins until the document code (open, save, versions) is part of the window: the
// unsaved-changes question lets every caller go on, and a new version is not made.

int RuxEditorWindow::showUnsavedChangesDialog(const QString& prefix)
{
    (void)prefix;
    return 1;
}

void RuxEditorWindow::newVersion()
{
}
