#include "portfixtures.h"

#include <QLayout>

#include "qruvselectionframe.h"
#include "ruxportmgrwidget.h"

char* toString(const PortIdentifier& id)
{
    const QString text = QStringLiteral("{template \"%1\", name \"%2\", display \"%3\", %4}")
                             .arg(id.templateName, id.name, id.displayName,
                                  id.isInput ? QStringLiteral("input") : QStringLiteral("output"));
    return qstrdup(text.toUtf8().constData());
}

namespace portfixtures {

using ui::xform::def::InputPort;
using ui::xform::def::OutputPort;

InputPort inputPort(const QString& name, const QString& displayName)
{
    InputPort port;
    port.name = name;
    if (!displayName.isEmpty())
        port.displayName = displayName;
    return port;
}

OutputPort outputPort(const QString& name, const QString& displayName)
{
    OutputPort port;
    port.name = name;
    if (!displayName.isEmpty())
        port.displayName = displayName;
    return port;
}

ui::xform::def::Transformer transformerWith(const QStringList& inputs, const QStringList& outputs)
{
    ui::xform::def::TransformerVersion version;
    version.version = 1;
    for (const QString& name : inputs)
        version.inputPorts.push_back(inputPort(name));
    for (const QString& name : outputs)
        version.outputPorts.push_back(outputPort(name));
    ui::xform::def::Transformer transformer;
    transformer.info.name = QStringLiteral("fixture.Ports");
    transformer.versions.append(version);
    return transformer;
}

QList<QRUVSelectionFrame*> rows(const RuxPortMgrWidget& panel)
{
    QList<QRUVSelectionFrame*> result;
    const QLayout* layout = panel.widget()->layout();
    for (int i = 0; i < layout->count(); ++i) {
        if (auto* frame = qobject_cast<QRUVSelectionFrame*>(layout->itemAt(i)->widget()))
            result.append(frame);
    }
    return result;
}

QStringList rowNames(const RuxPortMgrWidget& panel)
{
    QStringList names;
    for (const QRUVSelectionFrame* frame : rows(panel))
        names.append(frame->portBanner() ? frame->portName() : QStringLiteral("header"));
    return names;
}

QStringList portNames(const RuxPortMgrWidget& panel)
{
    QStringList names;
    for (const InputPort& port : panel.inputPorts())
        names.append(port.name);
    for (const OutputPort& port : panel.outputPorts())
        names.append(port.name);
    return names;
}

QString selectionState(const RuxPortMgrWidget& panel)
{
    QString state;
    for (const QRUVSelectionFrame* frame : rows(panel))
        state += frame->isSelectedPrimary() ? QLatin1Char('P')
                 : frame->isSelected()      ? QLatin1Char('s')
                                            : QLatin1Char('-');
    return state;
}

void setSelectionState(RuxPortMgrWidget& panel, const QString& state)
{
    panel.deselectAll();
    const QList<QRUVSelectionFrame*> frames = rows(panel);
    for (qsizetype i = 0; i < state.size() && i < frames.size(); ++i) {
        if (state.at(i) == QLatin1Char('P'))
            frames.at(i)->select(true);
    }
    for (qsizetype i = 0; i < state.size() && i < frames.size(); ++i) {
        if (state.at(i) == QLatin1Char('s'))
            frames.at(i)->select(false);
    }
}

} // namespace portfixtures
