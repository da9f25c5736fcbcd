// The toolkit and engine stand-ins the bridge is built on: encodings and
// transcoding, splitting, the mapping file, attribute values, file functions,
// the log and the host's feature and factory bridge.

#include <bexa/ex/exception.h>
#include <bexa/ex/stringutil.h>
#include <bexa/ex/ustring.h>
#include <ruv/engine/enginelog.h>
#include <ruv/engine/hostfactorybridge.h>
#include <ruv/engine/hostfeature.h>
#include <ruv/engine/hostmappingfile.h>
#include <ruv/files.h>
#include <ruv/obsoletestring.h>
#include <ruv/variant.h>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

using bexa::ex::Encoding;
namespace encoding = bexa::ex::encoding;

// Different spellings of one encoding must end in the same type and in the one name that Python
// uses: 'UTF-8' and 'utf8' both give 'utf-8'. Case, hyphens and underscores make no difference in
// these rows, and 'ANSI_X3.4-1968' is accepted as another name for ASCII.
TEST(Encodings, NamesAndTypes)
{
    struct Case {
        char const* name;
        int type;
        char const* pythonName;
    };
    for (Case const c : {Case{"UTF-8", Encoding::Utf8, "utf-8"}, Case{"utf8", Encoding::Utf8, "utf-8"},
                         Case{"ISO-8859-1", Encoding::Latin1, "latin-1"}, Case{"latin_1", Encoding::Latin1, "latin-1"},
                         Case{"Windows-1252", Encoding::Cp1252, "cp1252"}, Case{"ANSI_X3.4-1968", Encoding::Ascii, "ascii"},
                         Case{"binary", Encoding::BinaryType, "binary"}}) {
        Encoding const e(c.name);
        EXPECT_EQ(e.type(), c.type) << c.name;
        EXPECT_EQ(e.getName(), c.pythonName) << c.name;
    }
    try {
        // The constructor itself throws for an unknown name, so no Encoding object without a
        // meaning comes into being. The name of the exception, not its text, is what callers can
        // test for.
        Encoding const unknown("klingon-8");
        FAIL() << "an unknown name was accepted";
    } catch (bexa::ex::Exception const& e) {
        EXPECT_EQ(e.name(), "unknown_encoding");
    }
    // The tests run under C.UTF-8.
    EXPECT_EQ(encoding::Process.evaluatedType(), Encoding::Utf8);
    EXPECT_EQ(encoding::Process.getName(), "utf-8");
    // Unlike Process, which resolves to a concrete encoding, Dynamic stays dynamic when evaluated.
    EXPECT_EQ(encoding::Dynamic.evaluatedType(), Encoding::DynamicType);
}

TEST(Transcoding, ConvertsOrReportsTheLossyResult)
{
    Encoding const latin1(Encoding::Latin1);
    // The same character both ways: two bytes in UTF-8, the single byte e9 in Latin-1.
    EXPECT_EQ(bexa::ex::transcode("caf\xc3\xa9", encoding::Utf8, latin1), "caf\xe9");
    EXPECT_EQ(bexa::ex::transcode("caf\xe9", latin1, encoding::Utf8), "caf\xc3\xa9");
    // The explicit length 3 is needed because the text contains a NUL, where a plain C string
    // would end. Binary input passes through unchanged, even the byte ff, which is never valid
    // UTF-8.
    EXPECT_EQ(bexa::ex::transcode(std::string("a\0\xff", 3), encoding::Binary, encoding::Utf8), std::string("a\0\xff", 3));
    // The last argument accepts a lossy result. Latin-1 has no euro sign, so its three bytes
    // become a single '?' and the '!' survives.
    EXPECT_EQ(bexa::ex::transcode("\xe2\x82\xac!", encoding::Utf8, latin1, true), "?!");
    // Two separate reasons for loss: a character the target lacks, and a byte that is invalid in
    // the source. The second literal is written in two pieces because a hex escape would otherwise
    // swallow the following b as another digit.
    for (auto const& [input, from] : {std::pair<std::string, Encoding>{"\xe2\x82\xac", encoding::Utf8},
                                      std::pair<std::string, Encoding>{"a\xff" "b", encoding::Utf8}}) {
        try {
            bexa::ex::transcode(input, from, latin1);
            FAIL() << "a lossy conversion did not throw";
        } catch (bexa::ex::Exception const& e) {
            EXPECT_EQ(e.name(), "invalid_conversion");
            // Fatal because the next line dereferences the value. The exception carries the
            // substituted text, so a caller can still use it after the failure.
            ASSERT_TRUE(e.value("substituted_conversion").has_value());
            EXPECT_NE(e.value("substituted_conversion")->find('?'), std::string::npos);
        }
    }
    // For the log an invalid byte does not throw: it is spelled out as the four characters \xff,
    // and the valid character after it is kept.
    EXPECT_EQ(bexa::ex::toUtf8ForLogging("a\xff\xc3\xa9", encoding::Utf8), "a\\xff\xc3\xa9");
    EXPECT_EQ(bexa::ex::toUtf8ForLogging("\xe9", latin1), "\xc3\xa9");
}

// Converters are kept for the next conversion; threads that convert at once
// (the bridge is called from several engine threads) each get their own.
TEST(Transcoding, ThreadsConvertAtOnce)
{
    // Shared by all the threads, which only read it.
    Encoding const latin1(Encoding::Latin1);
    // The threads count mismatches in an atomic, and the test makes a single check once they are
    // done.
    std::atomic<int> wrong{0};
    auto work = [&](int seed) {
        for (int i = 0; i < 2000; ++i) {
            // The number makes each text unique across threads and rounds: seeds are 10000 apart
            // and i stays below 2000, so seed 3 in round 5 gives 30005. Output mixed up between
            // two threads therefore shows as a mismatch.
            std::string const text = "caf\xe9 " + std::to_string(seed * 10000 + i);
            std::string const utf8 = "caf\xc3\xa9 " + std::to_string(seed * 10000 + i);
            if (bexa::ex::transcode(text, latin1, encoding::Utf8) != utf8
                || bexa::ex::transcode(utf8, encoding::Utf8, latin1) != text
                || bexa::ex::toUtf8ForLogging(text, latin1) != utf8)
                ++wrong;
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(work, t);
    // wrong has its final value only after all joins; the threads also refer to locals of this
    // test, which must not go away before they end.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
}

// A log text longer than its limit is cut between two characters and ends in
// a mark that counts the input bytes left out.
TEST(LogTexts, AreCutBetweenCharactersAndMarked)
{
    Encoding const latin1(Encoding::Latin1);
    // limit counts bytes of the UTF-8 output, without the mark, whereas the number in the mark
    // counts input bytes. In the row 'latin-1 cut' two characters fill 4 of the 5 bytes and a
    // third would need 6, so 2 input bytes are left out. An escaped invalid byte takes 4 output
    // bytes: after 'a' it just fits into 5, after 'ab' it does not.
    struct Case {
        char const* what;
        std::string input;
        Encoding from;
        std::size_t limit;
        std::string expected;
    };
    std::vector<Case> const cases = {
        {"fits", "abcdef", encoding::Utf8, 6, "abcdef"},
        {"ascii cut", "abcdefgh", encoding::Utf8, 5, "abcde... (3 more bytes)"},
        // The limit falls inside the two bytes of the third character.
        {"utf-8 not split", "\xc3\xa9\xc3\xa9\xc3\xa9", encoding::Utf8, 5, "\xc3\xa9\xc3\xa9... (2 more bytes)"},
        {"four-byte character not split", "ab\xf0\x9f\x98\x80", encoding::Utf8, 5, "ab... (4 more bytes)"},
        {"invalid byte not split", "ab\xff", encoding::Utf8, 5, "ab... (1 more bytes)"},
        {"invalid byte fits", "a\xff", encoding::Utf8, 5, "a\\xff"},
        // Counted in the input's own bytes: each Latin-1 byte takes two in UTF-8.
        {"latin-1 cut", "\xe9\xe9\xe9\xe9", latin1, 5, "\xc3\xa9\xc3\xa9... (2 more bytes)"},
        {"latin-1 invalid-free", "\xe9", latin1, 5, "\xc3\xa9"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(bexa::ex::toUtf8ForLogging(c.input, c.from, c.limit), c.expected) << c.what;

    // The default limit, on a text far beyond it.
    std::string const huge(10 * 1024 * 1024, 'x');
    // Called without a limit, so kLogTextLimit must be the default.
    EXPECT_EQ(bexa::ex::toUtf8ForLogging(huge, encoding::Utf8),
              std::string(bexa::ex::kLogTextLimit, 'x') + "... (" + std::to_string(huge.size() - bexa::ex::kLogTextLimit)
                  + " more bytes)");
    // boundedLogText must cut at the same point; only the sizes are compared here.
    EXPECT_EQ(bexa::ex::boundedLogText(huge).size(), bexa::ex::toUtf8ForLogging(huge, encoding::Utf8).size());
}

TEST(Strings, EncodedStringsSplittingAndUpperCase)
{
    // This string carries its encoding with it, and the conversion below relies on that: e9 can
    // become c3 a9 only if convertFrom reads the bytes as Latin-1.
    bexa::ex::UString<31> const dynamic("caf\xe9", Encoding(Encoding::Latin1));
    EXPECT_EQ(dynamic.lookupEncoding().type(), Encoding::Latin1);
    EXPECT_EQ(bexa::ex::UString<0>::convertFrom(dynamic).bytes(), "caf\xc3\xa9");
    bexa::ex::UString<0> target;
    auto adaptor = target.getIRUVAdaptor();
    // The adaptor writes through to target. The length is given because of the NUL in the middle;
    // all 4 bytes must arrive.
    adaptor.set("ab\0c", 4);
    EXPECT_EQ(target.length(), 4u);

    using bexa::ex::SplitMode;
    // Three separators give four fields, including the empty one after the last colon.
    EXPECT_EQ(bexa::ex::split("a::b:", ':', SplitMode::KeepEmpty), (std::vector<std::string>{"a", "", "b", ""}));
    EXPECT_EQ(bexa::ex::split("a  b ", ' ', SplitMode::SkipEmpty), (std::vector<std::string>{"a", "b"}));
    // Empty input gives no field at all, not one empty field, even when empty fields are kept.
    EXPECT_TRUE(bexa::ex::split("", ':', SplitMode::KeepEmpty).empty());
    // Only ASCII letters change; the two bytes of the accented letter stay as they are.
    EXPECT_EQ(bexa::ex::getAsUpperCase(bexa::ex::UString<0>("beta\xc3\xa9")).bytes(), "BETA\xc3\xa9");
}

TEST(MappingFile, ReadsKeywordsAndMacros)
{
    ruv::engine::HostMappingFile mapping;
    std::string error;
    // Covers the line forms together: quoted values, an indented comment with a CRLF ending, a
    // keyword that occurs twice, a keyword without values and a macro.
    ASSERT_TRUE(mapping.parse("RUV_PYTHON_IMPORT json \"two words\" \"\"\n"
                              "  # a comment\r\n"
                              "RUV_PYTHON_IMPORT csv\n"
                              "RUV_DEBUG\n"
                              "MACRO PATH /a b/c  \n",
                              error))
        << error;
    RUVObsoleteStringArrayImp values;
    ASSERT_TRUE(mapping.fetchKeywordValues("RUV_PYTHON_IMPORT", values));
    // Lines with the same keyword add up in file order: three values from the first and one from
    // the second. The quoted pair of words is one value, and an empty pair of quotes counts as a
    // value too.
    ASSERT_EQ(values.entries(), 4u);
    EXPECT_STREQ(values.elementAt(1).data(), "two words");
    EXPECT_STREQ(values.elementAt(2).data(), "");
    EXPECT_STREQ(values.elementAt(3).data(), "csv");
    RUVObsoleteStringArrayImp none;
    // A keyword without values is still found: the answer is true with an empty array, whereas an
    // absent keyword answers false.
    EXPECT_TRUE(mapping.fetchKeywordValues("RUV_DEBUG", none));
    EXPECT_EQ(none.entries(), 0u);
    EXPECT_FALSE(mapping.fetchKeywordValues("MISSING", none));
    bexa::ex::UString<0> value("untouched");
    mapping.fetchMacroValue(bexa::ex::UString<0>("PATH"), value);
    // A macro's value runs to the end of the line, with its inner space and both trailing spaces.
    EXPECT_EQ(value.bytes(), "/a b/c  ");
    mapping.fetchMacroValue(bexa::ex::UString<0>("NOPE"), value);
    EXPECT_EQ(value.bytes(), "/a b/c  ") << "no macro leaves the value untouched";

    // An unclosed quote fails the parse, and the error text names the line where it stands.
    EXPECT_FALSE(mapping.parse("KEY \"open\n", error));
    EXPECT_NE(error.find("line 1"), std::string::npos);
    EXPECT_FALSE(mapping.read("/no/such/mapping/file", error));
}

// getValue answers whether the value fits the type asked for, and a conversion that would change
// the value is refused. So 2.0 becomes the int 2 but 1.5 does not, -1 does not fit an unsigned, 1
// << 40 exceeds a 32-bit int and 1e300 exceeds a float.
TEST(EngineVariants, GiveTheirValueInOtherFormsWhenItFits)
{
    int i = 0;
    unsigned u = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    long long ll = 0;
    // Text is read as a number with the spaces around it ignored. The comparison relies on &&
    // evaluating getValue, which fills i, first.
    EXPECT_TRUE(RUVVariant::text(ruv::v1_1::RUV_STRING, " 42 ").getValue(i) && i == 42);
    EXPECT_FALSE(RUVVariant(1.5).getValue(i));
    EXPECT_TRUE(RUVVariant(2.0).getValue(i) && i == 2);
    EXPECT_FALSE(RUVVariant(-1).getValue(u));
    EXPECT_FALSE(RUVVariant(1LL << 40).getValue(i));
    EXPECT_FALSE(RUVVariant(1e300).getValue(f));
    EXPECT_TRUE(RUVVariant(7).getValue(d) && d == 7.0);
    EXPECT_TRUE(RUVVariant::text(ruv::v1_1::RUV_STRING, "Yes").getValue(b) && b);
    // The largest unsigned 64-bit value is above the largest signed one, so it is refused instead
    // of turning into -1.
    EXPECT_TRUE(RUVVariant(~0ULL).getValue(ll) == false);
    // A null has a type but no value, and a default-made variant gives none either; both refuse.
    EXPECT_FALSE(RUVVariant::null(ruv::v1_1::RUV_Int32).getValue(i));
    EXPECT_FALSE(RUVVariant().getValue(i));

    RUVObsoleteStringImp text, name;
    // Reports the encoding by its Python name, while the getValue call below converts to the
    // encoding the caller names.
    ASSERT_TRUE(RUVVariant("caf\xe9", 4, Encoding(Encoding::Latin1)).getValueAndEncoding(text, name));
    EXPECT_STREQ(name.data(), "latin-1");
    EXPECT_TRUE(RUVVariant("caf\xe9", 4, Encoding(Encoding::Latin1)).getValue(text, encoding::Utf8));
    EXPECT_STREQ(text.data(), "caf\xc3\xa9");

    RUVVariantArrayImp array;
    array.append(RUVVariant(3));
    EXPECT_EQ(array[0], RUVVariant(3));
}

TEST(Files, TidyNamesAndTypes)
{
    struct Case {
        char const* path;
        char const* tidy;
    };
    // Doubled slashes, '.' parts and a slash at the end go, and backslashes become slashes. The
    // root keeps its only slash and an empty path stays empty.
    for (Case const c : {Case{"/opt//x/./y/", "/opt/x/y"}, Case{"C:\\dir\\sub\\", "C:/dir/sub"}, Case{"/", "/"},
                         Case{"rel/./a", "rel/a"}, Case{"", ""}})
        EXPECT_EQ(ZEMO_prettyUpFileName(c.path, true, false, 2, false), c.tidy) << c.path;
    // With 1 and true as the last two arguments, in place of 2 and false, the result is in lower
    // case and gains a slash at the end.
    EXPECT_EQ(ZEMO_prettyUpFileName("/A/B", true, false, 1, true), "/a/b/");
    EXPECT_EQ(ZEMO_fileRootName("/usr/bin/RUVEngine.exe"), "RUVEngine");
    EXPECT_EQ(ZEMO_fileRootName("ruv"), "ruv");

    // The process id keeps test processes that run at the same time out of each other's directory.
    auto const dir = std::filesystem::temp_directory_path() / ("ruvfiles-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir / "sub");
    std::ofstream(dir / "file.txt") << "x";
    std::ofstream(dir / ".hidden") << "x";
    EXPECT_TRUE(ZEMO_directoryExists(dir.string()));
    // A directory does not count as an existing file; the two questions are kept apart.
    EXPECT_FALSE(ZEMO_fileExists(dir.string()));
    EXPECT_TRUE(ZEMO_fileExists((dir / "file.txt").string()));
    EXPECT_EQ(RUVFile(dir.string(), "sub").fileType(), RUVFile::Directory);
    EXPECT_EQ(RUVFile(dir.string(), "file.txt").fileType(), RUVFile::Regular);
    EXPECT_EQ(RUVFile(dir.string(), "none").fileType(), RUVFile::Missing);
    auto names = RUVDirectory(dir.string()).filenames();
    // Directory order is unspecified, so the names are sorted before the comparison. The hidden
    // file is missing from the plain listing and is counted only when the second argument asks for
    // it, as the 3 below shows.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"file.txt", "sub"}));
    EXPECT_EQ(RUVDirectory(dir.string()).filenames("*", true).size(), 3u);
    // Reached even after a failed check, because the checks above are all EXPECTs; an ASSERT among
    // them could return early and leave the directory behind.
    std::filesystem::remove_all(dir);
}

TEST(EngineLog, RecordsAndFormatsMessages)
{
    // The log is one object for the whole process, and nothing clears it here: the count of one
    // entry below requires that it was empty when this test began.
    auto& log = ruv::engine::EngineLog::instance();
    log.setEcho(false);
    ruv::internal::_v0::LogFile file;
    ruv::internal::_v0::MessageSet set;
    set.identity = 99;
    set.messages.push_back({910522, "", {"mod.func"}});
    file.logMessageSet(ruv::v1_1::RUV_FATAL, set);
    auto const entries = log.entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].setIdentity, 99u);
    // The number selects a text into which the parameter is put. Number 0 has no text of its own
    // and shows the parameter itself, and a number without a known text lists the parameters
    // separated by commas.
    EXPECT_EQ(ruv::engine::EngineLog::format(ruv::v1_1::RUV_FATAL, 910522, {"mod.func"}),
              "FATAL 910522: Python function 'mod.func' was not found");
    EXPECT_EQ(ruv::engine::EngineLog::format(ruv::v1_1::RUV_INFORM, 0, {"plain text"}), "INFORM: plain text");
    EXPECT_EQ(ruv::engine::EngineLog::format(ruv::v1_1::RUV_WARN, 123, {"a", "b"}), "WARN 123: a, b");
    // A number missing from the message table would give an empty text.
    for (std::uint32_t n : {910501u, 910502u, 910505u, 910508u, 910510u, 910518u, 910519u, 910521u, 910523u, 910524u,
                            910525u, 910526u, 910528u, 910529u, 910530u, 910531u, 910532u, 910533u, 910534u, 910535u,
                            910536u, 910537u, 910538u, 910545u})
        EXPECT_STRNE(ruv::engine::EngineLog::messageText(n), "") << n;
    // Mode 0 silences this LogFile: the same message set is sent again and the count stays at one.
    file.setMode(0);
    EXPECT_TRUE(file.isSilent());
    file.logMessageSet(ruv::v1_1::RUV_FATAL, set);
    EXPECT_EQ(log.entries().size(), 1u);
}

// Features are passed by reference to a pointer, and the pointer tells who owns them: null after
// the call means the bridge took the feature, unchanged means the caller still has it.
TEST(HostObjects, FeatureCopiesAndBridgeKeepsWhatItIsGiven)
{
    ruv::engine::HostFeature source, target;
    source.setAttribute("a", RUVVariant(1));
    target.setAttribute("stale", RUVVariant(2));
    // Copying replaces the target's attributes and does not merge them: 'stale' is gone and only
    // 'a' remains.
    EXPECT_EQ(source.copyInto(target), 0);
    EXPECT_EQ(target.attributes().size(), 1u);
    EXPECT_EQ(target.attributes().at("a"), RUVVariant(1));

    ruv::engine::HostFactoryBridge bridge;
    ruv::v1_1::IFeature* out = new ruv::engine::HostFeature();
    EXPECT_EQ(bridge.outputFeature(RUVObsoleteStringImp("PYOUTPUT"), out), 0);
    EXPECT_EQ(out, nullptr);
    ruv::v1_1::IFeature* back = new ruv::engine::HostFeature();
    bridge.returnUnprocessedFeature(back);
    EXPECT_EQ(back, nullptr);
    // Noting a null feature is allowed and still counts as one.
    bridge.outputCompanion()->noteFeature(nullptr, 0);
    EXPECT_EQ(bridge.outputs().size(), 1u);
    EXPECT_EQ(bridge.outputs()[0].port, "PYOUTPUT");
    EXPECT_EQ(bridge.returned().size(), 1u);
    EXPECT_EQ(bridge.noted(), 1u);
    // One feature was output, one returned and one noted, yet the total is 1, so it is not the sum
    // of the three.
    EXPECT_EQ(bridge.totalFeaturesPassedAlong(), 1u);
    // From here on outputFeature answers non-zero and leaves the pointer alone, which is why this
    // test deletes the refused feature itself.
    bridge.refuseOutput(true);
    ruv::v1_1::IFeature* refused = new ruv::engine::HostFeature();
    EXPECT_NE(bridge.outputFeature(RUVObsoleteStringImp("PYOUTPUT"), refused), 0);
    EXPECT_NE(refused, nullptr) << "a refused feature stays with the caller";
    delete refused;
}
