#include "ruxexecutionparameterswidget.h"

RuxExecutionParameters::RuxExecutionParameters(QWidget* parent)
    : QWidget(parent)
{
}

RuxExecutionParameters::~RuxExecutionParameters() = default;

void RuxExecutionParameters::setAccordianParameters(const QList<QString>& names)
{
    (void)names;
}

void RuxExecutionParameters::setExecutionParameters(const ui::xform::def::TransformerVersion& version)
{
    m_featureHolding = version.featureHolding;
    m_template = version.executionTemplate;
}

void RuxExecutionParameters::getExecutionParameters(ui::xform::def::TransformerVersion& version) const
{
    version.featureHolding = m_featureHolding;
    version.executionTemplate = m_template;
}

int RuxExecutionParameters::endOperation(bool& invalid)
{
    (void)invalid;
    return 1;
}

QString RuxExecutionParameters::getWarningMessage() const
{
    return QString();
}
