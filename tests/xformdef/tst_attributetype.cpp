// Attribute type texts: the table, exact inverses over type, width and decimals, and the
// fallback for texts that name no type.
#include <gtest/gtest.h>

#include "attributetype.h"
#include "constants.h"

using namespace ui::xform::def;

namespace {

// Takes any number as the type, also one without a name. The name is the same constant in each
// result, so comparing two attributes with == comes down to type, width and decimals.
OutputPort::Attribute attribute(int type, bexa::dll::optional<int> width = {},
                                bexa::dll::optional<int> decimals = {})
{
    OutputPort::Attribute a;
    a.name = ui::param::def::constantValue(QStringLiteral("name"));
    a.type = OutputPort::AttrType{type};
    a.width = width;
    a.decimals = decimals;
    return a;
}

} // namespace

TEST(xformdef_attributetype, TextsAndInverses)
{
    struct Case
    {
        OutputPort::Attribute attribute;
        const char* text;
    };
    // Each row is checked in both directions. Decimals without a width keep the comma, as in
    // number(,2), so that 2 is not read as a width. A number outside the table is written as
    // type99 or type-3, and width and decimals go up to the limits of int.
    const Case cases[] = {
        {attribute(0), "buffer"},
        {attribute(3, 1), "char(1)"},
        {attribute(4, 20), "varchar(20)"},
        {attribute(4), "varchar"},
        {attribute(5, 10, 2), "number(10,2)"},
        {attribute(5, 10), "number(10)"},
        {attribute(5, {}, 2), "number(,2)"},
        {attribute(6, 8, 0), "decimal(8,0)"},
        {attribute(22, 255), "nvarchar(255)"},
        {attribute(7), "int32"},
        {attribute(14), "real64"},
        {attribute(15), "boolean"},
        {attribute(21), "xml"},
        {attribute(7, 4), "int32(4)"},
        {attribute(4, -1), "varchar(-1)"},
        {attribute(99), "type99"},
        {attribute(-3, 2147483647, -2147483647 - 1), "type-3(2147483647,-2147483648)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(outputPortAttributeTypeAsString(c.attribute).toStdString(), c.text);
        // Starts with 77 in both optional fields, so that reading "varchar" must clear them;
        // values left over would fail the comparison below.
        OutputPort::Attribute read = attribute(1, 77, 77);
        // The fallback has type 2, which no row expects, so a text that was not understood cannot
        // pass as a success.
        EXPECT_TRUE(stringToOutputPortAttributeType(QString::fromLatin1(c.text), read, attribute(2)));
        EXPECT_TRUE(read == c.attribute);
    }
}

TEST(xformdef_attributetype, EveryNumberRoundTrips)
{
    // Runs from below the named types to above them: 42 types times 4 combinations of width and
    // decimals give 168 round trips.
    for (int type = -2; type < 40; ++type) {
        for (const auto& [width, decimals] :
             {std::pair<bexa::dll::optional<int>, bexa::dll::optional<int>>{{}, {}},
              {12, {}},
              {{}, 3},
              {12, 3}}) {
            const OutputPort::Attribute a = attribute(type, width, decimals);
            OutputPort::Attribute read;
            ASSERT_TRUE(stringToOutputPortAttributeType(outputPortAttributeTypeAsString(a), read, {}));
            // Compares the three type fields one by one, because this attribute was
            // default-constructed and does not carry the name that a has.
            EXPECT_TRUE(read.type == a.type && read.width == a.width && read.decimals == a.decimals)
                << outputPortAttributeTypeAsString(a).toStdString();
        }
    }
}

TEST(xformdef_attributetype, LenientNamesAndFallback)
{
    const OutputPort::Attribute fallback = attribute(6, 5, 1);
    struct Case
    {
        const char* text;
        bool known;
        OutputPort::Attribute expected;
    };
    // The lenient rows vary letter case and spaces. In the others one bad part makes the whole
    // text unknown: varchar(20,) does not yield a varchar with width 20, and 99999999999 does not
    // fit an int. The text type4 is refused although type99 is read, because number 4 has the name
    // varchar.
    const Case cases[] = {
        {" VarChar( 20 ) ", true, attribute(4, 20)},
        {"NUMBER(10, 2)", true, attribute(5, 10, 2)},
        {"text", false, fallback},
        {"", false, fallback},
        {"varchar(", false, fallback},
        {"varchar()", false, fallback},
        {"varchar(x)", false, fallback},
        {"varchar(20,)", false, fallback},
        {"varchar(99999999999)", false, fallback},
        {"(20)", false, fallback},
        {"type4", false, fallback},
        {"typex", false, fallback},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        OutputPort::Attribute read = attribute(1);
        // A parameter reference has index 0, while the fallback's constant name has index 1. If
        // the reader copied the whole fallback, the index check at the end would show it.
        read.name = ui::param::def::parameterReference<QString>(QStringLiteral("kept"));
        EXPECT_EQ(stringToOutputPortAttributeType(QString::fromLatin1(c.text), read, fallback), c.known);
        EXPECT_EQ(read.type, c.expected.type);
        EXPECT_EQ(read.width, c.expected.width);
        EXPECT_EQ(read.decimals, c.expected.decimals);
        EXPECT_EQ(read.name.index(), 0u) << "only the type fields change";
    }
}

TEST(xformdef_attributetype, WidthTypesAreTheSharedSet)
{
    QSet<OutputPort::AttrType> takesWidth;
    for (const AttributeTypeName& entry : attributeTypeNames()) {
        if (entry.takesWidth)
            takesWidth.insert(entry.type);
        if (entry.takesDecimals) {
            // A width must be allowed wherever decimals are.
            EXPECT_TRUE(entry.takesWidth);
        }
    }
    // The name table and the separate set have to be changed together; this fails when a type is
    // added to one of them.
    EXPECT_EQ(takesWidth, widthAttrSet);
    EXPECT_EQ(attributeTypeChoices().size(), attributeTypeNames().size());
    // Position 0 must stay with type 0, so the order of the choices matters and not just their
    // number.
    EXPECT_EQ(attributeTypeChoices().at(0), QStringLiteral("buffer")) << "type 0 is the template's";
}

TEST(xformdef_attributetype, ChangeToCamelCase)
{
    // The row text of a port without a display name.
    struct Case
    {
        const char* name;
        const char* text;
    };
    // Underscores and spaces separate words and disappear, and the rest of each word becomes lower
    // case. A digit does not start a word, so x2y gives X2y, whereas a leading < is kept and the
    // letter after it is capitalised. A text of nothing but spaces comes back unchanged. The last
    // row needs case rules beyond ASCII.
    const Case cases[] = {
        {"OUTPUT", "Output"},
        {"<REJECTED>", "<Rejected>"},
        {"my_port name", "MyPortName"},
        {"new_input", "NewInput"},
        {"already Camel", "AlreadyCamel"},
        {"x2y", "X2y"},
        {"", ""},
        {"  ", "  "},
        {"ÉCOLE ünd", "ÉcoleÜnd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(changeToCamelCase(QString::fromUtf8(c.name)).toStdString(), c.text);
    }
}
