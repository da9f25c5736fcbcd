#pragma once

#include "iuicontext.h"
#include "qruvguibuildercallback.h"

// The parameter-form builder's context: answers the user parameters of the form it is bound
// to (by reference: the owner keeps that form alive while the context is in use) and offers
// no attributes.
class RuxGuiBuilderContext : public ui::param::def::IUIContext
{
public:
    RuxGuiBuilderContext();
    ~RuxGuiBuilderContext() override;

    void setForm(const ui::param::def::Form& form);

    const ui::param::def::Form* getUserParameters() const override;
    using ui::param::def::IUIContext::getAttributeList;
    bool getAttributeList(const QString& name, const ui::param::def::Parameter& parameter,
                          QList<ruw::AttributeDef>& attributes) const override;

private:
    const ui::param::def::Form* m_form = nullptr;
};

// What the builder asks of the editor: the document's name, the undo stack, and taking a
// preview's values as default values (one undo step).
class RuxGuiBuilderCallback : public QRUVGuiBuilderCallback
{
public:
    RuxGuiBuilderCallback();
    ~RuxGuiBuilderCallback() override;

    QString docName() const override;
    void applyDefaultsFromPreview(std::unique_ptr<ui::param::model::Form>& holder,
                                  const ui::param::model::Form& first,
                                  const ui::param::model::Form& second) const override;
    QRUVApplicationOperationStack* operationStack() const override;
};

// The context of the parameter dialog's preview: sample attributes to choose from wherever
// the form asks for attributes.
class RuxGuiBuilderTestContext : public RuxGuiBuilderContext
{
public:
    RuxGuiBuilderTestContext();
    ~RuxGuiBuilderTestContext() override;

    QList<ruw::AttributeDef> getAttributeList() const override;
    // Appends the sample attributes to `attributes`, whatever the parameter.
    bool getAttributeList(const QString& name, const ui::param::def::Parameter& parameter,
                          QList<ruw::AttributeDef>& attributes) const override;
};
