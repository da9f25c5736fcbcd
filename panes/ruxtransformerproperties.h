#pragma once

#include <QDialog>

#include "iruxoperationwidget.h"
#include "qruvqueryview.h"
#include "transformer.h"
#include "uiparammodelvalidator.h"

namespace ui::param::model {
class Form;
}

// The transformer's information as a parameter form: in the new-transformer dialog its
// package and name, alternate names and categories; as the configuration dock's page its
// alternate names, categories and developer comments, each edit one undo step.
class RuxTransformerProperties : public QRUVQueryView, public IRuxOperationWidget
{
    Q_OBJECT

public:
    RuxTransformerProperties(bool forNewDialog, QWidget* parent = nullptr);
    ~RuxTransformerProperties() override;

    // Shows a definition's information and starts a fresh pending edit.
    void setInfo(const ui::xform::def::TransformerInfo& info);
    // Writes what the form holds into `info`.
    void updateInfo(ui::xform::def::TransformerInfo& info) const;

    QString getWarningMessage() const override;
    int endOperation(bool& invalid) override;

private:
    RuxTransformerProperties(ui::param::model::Form* form, bool forNewDialog, QWidget* parent);

    ui::xform::def::TransformerInfo m_info;
};

// The rule of the new-transformer dialog's Package Name field.
class PackageNameValidateFunc : public ui::param::model::StringValidateFunc
{
public:
    bool operator()(const QString& text, QString& message) const override;
};
