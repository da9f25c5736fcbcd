// Python value handles: numbers, strings, lists, dictionaries, matrices,
// features, ownership and reference counts.

#include "bridgetest.h"

#include <ruv/engine/hostfeature.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

using bexa::ex::Encoding;
using bridgetest::Interpreter;
namespace encoding = bexa::ex::encoding;

namespace {

// Each test runs in a fixture of its own with its own Interpreter member. The fatal assertion in
// SetUp keeps a test body from running when the interpreter did not start.
struct Values : ::testing::Test {
    Interpreter interp;
    void SetUp() override { ASSERT_EQ(interp.initResult(), 0); }
    // Binds the handle as `v` and evaluates a check on it.
    bool holds(PythonObject const& handle, std::string const& check)
    {
        // The name `v` stays bound after the check, so Python goes on holding the object until `v`
        // is bound again or set to None. Tests that care about lifetime clear it themselves.
        interp.bind("v", handle);
        return interp.check(check);
    }
};

// The length is passed on explicitly, so a zero byte inside the text does not cut the result
// short.
std::string bytesOf(ruv::v1_1::IString const& s) { return std::string(s.data(), s.length()); }

} // namespace

TEST_F(Values, SettersMakeTheExpectedPythonObjects)
{
    struct Case {
        char const* what;
        // The table's lambdas take `auto&`, but this signature fixes the argument to
        // PythonObjectImp. Each lambda then picks one setValue overload through the type of the
        // value it passes.
        std::function<bool(PythonObjectImp&)> set;
        char const* check;
    };
    // Some checks compare `type(v)` as well as the value, because in Python 1 == True and 2 ==
    // 2.0: equality alone would accept the wrong type. The integers sit at the edges of their
    // ranges. For example, 4294967295 is 2**32 - 1 and would turn up as -1 if it passed through a
    // signed 32-bit value.
    std::vector<Case> const cases = {
        {"unsigned", [](auto& h) { return h.setValue(4294967295u); }, "type(v) is int and v == 4294967295"},
        {"unsigned 64", [](auto& h) { return h.setValue(std::numeric_limits<unsigned long long>::max()); },
         "v == 2**64 - 1"},
        {"int", [](auto& h) { return h.setValue(-5); }, "type(v) is int and v == -5"},
        {"long long", [](auto& h) { return h.setValue(std::numeric_limits<long long>::min()); }, "v == -2**63"},
        {"double", [](auto& h) { return h.setValue(2.5); }, "type(v) is float and v == 2.5"},
        {"bool", [](auto& h) { return h.setValue(true); }, "v is True"},
        {"std::string", [](auto& h) { return h.setValue(std::string("\xc3\xa9t\xc3\xa9")); }, "v == '\u00e9t\u00e9'"},
        {"UTF-8 text", [](auto& h) { return h.setValue(RUVObsoleteStringImp("caf\xc3\xa9"), encoding::Utf8); },
         "v == 'caf\u00e9'"},
        {"latin-1 text", [](auto& h) { return h.setValue(RUVObsoleteStringImp("caf\xe9"), Encoding(Encoding::Latin1)); },
         "v == 'caf\u00e9'"},
        {"undecodable UTF-8", [](auto& h) { return h.setValue(RUVObsoleteStringImp("a\xff"), encoding::Utf8); },
         "v == 'a\\ufffd'"},
        {"binary", [](auto& h) { return h.setValue(bexa::ex::UString<29>(std::string_view("a\0b", 3))); },
         "v == b'a\\x00b'"},
        {"string array", [](auto& h) { return h.setValue(RUVObsoleteStringArrayImp{"a", "b"}, encoding::Utf8); },
         "v == ['a', 'b']"},
        {"ordered vector",
         [](auto& h) {
             RUVTValOrderedVector<ObsoleteString> vec;
             vec.append("x");
             vec.append("y");
             return h.setValue(vec);
         },
         "v == ['x', 'y']"},
        {"string dict",
         [](auto& h) {
             StringDict d;
             d.insertKeyAndValue("k", "v");
             // Both key and value hold two-byte UTF-8 characters, so the two encoding arguments
             // are each put to use. With plain ASCII, a key decoded with the wrong one could go
             // unnoticed.
             d.insertKeyAndValue("caf\xc3\xa9", "\xc3\xa9");
             return h.setValue(d, encoding::Utf8, encoding::Utf8);
         },
         "v == {'k': 'v', 'caf\u00e9': '\u00e9'}"},
        {"unsigned dict",
         [](auto& h) {
             RUVTValHashDictionary<ObsoleteString, unsigned> d;
             d.insertKeyAndValue("n", 4294967295u);
             return h.setValue(d);
         },
         "v == {'n': 4294967295}"},
        {"names and values",
         [](auto& h) {
             // Three values meet two names. The names set the length, so the surplus "3" is
             // dropped and the call still answers true. The opposite case, too few values, has its
             // own test below.
             return h.setValue(RUVObsoleteStringArrayImp{"a", "b"}, RUVObsoleteStringArrayImp{"1", "2", "3"},
                               encoding::Utf8, encoding::Utf8);
         },
         "v == {'a': '1', 'b': '2'}"},
        {"matrix 3x4",
         [](auto& h) {
             RUVMatrix34 m;
             // Every entry gets a different number, row * 10 + column, so row 1, column 2 holds
             // 12. Swapped indices or a shifted row would therefore show up in the nested lists.
             for (int r = 0; r < 3; ++r)
                 for (int c = 0; c < 4; ++c)
                     m(r, c) = r * 10 + c;
             return h.setValue(m);
         },
         "v == [[0.0, 1.0, 2.0, 3.0], [10.0, 11.0, 12.0, 13.0], [20.0, 21.0, 22.0, 23.0]]"},
        {"matrix 2x3",
         [](auto& h) {
             RUVMatrix23 m;
             // Only one entry is written. The check expects 0.0 in the other five, so it also
             // relies on a new matrix starting out as zeros.
             m(1, 2) = 7.5;
             return h.setValue(m);
         },
         "v == [[0.0, 0.0, 0.0], [0.0, 0.0, 7.5]]"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.what);
        // A new handle for each case means that no object from the previous case can satisfy the
        // check.
        PythonObjectImp handle;
        // A refused conversion ends the whole test here, since there would be no object worth
        // checking.
        ASSERT_TRUE(c.set(handle));
        EXPECT_TRUE(holds(handle, c.check));
        EXPECT_FALSE(interp.errorPending());
    }
}

TEST_F(Values, NumberReadersFollowTheirPendingErrorRules)
{
    struct Case {
        char const* expression;
        std::function<bool(PythonObjectImp const&)> read;
        bool answer;
        // A reader can answer false in two ways: with no error pending, as for a wrong type, or
        // with Python's own error left for the caller to handle. The answer alone does not tell
        // which, so each case states both.
        PyObject* pending; // the error left pending, or null
    };
    // The lambdas capture these outputs by reference and the cases share them, so they must be
    // declared before the table and outlive it.
    long long ll = 0;
    unsigned long long ull = 0;
    double d = 0;
    bool b = false;
    // Overflow is not reported alike everywhere. 2**64 read as a signed value just answers false,
    // while -1 read as unsigned and 10**400 read as a double leave OverflowError pending. Bool and
    // int are not symmetric either: True reads as the integer 1, but 1 does not read as a bool.
    std::vector<Case> const cases = {
        {"2**40", [&](auto& h) { return h.getValue(ll) && ll == (1LL << 40); }, true, nullptr},
        {"True", [&](auto& h) { return h.getValue(ll) && ll == 1; }, true, nullptr},
        {"2**64", [&](auto& h) { return h.getValue(ll); }, false, nullptr},
        {"2**64 - 1", [&](auto& h) { return h.getValue(ull) && ull == ~0ULL; }, true, nullptr},
        {"-1", [&](auto& h) { return h.getValue(ull); }, false, PyExc_OverflowError},
        {"'1'", [&](auto& h) { return h.getValue(ll); }, false, nullptr},
        {"3", [&](auto& h) { return h.getValue(d) && d == 3.0; }, true, nullptr},
        {"float('nan')", [&](auto& h) { return h.getValue(d) && std::isnan(d); }, true, nullptr},
        {"float('-inf')", [&](auto& h) { return h.getValue(d); }, false, nullptr},
        {"10**400", [&](auto& h) { return h.getValue(d); }, false, PyExc_OverflowError},
        {"True", [&](auto& h) { return h.getValue(b) && b; }, true, nullptr},
        {"1", [&](auto& h) { return h.getValue(b); }, false, nullptr},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.expression);
        PythonObjectImp const handle = interp.eval(c.expression);
        EXPECT_EQ(c.read(handle), c.answer);
        if (c.pending) {
            EXPECT_TRUE(interp.errorPendingIs(c.pending));
        } else {
            EXPECT_FALSE(interp.errorPending());
        }
        // An error left pending here would leak into the next case's evaluation and its check for
        // pending errors.
        interp.clearError();
    }
    // The '-inf' case above used the same variable, so it is reset to make sure that an infinity
    // found below was written by this call.
    d = 0;
    EXPECT_FALSE(interp.eval("float('inf')").getValue(d));
    EXPECT_TRUE(std::isinf(d)) << "the output holds the value although the answer is false";
}

TEST_F(Values, TextReadersConvertIntoTheAskedEncoding)
{
    struct Case {
        char const* expression;
        Encoding encoding;
        bool answer;
        std::string bytes;
        // True for the cases where a bytes object is decoded, which succeeds but leaves one
        // warning in the log.
        bool warnsAboutBytes;
    };
    Encoding const latin1(Encoding::Latin1);
    // Bytes are first decoded as UTF-8 and then encoded as asked: b'\xc3\xa9' becomes one
    // character and leaves as the single Latin-1 byte E9. The euro sign has no place in Latin-1
    // and becomes '?', yet the answer is still true. The literal "a\xff" "b" is split because the
    // compiler would otherwise read the b as part of the hex escape.
    std::vector<Case> const cases = {
        {"'\u00e9t\u00e9'", encoding::Process, true, "\xc3\xa9t\xc3\xa9", false},
        {"'\u00e9t\u00e9'", latin1, true, "\xe9t\xe9", false},
        {"'\u20ac'", latin1, true, "?", false},
        {"b'a\\xffb'", encoding::Process, true, "a\xff" "b", true},
        {"b'\\xc3\\xa9'", latin1, true, "\xe9", true},
        {"'x'", encoding::Binary, false, "", false},
        {"b'x'", encoding::Binary, false, "", false},
        {"42", encoding::Utf8, false, "", false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.expression);
        // The log is shared through a single instance, so it is emptied for each case; the count
        // below then covers this conversion alone.
        ruv::engine::EngineLog::instance().clear();
        RUVObsoleteStringImp text("unchanged");
        // The cast selects the overload that writes through the IString interface rather than one
        // for a concrete string class.
        EXPECT_EQ(interp.eval(c.expression).getValue(static_cast<ruv::v1_1::IString&>(text), c.encoding), c.answer);
        if (c.answer) {
            EXPECT_EQ(bytesOf(text), c.bytes);
        }
        auto const entries = bridgetest::logEntries();
        if (c.warnsAboutBytes) {
            // This has to be a fatal assertion, since the next lines index the first entry.
            ASSERT_EQ(entries.size(), 1u);
            EXPECT_EQ(entries[0].level, ruv::v1_1::RUV_WARN);
            EXPECT_EQ(entries[0].number, 0u);
            EXPECT_EQ(entries[0].parameters.at(0),
                      "Python input bytes will be decoded with an assumed encoding of 'utf-8'. Please use 'str' "
                      "instead as 'bytes' support may be dropped in the future. Convert to 'str' using "
                      "'bytes.decode(utf-8, \"replace\")'");
        } else {
            EXPECT_TRUE(entries.empty());
        }
        EXPECT_FALSE(interp.errorPending());
    }
}

TEST_F(Values, FailedStringConversionsKeepOrEmptyTheHandleAsDocumented)
{
    PythonObjectImp handle;
    // The handle starts with an object in it, so the two failures below can be told apart: one is
    // refused before the handle is touched, the other empties it first.
    ASSERT_TRUE(handle.setValue(1));
    EXPECT_FALSE(handle.setValue(RUVObsoleteStringImp("x"), encoding::Binary));
    EXPECT_TRUE(holds(handle, "v == 1")) << "a binary encoding leaves the previous object";

    // An encoding Python has no codec for: the handle is left empty and the
    // LookupError pending.
    EXPECT_FALSE(handle.setValue(RUVObsoleteStringImp("x"), encoding::RUVParsableText));
    EXPECT_TRUE(handle.isNull());
    EXPECT_TRUE(interp.errorPendingIs(PyExc_LookupError));
    interp.clearError();

    ObsoleteString target("keep");
    EXPECT_FALSE(interp.eval("42").getValue(target, encoding::Process));
    EXPECT_EQ(target.str(), "keep") << "the target is assigned only on success";

    bexa::ex::UString<29> binary;
    // The binary reader takes a bytearray and keeps the zero byte, giving three bytes in all. A
    // str is refused, because it would need an encoding to become bytes.
    EXPECT_TRUE(interp.eval("bytearray(b'a\\x00b')").getValue(binary));
    EXPECT_EQ(binary.bytes(), std::string("a\0b", 3));
    EXPECT_FALSE(interp.eval("'text'").getValue(binary));
}

TEST_F(Values, EveryConcreteEncodingNameIsAPythonCodec)
{
    // The loop relies on the encoding enumerators from Utf8 to Latin2 being consecutive. An
    // enumerator inserted between them is tested too, and so must have a name that Python can look
    // up and that maps back to the same type.
    for (int type = Encoding::Utf8; type <= Encoding::Latin2; ++type) {
        std::string const name = Encoding(type).getName();
        EXPECT_TRUE(interp.check("__import__('codecs').lookup('" + name + "') is not None")) << name;
        EXPECT_EQ(Encoding(name).type(), type) << name;
    }
}

TEST_F(Values, StringListReaders)
{
    RUVObsoleteStringArrayImp array{"old"};
    // The list mixes str and bytes items, and both are accepted as text.
    EXPECT_TRUE(interp.eval("['a', b'b', '\u00e9']").getValue(array, encoding::Process));
    ASSERT_EQ(array.entries(), 3u) << "a list empties the array first";
    EXPECT_EQ(bytesOf(array.elementAt(2)), "\xc3\xa9");

    RUVObsoleteStringArrayImp flat{"old"};
    EXPECT_TRUE(interp.eval("{'k1': 'v1', 'k2': b'v2'}").getValue(flat, encoding::Utf8));
    // The count is the one old entry plus two entries for each of the two pairs, 1 + 2 * 2 = 5.
    // The key of pair n, counted from 0, therefore sits at 1 + 2n, which puts 'k2' at index 3 and
    // its value at 4.
    ASSERT_EQ(flat.entries(), 5u) << "a dict appends key, value pairs";
    EXPECT_EQ(bytesOf(flat.elementAt(0)), "old");
    EXPECT_EQ(bytesOf(flat.elementAt(3)), "k2");
    EXPECT_EQ(bytesOf(flat.elementAt(4)), "v2");

    EXPECT_FALSE(interp.eval("('a', 'b')").getValue(array, encoding::Utf8));
    EXPECT_FALSE(interp.errorPending()) << "a tuple answers false with no error pending";
    EXPECT_FALSE(interp.eval("['a', 1]").getValue(array, Encoding(Encoding::Latin1)))
        << "an int item cannot be decoded";
    // The failed int item may have left an error behind. The test makes no claim about it and
    // clears it so that the next readers start clean.
    interp.clearError();

    RUVTValOrderedVector<ObsoleteString> vec;
    // Unlike the string array above, this container is appended to. It grows from "kept" to two
    // entries with 'x', then to three with 'y' before the int 3 stops the second read.
    vec.append("kept");
    EXPECT_TRUE(interp.eval("['x']").getValue(vec));
    ASSERT_EQ(vec.entries(), 2u) << "the ordered vector is not cleared";
    EXPECT_EQ(vec[1].str(), "x");
    EXPECT_FALSE(interp.eval("['y', 3]").getValue(vec));
    EXPECT_EQ(vec.entries(), 3u) << "what was read before the failure stays";
}

TEST_F(Values, FailedListBuilderLeavesTheHandleEmpty)
{
    PythonObjectImp handle;
    ASSERT_TRUE(handle.setValue(1));
    // Here the encoding fails only once the list is being built, after the old object was let go.
    // The handle therefore ends up null instead of still holding 1, and callers cannot count on
    // the old value after such a failure.
    EXPECT_FALSE(handle.setValue(RUVObsoleteStringArrayImp{"a", "b"}, encoding::RUVParsableText));
    EXPECT_TRUE(handle.isNull());
    interp.clearError();
}

TEST_F(Values, DictionaryReaders)
{
    StringDict d;
    // The key is already present, so the reader has to replace its value instead of keeping the
    // old one.
    d.insertKeyAndValue("a", "old");
    EXPECT_TRUE(interp.eval("{'a': 'new', 'b': '\u00e9'}").getValue(d, encoding::Utf8, encoding::Utf8));
    ObsoleteString value;
    ASSERT_TRUE(d.findValue("a", value));
    EXPECT_EQ(value.str(), "new");
    ASSERT_TRUE(d.findValue("b", value));
    EXPECT_EQ(value.str(), "\xc3\xa9");
    EXPECT_FALSE(interp.eval("['a']").getValue(d, encoding::Utf8, encoding::Utf8));

    RUVTValHashDictionary<ObsoleteString, unsigned> numbers;
    EXPECT_TRUE(interp.eval("{'n': 4294967295}").getValue(numbers));
    // 4294967296 is 2**32, one more than a 32-bit unsigned can hold. It is refused rather than
    // wrapped to 0, and the entry is not stored. The 'n' from the call before survives, so this
    // reader does not empty the dictionary first.
    EXPECT_FALSE(interp.eval("{'big': 4294967296}").getValue(numbers));
    EXPECT_FALSE(numbers.contains("big"));
    EXPECT_TRUE(numbers.contains("n"));

    RUVObsoleteStringArrayImp names, values;
    // The two arrays run in parallel: entry i of one belongs to entry i of the other. Python
    // dictionaries keep insertion order, which is why 'y' can be expected at index 1.
    EXPECT_TRUE(interp.eval("{'x': '1', 'y': '2'}").getValue(names, values, encoding::Utf8, encoding::Utf8));
    ASSERT_EQ(names.entries(), 2u);
    EXPECT_EQ(bytesOf(names.elementAt(1)), "y");
    EXPECT_EQ(bytesOf(values.elementAt(1)), "2");
}

TEST_F(Values, NameValueBuilderRefusesFewerValuesThanNames)
{
    PythonObjectImp handle;
    // The builder makes the pair for 'a', finds no value for 'b' and stops. A false answer here
    // does not mean an empty handle, unlike the failed list builder, and no Python error explains
    // it.
    EXPECT_FALSE(handle.setValue(RUVObsoleteStringArrayImp{"a", "b", "c"}, RUVObsoleteStringArrayImp{"1"},
                                 encoding::Utf8, encoding::Utf8));
    EXPECT_TRUE(holds(handle, "v == {'a': '1'}")) << "the dict keeps the pairs made before";
    EXPECT_FALSE(interp.errorPending());
}

TEST_F(Values, MatrixReaders)
{
    RUVMatrix34 m;
    // The matrix sets the minimum size and anything beyond it is ignored: the 99 in the second row
    // and the whole fourth row do no harm. Ints and floats may be mixed.
    EXPECT_TRUE(interp.eval("[[1, 2.5, 3, 4], [5, 6, 7, 8, 99], [9, 10, 11, 12], [0]]").getValue(m));
    EXPECT_EQ(m(0, 1), 2.5);
    EXPECT_EQ(m(2, 3), 12.0);
    EXPECT_FALSE(interp.eval("[[1, 2, 3, 4], [5, 6, 7, 8]]").getValue(m)) << "two rows";
    EXPECT_FALSE(interp.eval("[[1, 2, 3], [5, 6, 7, 8], [9, 10, 11, 12]]").getValue(m)) << "a short row";

    RUVMatrix34 partial;
    // Reading goes entry by entry straight into the target and stops at 'x'. A caller that needs
    // the old matrix after a failure must read into a temporary.
    EXPECT_FALSE(interp.eval("[[1, 2, 'x', 4], [5, 6, 7, 8], [9, 10, 11, 12]]").getValue(partial));
    EXPECT_EQ(partial(0, 1), 2.0) << "entries read before the failure stay written";

    // An int too large for a double: refused, and no OverflowError is left.
    EXPECT_FALSE(interp.eval("[[10**400, 2, 3, 4], [5, 6, 7, 8], [9, 10, 11, 12]]").getValue(m));
    EXPECT_FALSE(interp.errorPending());

    RUVMatrix23 small;
    EXPECT_TRUE(interp.eval("[[1, 2, 3], [4, 5, 6.5]]").getValue(small));
    EXPECT_EQ(small(1, 2), 6.5);
}

TEST_F(Values, FeaturesTravelBothWays)
{
    ruv::engine::HostFeature feature;
    feature.setAttribute("count", RUVVariant(7));
    feature.setAttribute("name", RUVVariant::text(ruv::v1_1::RUV_STRING, "caf\xc3\xa9"));
    // The count is taken while `feature` is alive, so it includes that one. It must be the same
    // again once the handles and the copy in the block below are gone.
    long const alive = ruv::engine::HostFeature::liveCount();
    {
        PythonObjectImp handle;
        ASSERT_TRUE(handle.setValue(static_cast<ruv::v1_1::IFeature const&>(feature)));
        EXPECT_TRUE(handle.isType("ruvobjects.RUVFeature"));
        EXPECT_TRUE(holds(handle, "v.getAttribute('count') == 7 and v.getAttribute('name') == 'caf\u00e9'"));
        // Python edits the feature through the wrapper. Reading the handle back into `copy` then
        // has to show both edits, the added attribute and the removed one.
        EXPECT_TRUE(interp.exec("v.setAttribute('added', 2.5)\nv.removeAttribute('count')"));

        ruv::engine::HostFeature copy;
        EXPECT_TRUE(handle.getValue(static_cast<ruv::v1_1::IFeature&>(copy)));
        EXPECT_EQ(copy.attributes().count("count"), 0u);
        ASSERT_EQ(copy.attributes().count("added"), 1u);
        EXPECT_EQ(copy.attributes().at("added"), RUVVariant(2.5));

        // The holder carries just a pointer to `copy`. The handle made from it is then read back
        // into the same holder, so source and target are the same feature and the reader has to
        // cope with that.
        ruv::internal::_v0::Feature holder{&copy};
        PythonObjectImp viaHolder;
        EXPECT_TRUE(viaHolder.setValue(holder));
        EXPECT_TRUE(viaHolder.getValue(holder));
        ruv::internal::_v0::Feature const empty;
        EXPECT_FALSE(viaHolder.setValue(empty));
        // `v` still refers to the wrapper from the check above, so it is cleared before the handle
        // and the copy go out of scope.
        interp.exec("v = None");
    }
    EXPECT_EQ(ruv::engine::HostFeature::liveCount(), alive) << "a borrowing wrapper deletes no feature";
    EXPECT_FALSE(interp.eval("'not a feature'").getValue(static_cast<ruv::v1_1::IFeature&>(feature)));
}

TEST_F(Values, AFeatureWrapperKeptByPythonLetsGoOfTheFeatureWithTheHandle)
{
    // The handle lends the feature to Python for as long as it holds the
    // wrapper; a wrapper Python kept must not reach the feature afterwards.
    ASSERT_TRUE(interp.exec("import ruvobjects\nkept = []\n"
                            "def holds_none(f):\n"
                            "    try:\n        f.getAllAttributeNames()\n"
                            "    except ruvobjects.RUVException as e:\n"
                            "        return str(e) == 'the RUVFeature holds no feature'\n"
                            "    return False\n"));
    ruv::engine::HostFeature feature;
    feature.setAttribute("count", RUVVariant(7));
    {
        PythonObjectImp handle;
        ASSERT_TRUE(handle.setValue(static_cast<ruv::v1_1::IFeature const&>(feature)));
        // list.append returns None, so `is None` lets one expression both store the wrapper and go
        // on to use it. The attribute read shows that the wrapper works while the handle holds it.
        ASSERT_TRUE(holds(handle, "kept.append(v) is None and kept[0].getAttribute('count') == 7"));
        // Storing an int makes the handle give up the wrapper. Python still has it in `kept`, so
        // the wrapper object lives on and has to be cut off from the feature explicitly.
        handle.setValue(1);
        EXPECT_TRUE(interp.check("holds_none(kept[0])")) << "a replaced wrapper lets go";

        ASSERT_TRUE(handle.setValue(static_cast<ruv::v1_1::IFeature const&>(feature)));
        ASSERT_TRUE(holds(handle, "kept.append(v) is None and kept[1].getAttribute('count') == 7"));
        // With `v` cleared, only the handle and `kept` refer to the second wrapper when the block
        // ends, so what follows is the effect of the handle's destructor.
        interp.exec("v = None");
    }
    EXPECT_TRUE(interp.check("holds_none(kept[1])")) << "a destroyed handle's wrapper lets go";
    EXPECT_EQ(feature.attributes().count("count"), 1u) << "the feature itself is untouched";
    interp.exec("kept.clear()");
}

// The slot of a virtual function in its class's table (the Itanium C++ ABI
// stores the slot's byte offset plus one in a pointer to member function);
// -1 for a function that is not virtual.
template <typename Member>
std::ptrdiff_t slotOf(Member member)
{
    // This mirrors the two words of a member function pointer under that ABI. The size assertion
    // below stops the build where the layout has another size.
    struct {
        std::uintptr_t pointer;
        std::ptrdiff_t adjustment;
    } raw;
    static_assert(sizeof(member) == sizeof(raw));
    std::memcpy(&raw, &member, sizeof(raw));
    // The low bit marks a virtual function. With 8-byte pointers, a stored 17 means a byte offset
    // of 16, which is slot 2.
    return raw.pointer & 1 ? static_cast<std::ptrdiff_t>((raw.pointer - 1) / sizeof(void*)) : -1;
}

TEST(HandleInterface, AssignmentsAndTheFieldAddressFollowTheConversionsAsVirtualSlots)
{
    using H = PythonObjectImp;
    // The cast names one of the many getValue overloads, since `&H::getValue` alone would be
    // ambiguous. Virtual slots follow declaration order, so moving or inserting a virtual
    // declaration around these functions shifts the numbers and breaks callers compiled against
    // the old table.
    std::ptrdiff_t const lastConversion = slotOf(static_cast<bool (H::*)(
        ruv::v1_1::IStringArray&, RUVVariantArrayImp&, bexa::ex::Encoding, PyNoneVariantDef) const>(&H::getValue));
    // Without this check, a conversion that is not virtual would give -1, and the sums below would
    // compare against meaningless slots.
    ASSERT_GE(lastConversion, 0);
    EXPECT_EQ(slotOf(static_cast<H& (H::*)(PyObject*)>(&H::operator=)), lastConversion + 1);
    EXPECT_EQ(slotOf(static_cast<H& (H::*)(H const&)>(&H::operator=)), lastConversion + 2);
    EXPECT_EQ(slotOf(&H::operator PyObject**), lastConversion + 3);
}

TEST_F(Values, AFeatureReaderChecksTheCTypeBeforeReadingFields)
{
    // A Python class standing in for RUVFeature passes isinstance but has no
    // holder field.
    ASSERT_TRUE(interp.exec("import ruvobjects\nclass Impostor:\n    pass\nimpostor = Impostor()\n"
                            "real = ruvobjects.RUVFeature\nruvobjects.RUVFeature = Impostor"));
    PythonObjectImp const impostor = interp.eval("impostor");
    EXPECT_TRUE(impostor.isType("ruvobjects.RUVFeature"));
    ruv::engine::HostFeature target;
    EXPECT_FALSE(impostor.getValue(static_cast<ruv::v1_1::IFeature&>(target)));
    EXPECT_FALSE(interp.errorPending());
    // The original class is put back so that later lookups of this name find the real type again.
    interp.exec("ruvobjects.RUVFeature = real");
}

TEST_F(Values, FeatureSetterAnswersFalseWhenNoWrapperCanBeMade)
{
    // A None entry in sys.modules makes Python's import statement raise ImportError, so the
    // wrapper class cannot be found.
    ASSERT_TRUE(interp.exec("import sys\nsys.modules['ruvobjects'] = None"));
    ruv::engine::HostFeature feature;
    PythonObjectImp handle;
    EXPECT_FALSE(handle.setValue(static_cast<ruv::v1_1::IFeature const&>(feature)));
    EXPECT_TRUE(handle.isNull());
    EXPECT_TRUE(bridgetest::logged(910523)) << "the failed import was logged";
    EXPECT_FALSE(interp.errorPending());
}

TEST_F(Values, CallsAndTypeQuestions)
{
    ASSERT_TRUE(interp.exec("class Counter:\n    def count(self, *args):\n        return len(args)\n"
                            "    def fail(self):\n        raise KeyError('nope')\n"
                            "counter = Counter()"));
    PythonObjectImp counter = interp.eval("counter");
    PythonObjectImp one, two;
    one.setValue(1);
    two.setValue(2);
    long long n = -1;
    // The arguments end at the first null: with a null first argument, the second is dropped even
    // though it is set, and the method sees 0 arguments instead of 1.
    struct Case {
        PythonObject* a1;
        PythonObject* a2;
        long long expected;
    };
    for (Case const c : {Case{nullptr, &two, 0}, Case{&one, nullptr, 1}, Case{&one, &two, 2}}) {
        PythonObject* result = nullptr;
        // call answers true on failure, the reverse of setValue and getValue.
        ASSERT_FALSE(counter.call("count", result, c.a1, c.a2));
        ASSERT_NE(result, nullptr);
        EXPECT_TRUE(result->getValue(n));
        EXPECT_EQ(n, c.expected);
        // A successful call hands over a new handle, which the caller has to delete.
        delete result;
    }
    // The pointer starts as a non-null dummy that is never followed, so the null found afterwards
    // must have been written by the failed call.
    PythonObject* result = reinterpret_cast<PythonObject*>(0x1);
    EXPECT_TRUE(counter.call("fail", result, nullptr, nullptr));
    EXPECT_EQ(result, nullptr);
    EXPECT_TRUE(interp.errorPendingIs(PyExc_KeyError)) << "the error stays for the caller";
    interp.clearError();
    PythonObjectImp empty;
    EXPECT_TRUE(empty.call("count", result, nullptr, nullptr));

    EXPECT_STREQ(empty.getType(), "");
    EXPECT_STREQ(one.getType(), "<class 'int'>");
    EXPECT_FALSE(one.isType("no_such_module.NoSuchClass"));
    EXPECT_FALSE(one.isType("json.NoSuchClass"));
    EXPECT_TRUE(one.isType("builtins.int"));
    EXPECT_FALSE(interp.errorPending());
    // None is a real Python object, so a handle to it is not null. A null handle holds no object
    // at all.
    PythonObjectImp none = interp.eval("None");
    EXPECT_TRUE(none.isNone());
    EXPECT_FALSE(none.isNull());
}

TEST_F(Values, HandlesOwnExactlyOneReference)
{
    ASSERT_TRUE(interp.exec("probe = object()"));
    PythonObjectImp const probeHandle = interp.eval("probe");
    PyObject* probe = probeHandle;
    // The baseline already includes the global name `probe` and `probeHandle`, so the counts below
    // measure only the handles made in the block.
    Py_ssize_t const base = interp.refCount(probe);
    {
        PythonObjectImp taken(probeHandle.takeRef());
        EXPECT_EQ(interp.refCount(probe), base + 1) << "the raw constructor takes over the reference";
        PythonObjectImp copy(taken);
        EXPECT_EQ(interp.refCount(probe), base + 2) << "a copy holds its own";
        // takeRef raises the count by one and the assignment receives that reference. As the
        // handle already has this object, one of the two must be released, or the count would stay
        // at base + 3.
        copy = taken.takeRef();
        EXPECT_EQ(interp.refCount(probe), base + 2) << "assigning the object already held drops the extra one";
        PythonObjectImp other;
        other = copy;
        EXPECT_EQ(interp.refCount(probe), base + 3);
        other = copy;
        EXPECT_EQ(interp.refCount(probe), base + 3) << "sharing the same object again adds nothing";
        // Replacing the content releases the probe, which leaves `taken` and `copy` as the two
        // extra owners. Their destructors bring the count back to the baseline.
        other.setValue(1);
        EXPECT_EQ(interp.refCount(probe), base + 2);
    }
    EXPECT_EQ(interp.refCount(probe), base);
}

TEST_F(Values, RepeatedConversionsLeakNoReference)
{
    ASSERT_TRUE(interp.exec("items = ['a', 'b', b'c']\nmapping = {'k': 'v', 'n': 'm'}\ntext = 'caf\u00e9'\n"
                            "rows = [[1, 2, 3, 4], [5, 6, 7, 8], [9, 10, 11, 12]]\nnumber = 2**70\n"
                            "values = [1, 'x', None, 2.5, b'y']"));
    std::vector<PythonObjectImp> chosen;
    // The loop below picks these by position, so the order matters: 0 is items, 1 mapping, 2 text,
    // 3 rows, 4 number, 5 values and 6 the first item.
    for (char const* name : {"items", "mapping", "text", "rows", "number", "values", "items[0]"})
        chosen.push_back(interp.eval(name));
    ruv::engine::EngineLog::instance().setSilent(true);
    ruv::engine::HostFeature feature;
    std::vector<Py_ssize_t> before;
    // Python's own caches fill during the first rounds; count after them.
    for (int i = 0; i < 1100; ++i) {
        if (i == 100)
            for (auto const& h : chosen)
                before.push_back(interp.refCount(h));
        RUVObsoleteStringArrayImp array;
        chosen[0].getValue(array, encoding::Utf8);
        StringDict dict;
        chosen[1].getValue(dict, encoding::Utf8, encoding::Utf8);
        std::string text;
        chosen[2].getValue(text);
        RUVMatrix34 m;
        chosen[3].getValue(m);
        long long ll = 0;
        // 2**70 does not fit, so this exercises the failing path, which must release what it took
        // just as a success does.
        chosen[4].getValue(ll);
        RUVVariantArrayImp variants;
        chosen[5].getValue(variants, RUV_NONE_AS_NULL);
        PythonObjectImp rebuilt;
        rebuilt.setValue(variants, ruv::v1_1::RUV_ATTR_UNDEFINED, RUV_NULL_AS_NONE);
        // The second setValue replaces the list made from the variants, so releasing an old object
        // is part of every round as well.
        rebuilt.setValue(array, encoding::Utf8);
        PythonObjectImp wrapper;
        wrapper.setValue(static_cast<ruv::v1_1::IFeature const&>(feature));
        PythonObject* result = nullptr;
        // A false answer means success, and only then is there a result to delete.
        if (!chosen[2].call("upper", result, nullptr, nullptr))
            delete result;
        chosen[6].isType("builtins.str");
        chosen[2].getType();
    }
    ruv::engine::EngineLog::instance().setSilent(false);
    for (size_t i = 0; i < chosen.size(); ++i)
        EXPECT_EQ(interp.refCount(chosen[i]), before[i]) << "object " << i;
    EXPECT_FALSE(interp.errorPending());
}
