/*
 * Hosts the port list, the form builder and the panes in one window and keeps them in step.
 * showVersion loads a version into all of them, and currentTransformer collects their values back
 * into a copy of what was loaded. User input passes through eventFilter, which first ends pending
 * edits elsewhere and then moves the selection and the configuration page between port list and
 * builder. Undo steps go to one stack, which showVersion and the destructor clear.
 */
#include "porttestwindow.h"

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QSplitter>
#include <QStackedWidget>

#include <algorithm>

#include "editorconstants.h"
#include "iruxoperationwidget.h"
#include "qruvapplicationoperationstack.h"
#include "qruvguibuildercontroller.h"
#include "qruvwidgetutil.h"
#include "ruxexecutionparameterswidget.h"
#include "ruxguibuildercontext.h"
#include "ruxportmgrwidget.h"
#include "ruxtransformerproperties.h"
#include "ruxupgradepropertieswidget.h"
#include "ruxversioninfowidget.h"

PortTestWindow::PortTestWindow()
{
    setWindowTitle(QStringLiteral("Port test window"));
    setInstance(this);
    m_stack = new QRUVApplicationOperationStack(this);
    m_context = std::make_unique<RuxGuiBuilderContext>();
    m_callback = std::make_unique<RuxGuiBuilderCallback>();
    // The controller is given the context and the callback by reference. Members are destroyed in
    // reverse order of declaration, so the controller goes before both; keep that order in the
    // class.
    m_builder = std::make_unique<QRUVGuiBuilderController>(*m_context, *m_callback, *this);
    m_context->setForm(m_builder->formDefinition());

    auto* splitter = new QSplitter(this);
    m_portManager = new RuxPortMgrWidget(this);
    m_executionPane = new RuxExecutionParameters(this);
    m_upgradePane = new RuxUpgradePropertiesWidget(this);
    m_versionInfoPane = new RuxVersionInfoWidget(this);
    splitter->addWidget(m_portManager);
    splitter->addWidget(m_builder->previewPane());
    setCentralWidget(splitter);

    const auto addDock = [this](const QString& objectName, QWidget* content, Qt::DockWidgetArea area) {
        auto* dock = new QDockWidget(objectName, this);
        // dock() finds docks by this object name, so it has to be unique among them.
        dock->setObjectName(objectName);
        dock->setWidget(content);
        addDockWidget(area, dock);
        m_docks.append(dock);
    };
    auto* configurationDock = new QDockWidget(kConfigDockObjName, this);
    m_configurationStack = new QStackedWidget(configurationDock);
    // The three pages share one dock. getActiveConfigurationPane tells them apart by widget, as 0,
    // 1 and 2 in this order.
    m_configurationStack->addWidget(m_portManager->propertiesPane());
    m_configurationStack->addWidget(m_portManager->paneStack());
    m_configurationStack->addWidget(m_builder->configurationPane());
    configurationDock->setObjectName(kConfigDockObjName);
    configurationDock->setWidget(m_configurationStack);
    addDockWidget(Qt::RightDockWidgetArea, configurationDock);
    m_docks.append(configurationDock);
    addDock(kExecutionParameters, m_executionPane, Qt::BottomDockWidgetArea);
    addDock(kVersionInfo, m_versionInfoPane, Qt::RightDockWidgetArea);
    addDock(kUpgradeProperties, m_upgradePane, Qt::RightDockWidgetArea);

    connect(m_portManager, &RuxPortMgrWidget::primarySelectionChanged, this,
            &PortTestWindow::updatePortConfigDock);
    connect(m_portManager, &RuxPortMgrWidget::portListChanged, m_upgradePane,
            &RuxUpgradePropertiesWidget::onPortListChanged);
    connect(m_builder.get(), &QRUVGuiBuilderController::parametersChanged, this, [this] {
        const QList<QString> names = m_builder->formDefinition().parameterNames();
        m_executionPane->setAccordianParameters(names);
        m_portManager->updateParameterNames(names);
    });
    // Installed on the application, the filter sees the events of every widget, not just this
    // window's. It comes last because it uses the stack pages, panes and docks created above.
    qApp->installEventFilter(this);
    resize(1200, 800);
}

PortTestWindow::~PortTestWindow()
{
    // The filter goes first, so that focus events during teardown no longer reach members that are
    // being destroyed. The undo steps are cleared while the panels and the builder still exist.
    qApp->removeEventFilter(this);
    setInstance(nullptr);
    m_stack->clear();
}

void PortTestWindow::showVersion(const ui::xform::def::Transformer& transformer, int version)
{
    m_transformer = transformer;
    m_version = version;
    m_portManager->setTransformer(transformer, version);
    const auto found = std::find_if(transformer.versions.cbegin(), transformer.versions.cend(),
                                    [version](const auto& v) { return v.version == version; });
    // An unknown version number gives an empty version, so the builder and the panes are emptied
    // instead of keeping the previous content.
    const ui::xform::def::TransformerVersion shown =
        found != transformer.versions.cend() ? *found : ui::xform::def::TransformerVersion{};
    m_builder->setForm(shown.form, QString());
    // Read after setForm, since the names must come from the form just loaded.
    const QList<QString> names = m_builder->formDefinition().parameterNames();
    m_portManager->updateParameterNames(names);
    m_executionPane->setAccordianParameters(names);
    m_executionPane->setExecutionParameters(shown);
    m_versionInfoPane->initializeChangeLog(shown.changeLog, shown.upgradeWarning, shown.comments);
    m_upgradePane->initializeUpgradeProperties(version, transformer.versions);
    m_portManager->selectHeader();
    // Cleared last, so that no step from the previous version, or from the loading itself, can be
    // undone.
    m_stack->clear();
}

ui::xform::def::Transformer PortTestWindow::currentTransformer() const
{
    // Starting from the loaded copy keeps the other versions unchanged. The ports come from the
    // stored lists, so an edit still pending in the port pane is not included.
    ui::xform::def::Transformer result = m_transformer;
    m_portManager->propertiesPane()->updateInfo(result.info);
    for (ui::xform::def::TransformerVersion& version : result.versions) {
        if (version.version != m_version)
            continue;
        version.form = m_builder->formDefinition();
        version.inputPorts = m_portManager->inputPorts();
        version.outputPorts = m_portManager->outputPorts();
        version.changeLog = m_versionInfoPane->getChangeLog();
        version.upgradeWarning = m_versionInfoPane->getUpgradeWarning();
        version.comments = m_versionInfoPane->getComments();
        m_executionPane->getExecutionParameters(version);
        m_upgradePane->getUpgradeProperties(version.upgradeProperties);
        break;
    }
    return result;
}

int PortTestWindow::getActiveConfigurationPane() const
{
    QWidget* current = m_configurationStack->currentWidget();
    if (current == m_portManager->propertiesPane())
        return 0;
    if (current == m_portManager->paneStack())
        return 1;
    return 2;
}

QDockWidget* PortTestWindow::dock(const QString& objectName) const
{
    for (QDockWidget* candidate : m_docks) {
        if (candidate->objectName() == objectName)
            return candidate;
    }
    return nullptr;
}

void PortTestWindow::raiseDock(const QString& objectName)
{
    // Logged before the lookup, so a call is recorded even when no dock has that name.
    raiseLog.append(objectName);
    if (QDockWidget* found = dock(objectName)) {
        found->show();
        found->raise();
    }
}

void PortTestWindow::raiseConfigDockWidget()
{
    raiseDock(kConfigDockObjName);
}

void PortTestWindow::raiseExecutionParameterDockWidget()
{
    raiseDock(kExecutionParameters);
}

void PortTestWindow::raiseUpgradePropertiesDockWidget()
{
    raiseDock(kUpgradeProperties);
}

void PortTestWindow::raiseVersionInfoDockWidget()
{
    raiseDock(kVersionInfo);
}

void PortTestWindow::focusXformerConfigurationWidget()
{
    // Logs its own word instead of going through raiseDock, so a test can tell this call from
    // raiseConfigDockWidget, which raises the same dock.
    raiseLog.append(QStringLiteral("focusXformer"));
    if (QDockWidget* found = dock(kConfigDockObjName)) {
        found->show();
        found->raise();
    }
    m_portManager->selectHeader();
}

void PortTestWindow::updatePortConfigDock()
{
    // With no port selected, as on the header row, the transformer properties are shown. The cast
    // gives both branches of the conditional a common pointer type.
    QWidget* target = m_portManager->selectedPort().isNull()
                          ? static_cast<QWidget*>(m_portManager->propertiesPane())
                          : m_portManager->paneStack();
    if (m_configurationStack->currentWidget() != target) {
        m_configurationStack->setCurrentWidget(target);
        m_builder->setPreviewPaneActive(false);
    }
}

bool PortTestWindow::endOtherOperations(QWidget* widget)
{
    for (QDockWidget* candidate : std::as_const(m_docks)) {
        QWidget* content = candidate->widget();
        QWidget* inside = content;
        IRuxOperationWidget* pane = nullptr;
        // The configuration dock holds a stack, so the owner of the edit depends on the page: the
        // port manager ends the edits of its pane stack. On the builder's page pane stays null and
        // the dock is skipped.
        if (content == m_configurationStack) {
            QWidget* page = m_configurationStack->currentWidget();
            if (page == m_portManager->propertiesPane()) {
                pane = m_portManager->propertiesPane();
                inside = page;
            } else if (page == m_portManager->paneStack()) {
                pane = m_portManager;
                inside = page;
            }
        } else {
            pane = dynamic_cast<IRuxOperationWidget*>(content);
        }
        // A widget inside the pane keeps that pane's edit open. A dock that is closed or hidden
        // behind another tab has an empty visible region and is not asked. A port row lies outside
        // the pane stack, so clicking one does end the edit.
        if (!pane || isChildWidget(inside, widget) || candidate->visibleRegion().isEmpty())
            continue;
        bool invalid = false;
        const int answer = pane->endOperation(invalid);
        endOperationAnswers.append(answer);
        // Stops at the first refusal; panes asked earlier have already ended their edits, and
        // later ones are not asked.
        if (answer == 2)
            return true;
    }
    return false;
}

bool PortTestWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::FocusIn && event->type() != QEvent::MouseButtonPress)
        return false;
    // The type check makes the static_cast below valid, as an application filter also receives
    // events for objects that are not widgets.
    if (IRuxEditorWindow::instance() != this || !watched->isWidgetType())
        return false;
    QWidget* widget = static_cast<QWidget*>(watched);
    // Must come before the selection changes below, because deselecting or selecting another row
    // discards a pending edit instead of committing it. Returning true swallows the event, so the
    // clicked row is not selected.
    if (endOtherOperations(widget))
        return true;
    if (isChildWidget(m_portManager, widget)) {
        m_builder->deselectAll();
        // Called directly because pressing a row that is already primary need not change the
        // primary selection, yet the builder's page may still be on show.
        updatePortConfigDock();
    } else if (isChildWidget(m_builder->previewPane(), widget)) {
        m_portManager->deselectAll();
        if (m_configurationStack->currentWidget() != m_builder->configurationPane()) {
            m_configurationStack->setCurrentWidget(m_builder->configurationPane());
            m_builder->setPreviewPaneActive(true);
        }
    }
    return false;
}
