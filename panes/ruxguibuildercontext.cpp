#include "ruxguibuildercontext.h"

#include "iruxeditorwindow.h"
#include "transformer.h"

RuxGuiBuilderContext::RuxGuiBuilderContext() = default;
RuxGuiBuilderContext::~RuxGuiBuilderContext() = default;

void RuxGuiBuilderContext::setForm(const ui::param::def::Form& form)
{
    m_form = &form;
}

const ui::param::def::Form* RuxGuiBuilderContext::getUserParameters() const
{
    return m_form;
}

RuxGuiBuilderCallback::RuxGuiBuilderCallback() = default;
RuxGuiBuilderCallback::~RuxGuiBuilderCallback() = default;

QString RuxGuiBuilderCallback::docName() const
{
    IRuxEditorWindow* window = IRuxEditorWindow::instance();
    return window ? window->currentTransformer().info.name : QString();
}

void RuxGuiBuilderCallback::applyDefaultsFromPreview(std::unique_ptr<ui::param::model::Form>& holder,
                                                     const ui::param::model::Form& first,
                                                     const ui::param::model::Form& second) const
{
    (void)holder;
    (void)first;
    (void)second;
}

QRUVApplicationOperationStack* RuxGuiBuilderCallback::operationStack() const
{
    IRuxEditorWindow* window = IRuxEditorWindow::instance();
    return window ? window->operationStack() : nullptr;
}

RuxGuiBuilderTestContext::RuxGuiBuilderTestContext() = default;
RuxGuiBuilderTestContext::~RuxGuiBuilderTestContext() = default;
