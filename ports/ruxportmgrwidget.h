#pragma once

#include <QList>
#include <QScrollArea>
#include <QSet>
#include <QString>

#include <vector>

#include "iruxoperationwidget.h"
#include "portidentifier.h"
#include "transformer.h"

class QStackedWidget;
class RuxTransformerProperties;

// The port list of the version on show: a header row with the transformer's name, then one
// row per input port and one per output port. It owns those ports while they are edited,
// the panes that edit the selected port and the transformer properties pane; the main window
// shows the panes as pages of its configuration dock.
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
    void setTransformer(const ui::xform::def::Transformer& transformer, int version);

    std::vector<ui::xform::def::InputPort> inputPorts() const;
    std::vector<ui::xform::def::OutputPort> outputPorts() const;

    QList<PortIdentifier> selectedPorts(bool primaryFirst) const;
    PortIdentifier selectedPort() const;
    bool isInputPort(const PortIdentifier& id) const;
    bool isOutputPort(const PortIdentifier& id) const;

    bool canMove(bool up);
    bool canCopySelected() const;
    void deleteSelectedPorts();
    void copySelectedPorts();
    void cutSelectedPorts();
    void pastePorts();

    QSet<QString> getPortNames() const;
    QString getUniquePortName(const QString& base) const;
    QList<QString> getInputPortDisplayNames() const;
    QList<QString> getOutputPortDisplayNames() const;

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

private:
    RuxTransformerProperties* m_propertiesPane = nullptr;
    QStackedWidget* m_paneStack = nullptr;
    std::vector<ui::xform::def::InputPort> m_inputs;
    std::vector<ui::xform::def::OutputPort> m_outputs;
};
