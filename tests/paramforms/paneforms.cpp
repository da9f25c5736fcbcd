/*
 * Both functions pass straight through to the panes' static form definitions and return them by
 * value.
 */
#include "paneforms.h"

namespace pd = ui::param::def;

namespace paneforms {

pd::Form transformerPropertiesForm(bool forNewDialog)
{
    return RuxTransformerProperties::formDefinition(forNewDialog);
}

pd::Form outputPortForm()
{
    return RuxOutputPortConfigurationWidget::formDefinition();
}

} // namespace paneforms
