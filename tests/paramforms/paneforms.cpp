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

pd::Parameter singleLineText(const QString& name, const QString& label)
{
    pd::TextSettings text;
    text.flagD = false;
    return pd::Parameter(name, label, pd::Parameter::LiteralType{0}, std::move(text));
}

} // namespace

QList<QString> categoryTexts()
{
    return {QStringLiteral("3D"),           QStringLiteral("Attributes"),
            QStringLiteral("Calculated Values"), QStringLiteral("Cartography and Reports"),
            QStringLiteral("Coordinates"),  QStringLiteral("Data Quality"),
            QStringLiteral("Filters and Joins"), QStringLiteral("Format Specific"),
            QStringLiteral("Geometries"),   QStringLiteral("Integrations"),
            QStringLiteral("Point Clouds"), QStringLiteral("Rasters"),
            QStringLiteral("Spatial Analysis"), QStringLiteral("Strings"),
            QStringLiteral("Web"),          QStringLiteral("Workflows")};
}

pd::Form transformerPropertiesForm(bool forNewDialog)
{
    pd::Form form;

    std::vector<pd::Parameter> package;
    if (forNewDialog) {
        pd::Parameter packageName = singleLineText(kTransformerPackName, QStringLiteral("Package Name"));
        packageName.flagA = false;
        package.push_back(std::move(packageName));
    }
    form.parameters.push_back(group(kPackageNameGrp, QString(), std::move(package)));

    std::vector<pd::Parameter> properties;
    if (forNewDialog)
        properties.push_back(singleLineText(kTransformerName, QStringLiteral("Name")));

    pd::TableSettings aliasTable;
    pd::Parameter aliasColumn;
    aliasColumn.name = QStringLiteral("AlternateName");
    aliasColumn.label = QStringLiteral("Alternate Name");
    aliasTable.columns.push_back(aliasColumn);
    aliasTable.flagG = false;
    pd::Parameter aliases(kTransformerAliases, QStringLiteral("Alternate Names"),
                          pd::Parameter::LiteralType{0}, std::move(aliasTable));
    aliases.flagA = false;
    properties.push_back(std::move(aliases));

    pd::ChoiceSettings categoryChoice;
    std::vector<pd::ChoiceElement> elements;
    for (const QString& text : categoryTexts())
        elements.emplace_back(text, text);
    categoryChoice.choices = std::move(elements);
    pd::Parameter categories(kTransformerCategories, QStringLiteral("Categories"),
                             pd::Parameter::LiteralType{0}, pd::ListboxSettings{});
    categories.choice = std::move(categoryChoice);
    properties.push_back(std::move(categories));

    form.parameters.push_back(
        group(kTransformerPropertiesGrp, QStringLiteral("Transformer Properties"), std::move(properties)));

    if (!forNewDialog) {
        pd::TextSettings commentText;
        commentText.flagC = true;
        pd::Parameter comments(kTransformerComments, QStringLiteral("Comments"),
                               pd::Parameter::LiteralType{1}, std::move(commentText));
        comments.flagA = false;
        std::vector<pd::Parameter> commentChildren;
        commentChildren.push_back(std::move(comments));
        form.parameters.push_back(group(kTransformerCommentGrp, QStringLiteral("Developer Comments"),
                                        std::move(commentChildren), true));
    }
    return form;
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
