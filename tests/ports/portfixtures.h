#pragma once

// Small definitions and helpers the port list tests share.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "portidentifier.h"
#include "ports.h"
#include "transformer.h"

class PortTestWindow;
class QRUVSelectionFrame;
class QWidget;
class RuxPortMgrWidget;

// How QCOMPARE prints an identifier.
char* toString(const PortIdentifier& id);

namespace portfixtures {

// The identifier of a port with only a name.
PortIdentifier inId(const QString& name);
PortIdentifier outId(const QString& name);

ui::xform::def::InputPort inputPort(const QString& name, const QString& displayName = QString());
// A conditional flag of a port, an attribute or a preserve rule, as files hold them.
bexa::dll::optional<ui::param::def::DynamicProperty<bool>> conditionalFlag(bool value);
ui::xform::def::OutputPort outputPort(const QString& name, const QString& displayName = QString());

// Version 1 of a transformer "fixture.Ports" with input and output ports of these names.
ui::xform::def::Transformer transformerWith(const QStringList& inputs, const QStringList& outputs);

// examples/sample.ruxj; its read errors go to `errors`.
ui::xform::def::Transformer sampleTransformer(QList<QString>& errors);

// A new test window, shown, showing that version; null when the window was not exposed.
std::unique_ptr<PortTestWindow> showInWindow(const ui::xform::def::Transformer& transformer,
                                             int version = 1);

// The rows in layout order, the header first.
QList<QRUVSelectionFrame*> rows(const RuxPortMgrWidget& panel);
// The names of the rows' ports in layout order, "header" for the header row: the order the
// user sees, which must match the stored ports.
QStringList rowNames(const RuxPortMgrWidget& panel);
// The stored ports' names, inputs then outputs.
QStringList portNames(const RuxPortMgrWidget& panel);
// The next row that Tab moves to from this one.
QWidget* nextRowForTab(QWidget* row);
// The rows Tab walks through from the header, by port name.
QStringList tabOrder(const RuxPortMgrWidget& panel);

// The selection as one character per row in layout order: 'P' the primary row, 's' a
// secondary row, '-' not selected.
QString selectionState(const RuxPortMgrWidget& panel);
// Selects rows by such a text (the primary row first, then the secondary rows).
void setSelectionState(RuxPortMgrWidget& panel, const QString& state);

} // namespace portfixtures
