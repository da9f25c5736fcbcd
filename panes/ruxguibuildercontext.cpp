/*
 * Gives the parameter-form builder its surroundings: a form with user parameters, attributes to
 * choose from, a document name and an undo stack. The contexts answer from a stored pointer or a
 * fixed sample list. The callback stores nothing and asks the current editor window on each call;
 * without a window it answers an empty name and a null stack.
 */
#include "ruxguibuildercontext.h"

#include <memory>

#include "iruxeditorwindow.h"
#include "qruvapplicationoperationstack.h"
#include "ruvcore.h"
#include "ruxpaneoperations.h"
#include "transformer.h"

RuxGuiBuilderContext::RuxGuiBuilderContext() = default;
RuxGuiBuilderContext::~RuxGuiBuilderContext() = default;

// Only the address is kept, so later changes to the form are visible without another call. Until
// the first call getUserParameters returns null.
void RuxGuiBuilderContext::setForm(const ui::param::def::Form& form)
{
    m_form = &form;
}

const ui::param::def::Form* RuxGuiBuilderContext::getUserParameters() const
{
    return m_form;
}

bool RuxGuiBuilderContext::getAttributeList(const QString& name, const ui::param::def::Parameter& parameter,
                                            QList<ruw::AttributeDef>& attributes) const
{
    (void)name;
    (void)parameter;
    (void)attributes;
    return false;
}

RuxGuiBuilderCallback::RuxGuiBuilderCallback() = default;
RuxGuiBuilderCallback::~RuxGuiBuilderCallback() = default;

QString RuxGuiBuilderCallback::docName() const
{
    IRuxEditorWindow* window = IRuxEditorWindow::instance();
    return window ? window->currentTransformer().info.name : QString();
}

// The operation keeps the address of `holder` itself, not of the form inside, so `holder` must
// outlive the operation on the stack. `first` and `second` are read only while it is being built.
// Without a stack nothing is applied.
void RuxGuiBuilderCallback::applyDefaultsFromPreview(std::unique_ptr<ui::param::model::Form>& holder,
                                                     const ui::param::model::Form& first,
                                                     const ui::param::model::Form& second) const
{
    if (QRUVApplicationOperationStack* stack = operationStack())
        stack->doOperation(std::make_unique<QRUVPreviewEditDefaultsOperation>(holder, first, second));
}

QRUVApplicationOperationStack* RuxGuiBuilderCallback::operationStack() const
{
    IRuxEditorWindow* window = IRuxEditorWindow::instance();
    return window ? window->operationStack() : nullptr;
}

RuxGuiBuilderTestContext::RuxGuiBuilderTestContext() = default;
RuxGuiBuilderTestContext::~RuxGuiBuilderTestContext() = default;

QList<ruw::AttributeDef> RuxGuiBuilderTestContext::getAttributeList() const
{
    // "{}" marks a list, "." a member of a structure.
    static const char* const kNames[] = {
        "testAttr",
        "testListAttr{}",
        "testStructuredListAttr{}.item1",
        "testStructuredListAttr{}.item2",
        "testNestedListAttr{}.nestedList{}",
        "testNestedListAttr{}.nestedStructuredList{}.item1",
        "testNestedListAttr{}.nestedStructuredList{}.item2",
    };
    QList<ruw::AttributeDef> attributes;
    for (const char* name : kNames)
        attributes.append({QString::fromLatin1(name), ui::core::Core::kDefaultAttributeType, QString(), QString()});
    return attributes;
}

// Entries already in the list stay, and repeated calls add duplicates: two calls on an empty list
// leave 14 entries.
bool RuxGuiBuilderTestContext::getAttributeList(const QString& name, const ui::param::def::Parameter& parameter,
                                                QList<ruw::AttributeDef>& attributes) const
{
    (void)name;
    (void)parameter;
    attributes.append(getAttributeList());
    return true;
}
