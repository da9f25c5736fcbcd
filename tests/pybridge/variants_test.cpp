// Attribute values: one value, arrays, and name/value dictionaries.

#include "bridgetest.h"

#include <functional>

using bexa::ex::Encoding;
using bridgetest::Interpreter;
using namespace ruv::v1_1;
namespace encoding = bexa::ex::encoding;

namespace {

// The same arrangement as in the value tests: one interpreter for each test, and `holds` to judge
// a handle by a Python expression.
struct Variants : ::testing::Test {
    Interpreter interp;
    void SetUp() override { ASSERT_EQ(interp.initResult(), 0); }
    bool holds(PythonObject const& handle, std::string const& check)
    {
        interp.bind("v", handle);
        return interp.check(check);
    }
};

} // namespace

TEST_F(Variants, EveryAttributeTypeReachesPython)
{
    struct Case {
        char const* what;
        RUVVariant value;
        // RUV_ATTR_UNDEFINED lets the variant's own type decide what Python gets. A concrete type
        // asks for a conversion first, so the text "42" asked for as RUV_Int32 arrives as the int
        // 42, and the int 42 asked for as RUV_STRING as '42'.
        AttributeType type;
        char const* check;
    };
    // Two encoded strings show that the encoding picks the Python type: Latin-1 text becomes str,
    // while binary becomes bytes with its zero byte kept. The int32 minimum is written as
    // -2147483647 - 1 because 2147483648 does not fit an int.
    std::vector<Case> const cases = {
        {"boolean", RUVVariant(true), RUV_ATTR_UNDEFINED, "v is True"},
        {"int8", RUVVariant::integer(RUV_Int8, -5), RUV_ATTR_UNDEFINED, "v == -5"},
        {"uint16", RUVVariant::integer(RUV_UInt16, 65535), RUV_ATTR_UNDEFINED, "v == 65535"},
        {"int32", RUVVariant(-2147483647 - 1), RUV_ATTR_UNDEFINED, "v == -2**31"},
        {"uint32", RUVVariant(4294967295u), RUV_ATTR_UNDEFINED, "v == 2**32 - 1"},
        {"real32", RUVVariant(1.5f), RUV_ATTR_UNDEFINED, "type(v) is float and v == 1.5"},
        {"real64", RUVVariant(2.25), RUV_ATTR_UNDEFINED, "v == 2.25"},
        {"number", RUVVariant(0.5), RUV_ATTR_NUMBER, "v == 0.5"},
        {"string", RUVVariant::text(RUV_STRING, "caf\xc3\xa9"), RUV_ATTR_UNDEFINED, "v == 'caf\u00e9'"},
        {"encoded latin-1", RUVVariant("caf\xe9", 4, Encoding(Encoding::Latin1)), RUV_ATTR_UNDEFINED,
         "v == 'caf\u00e9'"},
        {"encoded binary", RUVVariant("a\0b", 3, encoding::Binary), RUV_ATTR_UNDEFINED, "v == b'a\\x00b'"},
        {"int64", RUVVariant(-(1LL << 40)), RUV_ATTR_UNDEFINED, "v == -2**40"},
        {"uint64", RUVVariant(~0ULL), RUV_ATTR_UNDEFINED, "v == 2**64 - 1"},
        {"number text as int", RUVVariant::text(RUV_STRING, "42"), RUV_Int32, "v == 42"},
        {"int as string", RUVVariant(42), RUV_STRING, "v == '42'"},
        {"missing", RUVVariant(), RUV_Int32, "v is None"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        PythonObjectImp handle;
        // The null definition matters only for the last case, the missing value, which becomes
        // None.
        ASSERT_TRUE(handle.setValue(c.value, c.type, RUV_NULL_AS_NONE));
        EXPECT_TRUE(holds(handle, c.check));
        EXPECT_FALSE(interp.errorPending());
    }
}

TEST_F(Variants, NullValuesFollowTheNullDefinition)
{
    struct Case {
        AttributeType type;
        NullPythonDef nullDef;
        char const* check;
    };
    // The requested type has no say here: a null asked for as RUV_Int32 becomes an empty string if
    // the definition says so, even though the result is then not a number.
    for (Case const c : {Case{RUV_Int32, RUV_NULL_AS_NONE, "v is None"}, Case{RUV_Int32, RUV_NULL_AS_EMPTY_STRING, "v == ''"},
                         Case{RUV_ATTR_ENCODED_STRING, RUV_NULL_AS_EMPTY_STRING, "v == ''"},
                         Case{RUV_ATTR_UNDEFINED, RUV_NULL_AS_EMPTY_STRING, "v == ''"}}) {
        PythonObjectImp handle;
        ASSERT_TRUE(handle.setValue(RUVVariant::null(RUV_Real64), c.type, c.nullDef));
        EXPECT_TRUE(holds(handle, c.check)) << c.type;
    }
}

TEST_F(Variants, AValueTheVariantCannotGiveRaisesRuntimeError)
{
    struct Case {
        AttributeType type;
        RUVVariant value;
        char const* message;
    };
    RUVVariant const word = RUVVariant::text(RUV_STRING, "maybe");
    // The cases fail for different reasons: text that is no number, 2**40 in 32 bits, -1 as
    // unsigned, 1e300 beyond the range of a 32-bit float, and a byte that is not valid UTF-8. The
    // smaller signed integer types share one message that does not name the type.
    std::vector<Case> const cases = {
        {RUV_BOOLEAN, word, "Could not convert an attribute to RUV_BOOLEAN"},
        {RUV_Int8, word, "Could not convert an attribute to an integer"},
        {RUV_Int32, RUVVariant(1LL << 40), "Could not convert an attribute to an integer"},
        {RUV_UInt32, RUVVariant(-1), "Could not convert an attribute to RUV_UInt32"},
        {RUV_Real32, RUVVariant(1e300), "Could not convert an attribute to RUV_Real32"},
        {RUV_Real64, word, "Could not convert an attribute to RUV_Real64"},
        {RUV_STRING, RUVVariant::text(RUV_STRING, "\xff", encoding::Utf8),
         "Could not convert an attribute to RUV_STRING"},
        {RUV_Int64, word, "Could not convert an attribute to RUV_Int64"},
        {RUV_UInt64, RUVVariant(-1LL), "Could not convert an attribute to RUV_UInt64"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.message);
        PythonObjectImp handle;
        // A known object is stored first, so the last check can show that the value is converted
        // before the handle gives up what it holds.
        ASSERT_TRUE(handle.setValue(7));
        EXPECT_FALSE(handle.setValue(c.value, c.type, RUV_NULL_AS_NONE));
        EXPECT_TRUE(interp.errorPendingIs(PyExc_RuntimeError));
        EXPECT_EQ(interp.pendingMessage(), c.message);
        interp.clearError();
        EXPECT_TRUE(holds(handle, "v == 7")) << "the handle is unchanged";
    }
    PythonObjectImp handle;
    // An unsupported type is a different kind of failure from a value that will not convert: the
    // answer is false, but no RuntimeError is raised. Callers must not expect a pending error
    // after every false.
    EXPECT_FALSE(handle.setValue(RUVVariant(1), RUV_ATTR_BLOB, RUV_NULL_AS_NONE)) << "type 15";
    EXPECT_FALSE(interp.errorPending());
}

TEST_F(Variants, PythonValuesBecomeVariants)
{
    struct Case {
        char const* expression;
        PyNoneVariantDef noneDef;
        bool answer;
        // Left null in the cases that fail; it is called only when the answer is true, since
        // calling an empty std::function would throw.
        std::function<bool(RUVVariant const&)> expected;
        PyObject* error;
        char const* message;
    };
    // The wanted variant is captured by value because the argument is a temporary that is gone by
    // the time the check runs.
    auto is = [](RUVVariant const& wanted) { return [wanted](RUVVariant const& v) { return v == wanted; }; };
    // Integers take the first type that fits: 5 an int, 2**40 a signed 64-bit value, 2**63 an
    // unsigned one. Beyond that, as with 2**64, the error is a TypeError and not Python's
    // OverflowError. Infinity is refused but NaN passes, and as NaN never equals itself, that case
    // looks only at the type.
    std::vector<Case> const cases = {
        {"True", RUV_NONE_AS_MISSING, true, is(RUVVariant(true)), nullptr, ""},
        {"5", RUV_NONE_AS_MISSING, true, is(RUVVariant(5)), nullptr, ""},
        {"2**40", RUV_NONE_AS_MISSING, true, is(RUVVariant(1LL << 40)), nullptr, ""},
        {"2**63", RUV_NONE_AS_MISSING, true, is(RUVVariant(1ULL << 63)), nullptr, ""},
        {"2**64", RUV_NONE_AS_MISSING, false, nullptr, PyExc_TypeError, "Overflow error for integer input."},
        {"-2**64", RUV_NONE_AS_MISSING, false, nullptr, PyExc_TypeError, "Overflow error for integer input."},
        {"1.5", RUV_NONE_AS_MISSING, true, is(RUVVariant(1.5)), nullptr, ""},
        {"float('inf')", RUV_NONE_AS_MISSING, false, nullptr, PyExc_TypeError, "Overflow error for float input."},
        {"float('nan')", RUV_NONE_AS_MISSING, true,
         [](RUVVariant const& v) { return v.getAttributeType() == RUV_Real64; }, nullptr, ""},
        {"'caf\u00e9'", RUV_NONE_AS_MISSING, true, is(RUVVariant("caf\xc3\xa9", 5, encoding::Utf8)), nullptr, ""},
        {"b'a\\x00'", RUV_NONE_AS_MISSING, true, is(RUVVariant("a\0", 2, encoding::Binary)), nullptr, ""},
        {"bytearray(b'z')", RUV_NONE_AS_MISSING, true, is(RUVVariant("z", 1, encoding::Binary)), nullptr, ""},
        {"None", RUV_NONE_AS_EMPTY_STRING, true, is(RUVVariant("", 0, encoding::Utf8)), nullptr, ""},
        {"None", RUV_NONE_AS_NULL, true, [](RUVVariant const& v) { return v.getIsNull() && !v.isMissing(); },
         nullptr, ""},
        {"None", RUV_NONE_AS_MISSING, true, [](RUVVariant const& v) { return v.isMissing(); }, nullptr, ""},
        {"[1]", RUV_NONE_AS_NULL, false, nullptr, nullptr, ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.expression);
        // 123 appears in no expression of the table, so finding it afterwards proves that a failed
        // read wrote nothing.
        RUVVariant v(123);
        EXPECT_EQ(interp.eval(c.expression).getValue(v, c.noneDef), c.answer);
        if (c.answer) {
            EXPECT_TRUE(c.expected(v)) << v.describe();
        } else {
            EXPECT_EQ(v, RUVVariant(123)) << "replaced only on success";
        }
        if (c.error) {
            EXPECT_TRUE(interp.errorPendingIs(c.error));
            EXPECT_EQ(interp.pendingMessage(), c.message);
        } else {
            EXPECT_FALSE(interp.errorPending());
        }
        // Clears the TypeError of a refused number, so that the next expression is evaluated with
        // no error pending.
        interp.clearError();
    }
}

TEST_F(Variants, ArraysOfValues)
{
    RUVVariantArrayImp values;
    values.append(RUVVariant(1));
    // The null sits in the middle to show that it takes up a place in the list as None and is not
    // skipped.
    values.append(RUVVariant::null(RUV_STRING));
    values.append(RUVVariant("x", 1, encoding::Utf8));
    PythonObjectImp list;
    ASSERT_TRUE(list.setValue(values, RUV_ATTR_UNDEFINED, RUV_NULL_AS_NONE));
    EXPECT_TRUE(holds(list, "v == [1, None, 'x']"));

    RUVVariantArrayImp back;
    back.append(RUVVariant(9));
    // The old 9 goes first, then 2, None and 'y' are stored before 2**70 fails as too large. That
    // leaves three entries, so the array's contents after a false answer are neither the old ones
    // nor the complete new ones.
    EXPECT_TRUE(interp.eval("[2, None, 'y', 2**70]").getValue(back, RUV_NONE_AS_NULL) == false);
    ASSERT_EQ(back.entries(), 3u) << "cleared first; what was read before the failure stays";
    EXPECT_EQ(back[0], RUVVariant(2));
    EXPECT_TRUE(back[1].getIsNull());
    interp.clearError();
    // An empty list is a success and empties the array, in contrast to the tuple below, which is
    // refused before the array is cleared.
    EXPECT_TRUE(interp.eval("[]").getValue(back, RUV_NONE_AS_NULL));
    EXPECT_EQ(back.entries(), 0u);
    back.append(RUVVariant(9));
    EXPECT_FALSE(interp.eval("(1,)").getValue(back, RUV_NONE_AS_NULL));
    EXPECT_EQ(back.entries(), 1u) << "a non-list leaves the array untouched";

    // A value the variant cannot give stops the builder: empty handle.
    RUVVariantArrayImp bad;
    // The first value converts and the second does not, so the failure comes with the list half
    // built. The half-built list is dropped and the handle is left null, whereas a failed single
    // value keeps the old object.
    bad.append(RUVVariant(1));
    bad.append(RUVVariant::text(RUV_STRING, "x"));
    EXPECT_FALSE(list.setValue(bad, RUV_Int32, RUV_NULL_AS_NONE));
    EXPECT_TRUE(list.isNull());
    EXPECT_TRUE(interp.errorPendingIs(PyExc_RuntimeError));
    interp.clearError();
}

TEST_F(Variants, NameValueDictionaries)
{
    RUVObsoleteStringArrayImp names{"a", "b"};
    RUVVariantArrayImp values;
    values.append(RUVVariant(1));
    values.append(RUVVariant(2.5));
    // A third value without a name: it is ignored and the call still succeeds.
    values.append(RUVVariant(true));
    PythonObjectImp dict;
    ASSERT_TRUE(dict.setValue(names, values, encoding::Utf8, RUV_ATTR_UNDEFINED, RUV_NULL_AS_NONE));
    EXPECT_TRUE(holds(dict, "v == {'a': 1, 'b': 2.5}"));

    RUVVariantArrayImp shortValues;
    shortValues.append(RUVVariant(1));
    // The builder stores 'a' and then runs out of values. The handle keeps this partial
    // dictionary, with no error pending, so only the answer tells the caller that it is
    // incomplete.
    EXPECT_FALSE(dict.setValue(names, shortValues, encoding::Utf8, RUV_ATTR_UNDEFINED, RUV_NULL_AS_NONE))
        << "fewer values than names";
    EXPECT_TRUE(holds(dict, "v == {'a': 1}"));
    EXPECT_FALSE(interp.errorPending());

    RUVObsoleteStringArrayImp readNames;
    RUVVariantArrayImp readValues;
    // The None definition applies to the values of the dictionary, so 'x' arrives as an empty
    // UTF-8 string. Names and values share an index, following the dictionary's insertion order.
    EXPECT_TRUE(interp.eval("{'x': None, 'y': 'z'}").getValue(readNames, readValues, encoding::Utf8,
                                                               RUV_NONE_AS_EMPTY_STRING));
    ASSERT_EQ(readNames.entries(), 2u);
    EXPECT_STREQ(readNames.elementAt(1).data(), "y");
    EXPECT_EQ(readValues[0], RUVVariant("", 0, encoding::Utf8));
    EXPECT_EQ(readValues[1], RUVVariant("z", 1, encoding::Utf8));
}
