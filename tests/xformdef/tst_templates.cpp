// The values the new-transformer template takes from the libraries, and the workflow-file
// test.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "iruwcomponentreader.h"
#include "standardgroups.h"
#include "transformerjson.h"
#include "xformtemplates.h"

using namespace ui::xform::def;
using namespace ui::param::def;

TEST(xformdef_templates, TransformerNameParameter)
{
    const Parameter& parameter = transformerNameParameterDef();
    // The addresses are compared, not the contents: both calls must return a reference to the same
    // object.
    EXPECT_EQ(&parameter, &transformerNameParameterDef()) << "one definition for the program";
    EXPECT_EQ(parameter.name, QStringLiteral("XFORMER_NAME"));
    EXPECT_EQ(parameter.label, QStringLiteral("Transformer Name"));
    // This holds only while the enumerators of SettingsKind stand in the same order as the
    // alternatives of the settings variant. Reordering one of them requires the same change in the
    // other.
    EXPECT_EQ(parameter.settings.index(), static_cast<std::size_t>(SettingsKind::Text));
}

TEST(xformdef_templates, RejectedAttributes)
{
    const auto attributes = createRejectedAttributesAdded();
    ASSERT_EQ(attributes.size(), 1u);
    // Checked first because std::get on the next line throws if the name is not a constant. The
    // name and type are those the legacy test reads from the <REJECTED> port of greeter.rux.
    ASSERT_EQ(attributes[0].name.index(), kConstantIndex);
    EXPECT_EQ(std::get<kConstantIndex>(attributes[0].name), QStringLiteral("ruv_rejection_code"));
    EXPECT_EQ(attributes[0].type, OutputPort::AttrType{4});
    EXPECT_FALSE(attributes[0].conditionalFlag.has_value());
}

TEST(xformdef_templates, ReadyMadeGroups)
{
    struct Case
    {
        Parameter group;
        const char* name;
        QList<QString> children;
    };
    const Case cases[] = {
        {createGroupProcessingGroup(), "GROUP_PROCESSING_GROUP",
         {QStringLiteral("GROUP_BY"), QStringLiteral("GROUP_BY_MODE")}},
        {createOutputAttributeNameGroup(), "OUTPUT_ATTRIBUTES_GROUP",
         {QStringLiteral("OUTPUT_ATTRIBUTE_NAME")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.group.name, QString::fromLatin1(c.name));
        const auto* settings = std::get_if<GroupSettings>(&c.group.settings);
        ASSERT_NE(settings, nullptr);
        Form form;
        form.parameters = {c.group};
        // The form holds the group as its only parameter, yet the expected names are those of the
        // children. parameterNames() must look inside a group and leave out the group's own name.
        EXPECT_EQ(form.parameterNames(), c.children);
        for (const Parameter& child : settings->children)
            EXPECT_FALSE(child.label.isEmpty());
    }
    // The template's output attribute "$(OUTPUT_ATTRIBUTE_NAME)" names this parameter.
    const Parameter outputGroup = createOutputAttributeNameGroup();
    const auto& output = std::get<GroupSettings>(outputGroup.settings);
    EXPECT_EQ(output.children.at(0).defaultValue, bexa::dll::optional<QVariant>(QVariant(QStringLiteral("_greeting"))));
}

TEST(xformdef_templates, WorkflowFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case
    {
        const char* file;
        QByteArray content; // null: no file
        bool workflow;
    };
    // The content alone decides, not the file extension: the first seven bytes must be RUW0001 in
    // this exact case. Seven bytes are enough, six are not.
    const Case cases[] = {
        {"flow.ruxj", QByteArray("RUW0001\n<workflow/>"), true},
        {"exact.fmw", QByteArray("RUW0001"), true},
        {"short.ruw", QByteArray("RUW000"), false},
        {"other.ruw", QByteArray("RUW0002 ..."), false},
        {"lower.ruw", QByteArray("ruw0001"), false},
        {"def.ruxj", QByteArray("{\"info\": {}}"), false},
        {"empty.ruw", QByteArray(""), false},
        {"missing.ruw", QByteArray(), false},
        {"ünïcode päth.ruw", QByteArray("RUW0001"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.filePath(QString::fromUtf8(c.file));
        // QByteArray("") is empty but not null, so empty.ruw is created with no bytes, while the
        // default-constructed value leaves missing.ruw out. isEmpty() would treat the two alike.
        // The block also closes the file, which flushes it, before it is read back.
        if (!c.content.isNull()) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.content);
        }
        // The last case has letters outside ASCII in its name, so toRUWPath() must convert the
        // path without losing them or the file would not be found.
        EXPECT_EQ(IRUWComponentReader::IsValidRUWFile(toRUWPath(path)), c.workflow);
    }
    EXPECT_FALSE(IRUWComponentReader::IsValidRUWFile(toRUWPath(dir.path()))) << "a folder";
}
