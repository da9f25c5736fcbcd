#include "ruxportmgrwidget.h"

#include <QStackedWidget>

#include "iruxeditorwindow.h"
#include "ruvstringlist.h"
#include "ruxtransformerproperties.h"

RuxPortMgrWidget::RuxPortMgrWidget(QWidget* parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    m_propertiesPane = new RuxTransformerProperties(false, parent);
    m_paneStack = new QStackedWidget(this);
    m_paneStack->addWidget(new QWidget(m_paneStack));
    m_paneStack->addWidget(new QWidget(m_paneStack));
}

RuxPortMgrWidget::~RuxPortMgrWidget() = default;

void RuxPortMgrWidget::setTransformer(const ui::xform::def::Transformer& transformer, int version)
{
    m_inputs.clear();
    m_outputs.clear();
    m_propertiesPane->setInfo(transformer.info);
    for (const ui::xform::def::TransformerVersion& candidate : transformer.versions) {
        if (candidate.version == version) {
            m_inputs = candidate.inputPorts;
            m_outputs = candidate.outputPorts;
            break;
        }
    }
    emit portListChanged(getInputPortDisplayNames(), getOutputPortDisplayNames());
}

std::vector<ui::xform::def::InputPort> RuxPortMgrWidget::inputPorts() const
{
    return m_inputs;
}

std::vector<ui::xform::def::OutputPort> RuxPortMgrWidget::outputPorts() const
{
    return m_outputs;
}

QList<PortIdentifier> RuxPortMgrWidget::selectedPorts(bool primaryFirst) const
{
    (void)primaryFirst;
    return {};
}

PortIdentifier RuxPortMgrWidget::selectedPort() const
{
    return PortIdentifier();
}

bool RuxPortMgrWidget::isInputPort(const PortIdentifier& id) const
{
    for (const ui::xform::def::InputPort& port : m_inputs) {
        if (id == port)
            return true;
    }
    return false;
}

bool RuxPortMgrWidget::isOutputPort(const PortIdentifier& id) const
{
    for (const ui::xform::def::OutputPort& port : m_outputs) {
        if (id == port)
            return true;
    }
    return false;
}

bool RuxPortMgrWidget::canMove(bool up)
{
    (void)up;
    return false;
}

bool RuxPortMgrWidget::canCopySelected() const
{
    return false;
}

void RuxPortMgrWidget::deleteSelectedPorts() {}
void RuxPortMgrWidget::copySelectedPorts() {}
void RuxPortMgrWidget::cutSelectedPorts() {}
void RuxPortMgrWidget::pastePorts() {}

QSet<QString> RuxPortMgrWidget::getPortNames() const
{
    QSet<QString> names;
    for (const ui::xform::def::InputPort& port : m_inputs)
        names.insert(port.name);
    for (const ui::xform::def::OutputPort& port : m_outputs)
        names.insert(port.name);
    return names;
}

QString RuxPortMgrWidget::getUniquePortName(const QString& base) const
{
    return ui::core::findNewName(base, getPortNames(), 0, QLatin1Char('_'));
}

QList<QString> RuxPortMgrWidget::getInputPortDisplayNames() const
{
    QList<QString> names;
    for (const ui::xform::def::InputPort& port : m_inputs)
        names.append(port.getDisplayText());
    return names;
}

QList<QString> RuxPortMgrWidget::getOutputPortDisplayNames() const
{
    QList<QString> names;
    for (const ui::xform::def::OutputPort& port : m_outputs)
        names.append(port.getDisplayText());
    return names;
}

void RuxPortMgrWidget::deselectAll() {}

void RuxPortMgrWidget::selectHeader()
{
    if (IRuxEditorWindow* window = IRuxEditorWindow::instance())
        window->raiseConfigDockWidget();
    emit primarySelectionChanged();
    emit selectionChanged();
}

void RuxPortMgrWidget::updateParameterNames(const QList<QString>& names)
{
    (void)names;
}

void RuxPortMgrWidget::updateInputPortNames() {}

int RuxPortMgrWidget::endOperation(bool& invalid)
{
    (void)invalid;
    return 1;
}

QString RuxPortMgrWidget::getWarningMessage() const
{
    return QString();
}

void RuxPortMgrWidget::onPortNameChanged() {}
