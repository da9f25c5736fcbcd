/*
 * Builds ready-made group parameters in code. Each public function makes the member parameters
 * first, collects them in order and hands them to groupOf(), which wraps them in a parameter with
 * group settings. Every call builds its group anew.
 */
#include "standardgroups.h"

namespace ui::param::def {

namespace {

Parameter groupOf(const char* name, const QString& label, std::vector<Parameter> children)
{
    GroupSettings group;
    group.children = std::move(children);
    return Parameter(QString::fromLatin1(name), label, Parameter::LiteralType{0},
                     std::move(group));
}

} // namespace

Parameter createGroupProcessingGroup()
{
    // Attribute choice; flagA: more than one attribute may be chosen.
    ChoiceSettings attributes;
    ChoiceSettings::AttributeSettings attributeSource;
    attributeSource.flagA = true;
    attributes.source = attributeSource;
    // The constructor arguments go by position: the empty braces hold the places between the
    // settings and the choice, and their number must stay right. The first of these places is the
    // default value, which the mode parameter below fills in.
    Parameter groupBy(QString::fromLatin1(kGroupByParameterName), QStringLiteral("Group By"),
                      Parameter::LiteralType{0}, TextSettings{}, {}, {}, {}, {}, {}, {},
                      std::move(attributes));
    groupBy.flagA = false; // optional: no grouping when left empty

    ChoiceSettings modes;
    // In each element the value comes first and the shown text second. The default value given
    // below has to equal one of the values, not a shown text.
    modes.choices = std::vector<ChoiceElement>{
        ChoiceElement(QStringLiteral("Process At End"),
                      QStringLiteral("When All Features Received")),
        ChoiceElement(QStringLiteral("Process When Group Changes"),
                      QStringLiteral("When Group Changes (Advanced)")),
    };
    Parameter groupByMode(QString::fromLatin1(kGroupByModeParameterName),
                          QStringLiteral("Complete Groups"), Parameter::LiteralType{0},
                          DropdownSettings{}, QVariant(QStringLiteral("Process At End")), {},
                          {}, {}, {}, {}, std::move(modes));

    // The members appear in the group in this order. They are moved in one by one, since an
    // initializer list would copy them.
    std::vector<Parameter> children;
    children.push_back(std::move(groupBy));
    children.push_back(std::move(groupByMode));
    return groupOf(kGroupProcessingGroupName, QStringLiteral("Group Processing"),
                   std::move(children));
}

Parameter createOutputAttributeNameGroup()
{
    Parameter attributeName(QString::fromLatin1(kOutputAttributeNameParameterName),
                            QStringLiteral("Output Attribute Name"), Parameter::LiteralType{0},
                            TextSettings{}, QVariant(QStringLiteral("_greeting")));
    std::vector<Parameter> children;
    children.push_back(std::move(attributeName));
    return groupOf(kOutputAttributeNameGroupName, QStringLiteral("Output Attributes"),
                   std::move(children));
}

} // namespace ui::param::def
