#include "paneforms.h"

namespace pd = ui::param::def;

namespace paneforms {

namespace {

pd::Parameter group(const QString& name, const QString& label, std::vector<pd::Parameter> children,
                    bool disclosure = false)
{
    pd::GroupSettings settings;
    settings.children = std::move(children);
    if (disclosure) {
        settings.numberA = 1;
        settings.flagA = true;
    }
    return pd::Parameter(name, label, pd::Parameter::LiteralType{0}, std::move(settings));
}

} // namespace

pd::Form transformerPropertiesForm(bool forNewDialog)
{
    return RuxTransformerProperties::formDefinition(forNewDialog);
}

pd::Form outputPortForm()
{
    pd::Form form;

    pd::Parameter nameColumn(kAttrNameCol, QStringLiteral("Name"), pd::Parameter::LiteralType{0},
                             pd::TextSettings{});
    pd::ChoiceSettings typeChoice;
    pd::ChoiceSettings::AttributeTypeSettings types;
    types.textA = QStringLiteral("ZKW");
    typeChoice.source = types;
    pd::Parameter typeColumn(kAttrTypeCol, QStringLiteral("Type"), pd::Parameter::LiteralType{0},
                             pd::DropdownSettings{});
    typeColumn.choice = std::move(typeChoice);
    pd::TableSettings attributeTable;
    attributeTable.columns.push_back(std::move(nameColumn));
    attributeTable.columns.push_back(std::move(typeColumn));
    pd::Parameter attributes(kAttributesTable, QStringLiteral("Attributes Table"),
                             pd::Parameter::LiteralType{0}, std::move(attributeTable));
    attributes.flagA = false;
    std::vector<pd::Parameter> attributeChildren;
    attributeChildren.push_back(std::move(attributes));
    form.parameters.push_back(group(kAttributesGrp, QStringLiteral("Attributes To Add"),
                                    std::move(attributeChildren)));

    pd::Parameter inputs(kPreservesInputsCol, QStringLiteral("Inputs"), pd::Parameter::LiteralType{0},
                         pd::ListboxSettings{});
    pd::Parameter preserve(kPreservesCheckBoxCol, QStringLiteral("Preserve"),
                           pd::Parameter::LiteralType{0}, pd::CheckboxSettings{},
                           QVariant(QStringLiteral("YES")));
    pd::Parameter prefix(kPreservesPrefixCol, QStringLiteral("Prefix"), pd::Parameter::LiteralType{0},
                         pd::TextSettings{});
    prefix.flagA = false;
    pd::TableSettings preserveTable;
    preserveTable.columns.push_back(std::move(inputs));
    preserveTable.columns.push_back(std::move(preserve));
    preserveTable.columns.push_back(std::move(prefix));
    pd::Parameter preserves(kPreservesTable, QStringLiteral("Preserves Table"),
                            pd::Parameter::LiteralType{0}, std::move(preserveTable));
    preserves.flagA = false;
    std::vector<pd::Parameter> preserveChildren;
    preserveChildren.push_back(std::move(preserves));
    form.parameters.push_back(group(kPreservesGrp, QStringLiteral("Preserve Attributes"),
                                    std::move(preserveChildren), true));
    return form;
}

} // namespace paneforms
