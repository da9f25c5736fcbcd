/*
 * Builds transformer definitions whose size is set by three counts and saves them as indented
 * JSON. One version is filled from an index-driven parameter generator plus paired input and
 * output ports, then copied and renumbered for each version of the definition. Nothing is random
 * and no state is kept between calls, so equal arguments take the same path each time. The
 * file-writing step at the end runs this chain twice, once large and once small, and reports
 * success through the paths it fills in.
 */
#include "generateddefinitions.h"

#include <QDir>
#include <QSaveFile>

#include "standardgroups.h"
#include "transformerjson.h"
#include "xformtemplates.h"

using namespace ui::xform::def;
using namespace ui::param::def;

namespace benchsupport {

namespace {

// The index alone decides the kind (`i % 5`) and is worked into the names, so a run of consecutive
// indices gives a repeating mix without name clashes. With 10 parameters, 0 to 9, each kind
// appears twice.
Parameter parameter(int i)
{
    switch (i % 5) {
    case 0: {
        Parameter p(QStringLiteral("TEXT_%1").arg(i), QStringLiteral("Text %1").arg(i),
            Parameter::LiteralType { 0 }, TextSettings {}, QVariant(QStringLiteral("value")));
        p.supportedValueTypes = Parameter::SupportedValueTypes::fromInt(3);
        return p;
    }
    case 1: {
        NumberSettings number;
        number.realA = 0.0;
        number.realB = 100.5;
        return Parameter(QStringLiteral("NUMBER_%1").arg(i), QStringLiteral("Number %1").arg(i),
            Parameter::LiteralType { 0 }, number, QVariant(i * 1.5));
    }
    case 2: {
        ChoiceSettings choice;
        choice.choices = std::vector<ChoiceElement> { ChoiceElement(QStringLiteral("a"),
                                                          QStringLiteral("Choice A")),
            ChoiceElement(QStringLiteral("b"), QStringLiteral("Choice B")),
            ChoiceElement(QStringLiteral("c"), QStringLiteral("Choice C")) };
        // The choices go in as the last constructor argument; the empty braces hold the places of
        // the arguments between the default value and them.
        return Parameter(QStringLiteral("CHOICE_%1").arg(i), QStringLiteral("Choice %1").arg(i),
            Parameter::LiteralType { 0 }, DropdownSettings {}, QVariant(QStringLiteral("a")), {},
            {}, {}, {}, {}, std::move(choice));
    }
    case 3: {
        CheckboxSettings check;
        check.valueA = QVariant(QStringLiteral("Yes"));
        check.valueB = QVariant(QStringLiteral("No"));
        Parameter p(QStringLiteral("CHECK_%1").arg(i), QStringLiteral("Check %1").arg(i),
            Parameter::LiteralType { 0 }, check, QVariant(QStringLiteral("No")));
        // The condition names the parameter generated just before: for `i` = 3 it compares
        // `$(CHOICE_2)` with "b". This relies on case 2 directly preceding case 3, so reordering
        // the kinds would leave the reference pointing at a name that is not a choice.
        DynamicProperty<ParamVisibilityState> visibility;
        ConditionClause<ParamVisibilityState> clause;
        ui::condexpr::Equals<ui::condexpr::kUtf16> equals;
        equals.lhs = ui::condexpr::Text(QStringLiteral("$(CHOICE_%1)").arg(i - 1));
        equals.rhs = ui::condexpr::Text(QStringLiteral("b"));
        clause.condition = equals;
        clause.value = ParamVisibilityState { 1 };
        visibility.clauses.push_back(clause);
        p.visibility = visibility;
        return p;
    }
    default: {
        // Names stay unique in the form: the standard group once, groups of our own after it.
        if (i == 4)
            return createGroupProcessingGroup();
        // Members carry the group's index too, such as `GROUP_9_TEXT`, because two groups in one
        // form would otherwise repeat the same member names.
        std::vector<Parameter> members;
        members.emplace_back(QStringLiteral("GROUP_%1_TEXT").arg(i), QStringLiteral("Text"),
            Parameter::LiteralType { 0 }, TextSettings {}, QVariant(QString()));
        members.emplace_back(QStringLiteral("GROUP_%1_NUMBER").arg(i), QStringLiteral("Number"),
            Parameter::LiteralType { 0 }, NumberSettings {}, QVariant(1));
        GroupSettings group;
        group.children = std::move(members);
        return Parameter(QStringLiteral("GROUP_%1").arg(i), QStringLiteral("Group %1").arg(i),
            Parameter::LiteralType { 0 }, std::move(group));
    }
    }
}

} // namespace

TransformerVersion generatedVersion(int number, int ports, int parameters)
{
    TransformerVersion version;
    version.version = number;
    version.comments = { QStringLiteral("A large definition for measuring.") };
    version.changeLog = { QStringLiteral("Generated.") };
    // These 30 lines are added whatever the arguments are, so the template does not grow with
    // ports or parameters.
    for (int line = 0; line < 30; ++line)
        version.executionTemplate.append(
            QStringLiteral("    FACTORY_DEF {*} Factory%1 $(XFORMER_NAME)").arg(line));
    for (int i = 0; i < parameters; ++i)
        version.form.parameters.push_back(parameter(i));
    // Each pass adds one input and one output, so 200 ports become 100 of each. The integer
    // division rounds down: 5 ports give 2 inputs and 2 outputs.
    for (int i = 0; i < ports / 2; ++i) {
        InputPort input;
        input.name = QStringLiteral("Input%1").arg(i);
        input.description = QStringLiteral("Features for part %1").arg(i);
        version.inputPorts.push_back(input);
        OutputPort output;
        output.name = QStringLiteral("Output%1").arg(i);
        output.displayName = QStringLiteral("Output %1").arg(i);
        OutputPort::Attribute attribute;
        attribute.name = constantValue(QStringLiteral("_result%1").arg(i));
        attribute.type = OutputPort::AttrType { 4 };
        attribute.width = 200;
        // Calling `front()` needs the helper's list to hold at least one attribute.
        output.attributes = { attribute, createRejectedAttributesAdded().front() };
        output.preservesAttributes.push_back({});
        version.outputPorts.push_back(output);
    }
    return version;
}

Transformer generatedDefinition(int versions, int ports, int parameters)
{
    Transformer transformer;
    transformer.info.name = QStringLiteral("bench.large.Definition");
    transformer.info.categories = { QStringLiteral("Measuring") };
    const TransformerVersion version = generatedVersion(versions, ports, parameters);
    // The version is built once and copied, then the copy's number is overwritten. With `versions`
    // = 3 the list reads 3, 2, 1, newest first; with 0 it stays empty.
    for (int v = versions; v >= 1; --v) {
        transformer.versions.append(version);
        transformer.versions.last().version = v;
    }
    return transformer;
}

bool writeDefinitionFile(const Transformer& transformer, const QString& path)
{
    // Errors or empty output end the call before the target path is touched.
    QList<QString> errors;
    const QByteArray json = toJsonByteArray(transformer, errors, QJsonDocument::Indented);
    if (!errors.isEmpty() || json.isEmpty())
        return false;
    QSaveFile file(path);
    // The order matters: `QSaveFile` replaces the target only on `commit()`, which the short
    // circuit reaches only after a successful open and a write of the full length. On an earlier
    // failure a file already at `path` keeps its content.
    return file.open(QIODevice::WriteOnly) && file.write(json) == json.size() && file.commit();
}

GeneratedFiles writeGeneratedFiles(const QString& folder)
{
    GeneratedFiles files;
    const QDir dir(folder);
    const QString large = dir.filePath(QStringLiteral("large.ruxj"));
    const QString small = dir.filePath(QStringLiteral("small.ruxj"));
    // Each file is written and recorded on its own, so one path can be set while the other stays
    // empty. The folder must already exist, since `QSaveFile` does not create directories.
    if (writeDefinitionFile(generatedDefinition(50, 200, 100), large))
        files.large = large;
    if (writeDefinitionFile(generatedDefinition(1, 10, 10), small))
        files.small = small;
    return files;
}

} // namespace benchsupport
