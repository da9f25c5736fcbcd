// The demo host's JSON lines of features.

#include <featurejson.h>

#include <gtest/gtest.h>

using ruv::engine::HostFeature;

namespace {

// Puts the error text into the same string as a result, so one comparison covers both outcomes and
// an unexpected failure shows its reason.
std::string roundTrip(std::string const& line)
{
    HostFeature feature;
    std::string error;
    if (!ruvpyhost::parseFeatureLine(line, feature, error))
        return "error: " + error;
    return ruvpyhost::featureToJson(feature);
}

} // namespace

TEST(HostJson, ReadsAndWritesAttributeValues)
{
    struct Case {
        char const* in;
        char const* out;
    };
    // Names come out sorted, and the last of two equal names wins. 18446744073709551615 is the
    // largest unsigned 64-bit integer, so the next number is kept as floating point and written
    // with ".0". The two surrogate escapes join into one character of four UTF-8 bytes.
    for (Case const& c : {
             Case{"{}", "{}"},
             Case{" { \"b\" : 1 , \"a\" : -2 } ", "{\"a\": -2, \"b\": 1}"},
             Case{"{\"big\": 18446744073709551615, \"bigger\": 18446744073709551616}",
                  "{\"big\": 18446744073709551615, \"bigger\": 18446744073709551616.0}"},
             Case{"{\"x\": 2.5, \"y\": 1e2, \"z\": -0.0}", "{\"x\": 2.5, \"y\": 100.0, \"z\": -0.0}"},
             Case{"{\"t\": true, \"f\": false, \"n\": null}", "{\"f\": false, \"n\": null, \"t\": true}"},
             Case{"{\"s\": \"caf\\u00e9 \\\"q\\\" \\\\ \\n \\ud83d\\ude00 \\/\"}",
                  "{\"s\": \"caf\xc3\xa9 \\\"q\\\" \\\\ \\n \xf0\x9f\x98\x80 /\"}"},
             Case{"{\"a\": 1, \"a\": 2}", "{\"a\": 2}"},
         })
        EXPECT_EQ(roundTrip(c.in), c.out) << c.in;
}

TEST(HostJson, ExplainsWhatIsWrong)
{
    struct Case {
        char const* in;
        char const* error;
    };
    // Columns count from 1. In {"a": 01} the 0 in column 7 is a complete number, so the 1 in
    // column 8 is what is rejected. Errors found only once a token has been read point just past
    // it: 1e999 fills columns 7 to 11 and is reported at 12.
    for (Case const& c : {
             Case{"[1]", "error: column 1: a feature is a JSON object: '{' expected"},
             Case{"{\"a\": [1]}", "error: column 7: attribute values are strings, numbers, true, false or null, not "
                                  "objects or arrays"},
             Case{"{\"a\": 1,}", "error: column 9: an attribute name (a string) expected"},
             Case{"{\"a\" 1}", "error: column 6: ':' expected after the attribute name"},
             Case{"{\"a\": 01}", "error: column 8: ',' or '}' expected"},
             Case{"{\"a\": \"open", "error: column 12: the string is not closed"},
             Case{"{\"a\": \"\\x\"}", "error: column 10: unknown escape '\\x'"},
             Case{"{\"a\": \"\\ud800\"}", "error: column 14: a high surrogate must be followed by a low one"},
             Case{"{\"a\": \"\xff\"}", "error: column 10: a string is not valid UTF-8"},
             Case{"{\"a\": 1} x", "error: column 10: nothing may follow the object"},
             Case{"{\"a\": 1e999}", "error: column 12: the number is out of range"},
         })
        EXPECT_EQ(roundTrip(c.in), c.error) << c.in;
}
