/*
 * Builds small transformers for the port tests and turns the state of a port list into short texts
 * that a test can compare in one line. Definitions go from single ports to a whole transformer,
 * which showInWindow loads into a test window. The readers build on rows(), which takes the frames
 * from the panel's layout, so index 0 is the header and index 1 the first port. Names read from
 * the rows and from the stored ports come by separate routes, so comparing them shows when the two
 * disagree.
 */
#include "portfixtures.h"

#include <QFile>
#include <QLayout>
#include <QTest>

#include "porttestwindow.h"
#include "qruvselectionframe.h"
#include "ruxportmgrwidget.h"
#include "xformdef.h"

char* toString(const PortIdentifier& id)
{
    // The multi-argument arg() replaces all places in one pass, so a "%2" inside a template name
    // is printed as it is.
    const QString text = QStringLiteral("{template \"%1\", name \"%2\", display \"%3\", %4}")
                             .arg(id.templateName, id.name, id.displayName,
                                  id.isInput ? QStringLiteral("input") : QStringLiteral("output"));
    // QtTest releases this text with delete[], so it must be a heap copy made by qstrdup.
    return qstrdup(text.toUtf8().constData());
}

namespace portfixtures {

using ui::xform::def::InputPort;
using ui::xform::def::OutputPort;

PortIdentifier inId(const QString& name)
{
    return PortIdentifier(QString(), name, QString(), true);
}

PortIdentifier outId(const QString& name)
{
    return PortIdentifier(QString(), name, QString(), false);
}

namespace {
template <typename Port>
Port namedPort(const QString& name, const QString& displayName)
{
    Port port;
    port.name = name;
    // An empty argument leaves the optional unset, which is not equal to one that holds an empty
    // text.
    if (!displayName.isEmpty())
        port.displayName = displayName;
    return port;
}
} // namespace

InputPort inputPort(const QString& name, const QString& displayName)
{
    return namedPort<InputPort>(name, displayName);
}

OutputPort outputPort(const QString& name, const QString& displayName)
{
    return namedPort<OutputPort>(name, displayName);
}

// The result holds a value even for false: "set to false" and "not set" are different states.
bexa::dll::optional<ui::param::def::DynamicProperty<bool>> conditionalFlag(bool value)
{
    ui::param::def::DynamicProperty<bool> flag;
    flag.value = value;
    return flag;
}

ui::xform::def::Transformer transformerWith(const QStringList& inputs, const QStringList& outputs)
{
    ui::xform::def::TransformerVersion version;
    // Matches the default version of showInWindow. Repeated names are kept, so {"A", "A"} gives
    // two ports.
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

ui::xform::def::Transformer sampleTransformer(QList<QString>& errors)
{
    QFile file(QStringLiteral(VELMORA_EXAMPLES_DIR "/sample.ruxj"));
    if (!file.open(QIODevice::ReadOnly)) {
        // On failure the result is a default transformer, so callers have to look at the errors to
        // notice.
        errors.append(file.errorString());
        return {};
    }
    return ui::xform::def::toTransformer(QString::fromUtf8(file.readAll()), errors);
}

std::unique_ptr<PortTestWindow> showInWindow(const ui::xform::def::Transformer& transformer, int version)
{
    auto window = std::make_unique<PortTestWindow>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    window->showVersion(transformer, version);
    return window;
}

QList<QRUVSelectionFrame*> rows(const RuxPortMgrWidget& panel)
{
    QList<QRUVSelectionFrame*> result;
    const QLayout* layout = panel.widget()->layout();
    for (int i = 0; i < layout->count(); ++i) {
        // Layout items without a widget, such as spacers, and other widgets are skipped.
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

QWidget* nextRowForTab(QWidget* row)
{
    QWidget* next = row->nextInFocusChain();
    // The focus chain is a ring through all the window's widgets. Stopping at the start ends the
    // search when there is no other row; the row itself is then returned.
    while (next != row && !qobject_cast<QRUVSelectionFrame*>(next))
        next = next->nextInFocusChain();
    return next;
}

QStringList tabOrder(const RuxPortMgrWidget& panel)
{
    QStringList names;
    const QList<QRUVSelectionFrame*> frames = rows(panel);
    QWidget* at = frames.constFirst();
    // One step per row after the header: with a header and three ports, three names. The panel
    // must have at least one row.
    for (qsizetype i = 1; i < frames.size(); ++i) {
        at = nextRowForTab(at);
        names.append(static_cast<QRUVSelectionFrame*>(at)->portName());
    }
    return names;
}

QString selectionState(const RuxPortMgrWidget& panel)
{
    QString state;
    // The primary state is tested first, so a row that also counts as selected still gives 'P'.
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
    // Two passes, so that the primary row is selected first wherever it stands: for "sP" row 1
    // comes before row 0. Characters beyond the last row are ignored, and rows beyond the text
    // stay deselected.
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
