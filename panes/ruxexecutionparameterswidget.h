#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "iruxoperationwidget.h"
#include "transformer.h"

// The execution instructions of the version on show: the feature-holding mode and the
// instruction template, with the form's parameters offered for insertion.
class RuxExecutionParameters : public QWidget, public IRuxOperationWidget
{
    Q_OBJECT

public:
    explicit RuxExecutionParameters(QWidget* parent = nullptr);
    ~RuxExecutionParameters() override;

    // One entry per parameter name, standing for "$(" + name + ")".
    void setAccordianParameters(const QList<QString>& names);
    // Shows the version's mode and template and starts a fresh pending edit.
    void setExecutionParameters(const ui::xform::def::TransformerVersion& version);
    // Writes the mode and the template shown into `version`.
    void getExecutionParameters(ui::xform::def::TransformerVersion& version) const;

    int endOperation(bool& invalid) override;
    QString getWarningMessage() const override;

private:
    bexa::dll::optional<int> m_featureHolding;
    QList<QString> m_template;
};
