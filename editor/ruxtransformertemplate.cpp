/*
 * Builds the content of a brand-new transformer version and of a version made from an existing
 * one. newTransformerVersion puts the pieces together: the module name cut from the transformer's
 * name goes into the Python line of the execution template, the starter parameters fill the form,
 * and the ports take the names used in the template's macros. newVersionFrom copies a version and
 * resets a few of its fields. Both take their comment line from versionBanner, and no state is
 * shared.
 */
#include "ruxtransformertemplate.h"

#include <QVariant>

#include <algorithm>

#include "editorconstants.h"
#include "standardgroups.h"
#include "xformtemplates.h"

namespace pd = ui::param::def;
namespace xd = ui::xform::def;

namespace ruxeditor {

namespace {

// Wraps one parameter in a group. The child is moved into the group's list, so a caller handing
// over a local with std::move must finish setting it first.
pd::Parameter groupOf(const QString& name, const QString& label, pd::Parameter child)
{
    pd::GroupSettings group;
    group.children.push_back(std::move(child));
    return pd::Parameter(name, label, pd::Parameter::LiteralType{0}, std::move(group));
}

// The starter parameters: the transformer's name, group processing, one text parameter to
// show how a parameter reaches the Python code, and the name of the attribute it writes.
std::vector<pd::Parameter> newTransformerParameters()
{
    // The ___XF_ prefix matters: the execution template removes attributes matching ^___XF_.*$ on
    // both outputs, and an attribute with another prefix would not match.
    pd::Parameter firstName(QStringLiteral("___XF_FIRST_NAME"), QStringLiteral("First Name"),
                            pd::Parameter::LiteralType{0}, pd::TextSettings{},
                            QVariant(QStringLiteral("World")));
    firstName.supportedValueTypes = pd::Parameter::SupportedValueTypes::fromInt(3);

    std::vector<pd::Parameter> parameters;
    parameters.push_back(groupOf(QStringLiteral("TRANSFORMER_GROUP"), QString(),
                                 xd::transformerNameParameterDef()));
    parameters.push_back(pd::createGroupProcessingGroup());
    parameters.push_back(groupOf(QStringLiteral("PARAMETERS_GROUP"), QStringLiteral("Parameters"),
                                 std::move(firstName)));
    parameters.push_back(pd::createOutputAttributeNameGroup());
    return parameters;
}

xd::OutputPort outputPort(const QString& name, std::vector<xd::OutputPort::Attribute> attributes)
{
    xd::OutputPort port;
    port.name = name;
    port.attributes = std::move(attributes);
    return port;
}

} // namespace

QString transformerModuleName(const QString& transformerName)
{
    // A name without a point gives one part and is used whole. Empty parts are kept, so "pub.pkg."
    // gives an empty module name.
    const QList<QString> parts = transformerName.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    QString module = parts.size() < 2 ? transformerName : parts.constLast();
    return module.toLower().remove(QLatin1Char('-'));
}

QList<QString> newTransformerExecutionTemplate(const QString& moduleName)
{
    // Feature type names chain the factories: the tee emits _READY, which Python takes in, and
    // Python emits _PROCESSED, which the test factory takes in, so both ends of a link must be
    // renamed together. Module "mygreeter" gives the symbol
    // ruv_mygreeter.transformer.TransformerImpl.
    return {
        QStringLiteral("#Put config values onto input feature as internal -prefixed attributes."),
        QStringLiteral("FACTORY_DEF {*} TeeFactory"),
        QStringLiteral("   FACTORY_NAME { $(XFORMER_NAME)_CATCHER }"),
        QStringLiteral("   $(INPUT_LINES)"),
        QStringLiteral("   OUTPUT { FEATURE_TYPE $(XFORMER_NAME)_READY"),
        QStringLiteral("      @RenameAttributes(RUV_STRICT,___ruv_rejection_code___,ruv_rejection_code)"),
        QStringLiteral("      $(RUV_PARM_VAL_LIST)"),
        QStringLiteral("   }"),
        QString(),
        QStringLiteral("# Pass input feature to Python."),
        QStringLiteral("FACTORY_DEF {*} PythonFactory"),
        QStringLiteral("    FACTORY_NAME { $(XFORMER_NAME) }"),
        QStringLiteral("    INPUT { FEATURE_TYPE $(XFORMER_NAME)_READY }"),
        QStringLiteral("    SYMBOL_NAME ruv_") + moduleName + QStringLiteral(".transformer.TransformerImpl"),
        QStringLiteral("    OUTPUT { PYOUTPUT FEATURE_TYPE $(XFORMER_NAME)_PROCESSED }"),
        QString(),
        QStringLiteral("# Removed all internal-prefixed attributes from output feature"),
        QStringLiteral("# and emit to the correct output port based on value of ruv_rejection_code."),
        QStringLiteral("FACTORY_DEF {*} TestFactory"),
        QStringLiteral("    FACTORY_NAME { $(XFORMER_NAME)_ROUTER }"),
        QStringLiteral("    INPUT { FEATURE_TYPE $(XFORMER_NAME)_PROCESSED }"),
        QStringLiteral("    TEST &ruv_rejection_code == \"\""),
        QStringLiteral("    OUTPUT { PASSED FEATURE_TYPE $(OUTPUT_Output_FTYPE)"),
        QStringLiteral("        @RenameAttributes(RUV_STRICT,ruv_rejection_code,___ruv_rejection_code___)"),
        QStringLiteral("        @RemoveAttributes(ruv_regexp_match,^___XF_.*$)"),
        QStringLiteral("        $(OUTPUT_Output_FUNCS) }"),
        QStringLiteral("    OUTPUT { FAILED FEATURE_TYPE $(OUTPUT_<REJECTED>_FTYPE)"),
        QStringLiteral("        @RemoveAttributes(___ruv_rejection_code___)"),
        QStringLiteral("        @RemoveAttributes(ruv_regexp_match,^___XF_.*$)"),
        QStringLiteral("        $(OUTPUT_<REJECTED>_FUNCS) }"),
    };
}

xd::TransformerVersion newTransformerVersion(const QString& transformerName)
{
    xd::TransformerVersion version;
    version.changeLog.append(QStringLiteral("Initial version of transformer"));
    version.version = 1;
    version.comments.append(versionBanner(1));
    version.executionTemplate = newTransformerExecutionTemplate(transformerModuleName(transformerName));
    version.form.parameters = newTransformerParameters();

    version.inputPorts.emplace_back();

    xd::OutputPort::Attribute attributeName;
    attributeName.name = pd::constantValue(QStringLiteral("$(OUTPUT_ATTRIBUTE_NAME)"));
    attributeName.type = xd::OutputPort::AttrType{0};
    // Both port names are also spelled inside the template's $(OUTPUT_..._FTYPE) and
    // $(OUTPUT_..._FUNCS) macros, so a port renamed here must be renamed there too.
    version.outputPorts.push_back(outputPort(QStringLiteral("Output"), {attributeName}));
    version.outputPorts.push_back(
        outputPort(QStringLiteral("<REJECTED>"), xd::createRejectedAttributesAdded()));
    return version;
}

QString versionBanner(int number)
{
    // replace() edits the string in place, hence the fresh QString; it fills every %0 in the text.
    return QString(kNewVersionComment).replace(QStringLiteral("%0"), QString::number(number));
}

xd::TransformerVersion newVersionFrom(const xd::TransformerVersion& newest, int number,
                                      const QString& changeLogText)
{
    // A full copy carries over ports, form and execution template. The number is taken as given,
    // without comparing it with newest.version.
    xd::TransformerVersion version = newest;
    version.version = number;
    version.comments = {versionBanner(number)};
    // Blank lines are kept: a text with one blank line between two others gives three entries, and
    // an empty text gives one empty entry, not an empty list.
    version.changeLog = changeLogText.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    version.upgradeProperties = xd::UpgradeProperties();
    version.upgradeWarning = bexa::dll::optional<QString>();
    return version;
}

void sortVersionsHighestFirst(QList<xd::TransformerVersion>& versions)
{
    // The comparison must stay strict: with >= two equal versions would each come before the
    // other, which std::stable_sort does not allow. Versions 1, 3, 2 become 3, 2, 1.
    std::stable_sort(versions.begin(), versions.end(),
                     [](const xd::TransformerVersion& a, const xd::TransformerVersion& b) {
                         return a.version > b.version;
                     });
}

} // namespace ruxeditor
