// The legacy .rux reader: its branches (no, one, several transformers), what it reads, and
// its error messages.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <bexa/ex/logtext.h>

#include "ruxlegacyreader.h"

using namespace ui::xform::def;

namespace {

// Gives the reader a context whose file name is fixed when it is constructed. FileErrors passes
// one such object to several reads, whatever path each of them opens.
class PathContext : public ui::param::def::IUIContext
{
public:
    explicit PathContext(QString path) : m_path(std::move(path)) {}
    QString filename() const override { return m_path; }

private:
    QString m_path;
};

// Reads one file from the examples folder, with the same path as both the argument and the
// context's file name. The macro has to expand to a string literal, because QStringLiteral accepts
// nothing else. Errors land in the caller's list, so a test checks that list as well as the
// result.
std::vector<RUXTransformer> readExample(const char* name, QList<QString>& errors)
{
    const QString path = QDir(QStringLiteral(VELMORA_EXAMPLES_DIR)).filePath(QString::fromLatin1(name));
    PathContext context(path);
    return readRUXTransformersFromFile(path, context, errors);
}

// Puts one error on each line, in list order, as a std::string that gtest prints readably. An
// empty list gives an empty string.
std::string joined(const QList<QString>& errors)
{
    return errors.join(QLatin1Char('\n')).toStdString();
}

} // namespace

TEST(xformdef_legacy, ReadsOneTransformerWithVersionsAndPorts)
{
    QList<QString> errors;
    const auto transformers = readExample("greeter.rux", errors);
    ASSERT_TRUE(errors.isEmpty()) << joined(errors);
    // Stops the test unless there is exactly one transformer, since front() on an empty vector is
    // undefined behaviour. The size checks before the indexed accesses below serve the same
    // purpose.
    ASSERT_EQ(transformers.size(), 1u);
    const RUXTransformer& t = transformers.front();
    EXPECT_EQ(t.info.name, QStringLiteral("velmora.samples.LegacyGreeter"));
    EXPECT_EQ(t.info.categories, QList<QString>{QStringLiteral("Strings")});
    EXPECT_EQ(t.info.aliases, QList<QString>{QStringLiteral("OldGreeter")});
    EXPECT_EQ(t.info.comments.size(), 1);
    EXPECT_TRUE(t.unmigratedVersions.empty());
    ASSERT_EQ(t.versions.size(), 2);

    const TransformerVersion& newest = t.versions[0];
    EXPECT_EQ(newest.version, 2) << "versions keep the file's order";
    // Zero is a stored value here, distinct from an unset optional, so a version with no feature
    // holding at all would fail this check.
    EXPECT_EQ(newest.featureHolding, bexa::dll::optional<int>(0));
    ASSERT_EQ(newest.executionTemplate.size(), 4);
    // The expected text starts with three blanks: one blank after the keyword is consumed as the
    // separator and any further ones belong to the value. Trimming would destroy the indentation
    // of the template.
    EXPECT_EQ(newest.executionTemplate[1], QStringLiteral("   FACTORY_NAME { $(XFORMER_NAME) }"))
        << "the value after the keyword's blank is kept as it stands";
    ASSERT_EQ(newest.inputPorts.size(), 1u);
    EXPECT_EQ(newest.inputPorts[0].name, QStringLiteral("Input"));
    EXPECT_EQ(newest.inputPorts[0].templateName, bexa::dll::optional<QString>(QStringLiteral("INPUT_LINES")));
    EXPECT_EQ(newest.inputPorts[0].description, bexa::dll::optional<QString>(QStringLiteral("Features to greet.")));
    EXPECT_FALSE(newest.inputPorts[0].displayName.has_value());
    ASSERT_EQ(newest.outputPorts.size(), 2u);
    const OutputPort& rejected = newest.outputPorts[1];
    // The angle brackets are part of the port's name and are kept. Only the display name below
    // gives a form without them.
    EXPECT_EQ(rejected.name, QStringLiteral("<REJECTED>"));
    EXPECT_EQ(rejected.displayName, bexa::dll::optional<QString>(QStringLiteral("Rejected")));
    ASSERT_EQ(rejected.attributes.size(), 1u);
    EXPECT_EQ(std::get<1>(rejected.attributes[0].name), QStringLiteral("ruv_rejection_code"));
    EXPECT_EQ(rejected.attributes[0].type, OutputPort::AttrType{4});
    EXPECT_EQ(rejected.attributes[0].width, bexa::dll::optional<int>(200));
    ASSERT_EQ(newest.outputPorts[0].preservesAttributes.size(), 1u);
    EXPECT_FALSE(newest.outputPorts[0].preservesAttributes[0].inputs.has_value())
        << "<all_inputs> leaves the inputs unset";

    const TransformerVersion& oldest = t.versions[1];
    EXPECT_EQ(oldest.version, 1);
    EXPECT_TRUE(oldest.upgradeWarning.has_value());
    const auto& rule = oldest.outputPorts[0].preservesAttributes.at(0);
    // Named inputs give a list, even for a single name, while <all_inputs> above gives an unset
    // optional. Code that uses a rule must tell the two apart before it reads the list.
    EXPECT_EQ(rule.inputs, bexa::dll::optional<QList<QString>>(QList<QString>{QStringLiteral("Input")}));
    EXPECT_EQ(rule.prefix, bexa::dll::optional<QString>(QStringLiteral("in_")));
}

// A file without transformers is valid: the result is empty and no error is reported. An empty
// result alone therefore doesn't mean failure; the error list decides.
TEST(xformdef_legacy, NoneOrSeveralTransformers)
{
    QList<QString> errors;
    EXPECT_TRUE(readExample("no-transformer.rux", errors).empty());
    EXPECT_TRUE(errors.isEmpty()) << joined(errors);
    // The same list is passed on without clearing, which is sound because the line above has just
    // expected it to be empty.
    const auto two = readExample("two-transformers.rux", errors);
    EXPECT_TRUE(errors.isEmpty()) << joined(errors);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1].info.name, QStringLiteral("velmora.samples.Second"));
}

TEST(xformdef_legacy, FileErrors)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QList<QString> errors;
    PathContext context(dir.filePath(QStringLiteral("missing.rux")));
    EXPECT_TRUE(readRUXTransformersFromFile(context.filename(), context, errors).empty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("Cannot read the file %1.").arg(context.filename()));

    // Emptied before each further read, so that the comparison with a one-element list covers that
    // read alone.
    errors.clear();
    // A path that exists but is a folder gives the same message as a missing file. The context
    // still names missing.rux, so this check also requires the message to use the path argument
    // and not the context's file name.
    EXPECT_TRUE(readRUXTransformersFromFile(dir.path(), context, errors).empty()) << "a folder";
    EXPECT_EQ(errors, QList<QString>{QStringLiteral("Cannot read the file %1.").arg(dir.path())});

    // Beyond 16 MiB the file is not read at all.
    const QString large = dir.filePath(QStringLiteral("large.rux"));
    {
        // The inner block closes the file before the reader opens it, since QFile closes in its
        // destructor.
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file starts with a proper header, so the error expected below can come only from its
        // size and not from a missing "RUX 1".
        file.write("RUX 1\n");
        // One byte above the limit: 16 * 1024 * 1024 + 1 = 16777217. Resizing extends the file
        // without building that much data in memory.
        ASSERT_TRUE(file.resize(16 * 1024 * 1024 + 1));
    }
    errors.clear();
    EXPECT_TRUE(readRUXTransformersFromFile(large, context, errors).empty());
    EXPECT_EQ(errors, QList<QString>{QStringLiteral("The file %1 is larger than 16 MiB; it is no "
                                                    "legacy definition.")
                                         .arg(large)});

    errors.clear();
    EXPECT_TRUE(readRUXTransformers(QByteArray("RUX 1\nTRANSFORMER \xff\xfe\n"), errors).empty());
    EXPECT_EQ(errors, QList<QString>{QStringLiteral("The file is not UTF-8 text: invalid byte at "
                                                    "offset 18 (line 2, column 13).")});
    errors.clear();
    // C0 AF would encode a slash in two bytes where UTF-8 allows only one. The error points at the
    // first byte of the pair: the extra "a" moves it to offset 19, column 14.
    EXPECT_TRUE(readRUXTransformers(QByteArray("RUX 1\nTRANSFORMER a\xC0\xAF\n"), errors).empty())
        << "an overlong form";
    EXPECT_EQ(errors, QList<QString>{QStringLiteral("The file is not UTF-8 text: invalid byte at "
                                                    "offset 19 (line 2, column 14).")});
}

TEST(xformdef_legacy, ErrorMessages)
{
    struct Case
    {
        const char* name;
        const char* text;
        const char* expected; // every error, joined by line feeds
        // How many transformers come back despite the errors. It is 0 where the header is missing
        // or no TRANSFORMER line was reached; otherwise the faulty transformer is still returned,
        // even one without a name or a version. Callers must look at the errors before they use
        // the result.
        std::size_t transformers;
    };
    const Case cases[] = {
        {"empty file", "", "Line 1: the file does not begin with \"RUX 1\"; it is no legacy definition.", 0},
        {"no header", "{\"info\": {}}\n",
         "Line 1: the file does not begin with \"RUX 1\"; it is no legacy definition.", 0},
        {"unknown keyword", "RUX 1\nTRANSFORMER a\nVERSION 1\nCOLOUR red\n",
         "Line 4: unknown keyword \"COLOUR\".", 1},
        {"lower-case keyword", "RUX 1\nTRANSFORMER a\nVERSION 1\nexec x\n",
         "Line 4: unknown keyword \"exec\".", 1},
        {"keyword before a transformer", "RUX 1\nVERSION 1\n",
         "Line 2: VERSION belongs to a TRANSFORMER.", 0},
        {"transformer without versions", "RUX 1\nTRANSFORMER a\nCATEGORY c\n",
         "Line 2: the transformer \"a\" has no VERSION.", 1},
        {"transformer without a name", "RUX 1\nTRANSFORMER\nVERSION 1\n",
         "Line 2: TRANSFORMER needs a name.", 1},
        {"bad version number", "RUX 1\nTRANSFORMER a\nVERSION two\nVERSION 2\n",
         "Line 3: expected a version number, not \"two\".", 1},
        {"version twice", "RUX 1\nTRANSFORMER a\nVERSION 2\nVERSION 2\n",
         "Line 4: version 2 appears twice in the transformer \"a\".", 1},
        {"category after a version", "RUX 1\nTRANSFORMER a\nVERSION 1\nCATEGORY c\n",
         "Line 4: CATEGORY belongs before the first VERSION of a transformer.", 1},
        {"exec outside a version", "RUX 1\nTRANSFORMER a\nEXEC x\nVERSION 1\n",
         "Line 3: EXEC belongs to a VERSION.", 1},
        {"display name outside a port", "RUX 1\nTRANSFORMER a\nVERSION 1\nDISPLAY_NAME x\n",
         "Line 4: DISPLAY_NAME belongs to an INPUT or OUTPUT.", 1},
        {"template on an output", "RUX 1\nTRANSFORMER a\nVERSION 1\nOUTPUT o\nTEMPLATE t\n",
         "Line 5: TEMPLATE belongs to an INPUT.", 1},
        {"attribute on an input", "RUX 1\nTRANSFORMER a\nVERSION 1\nINPUT i\nATTRIBUTE buffer x\n",
         "Line 5: ATTRIBUTE belongs to an OUTPUT.", 1},
        {"attribute without a name", "RUX 1\nTRANSFORMER a\nVERSION 1\nOUTPUT o\nATTRIBUTE buffer\n",
         "Line 5: ATTRIBUTE needs a type and a name.", 1},
        {"unknown attribute type", "RUX 1\nTRANSFORMER a\nVERSION 1\nOUTPUT o\nATTRIBUTE text(5) x\n",
         "Line 5: unknown attribute type \"text(5)\".", 1},
        {"prefix without preserve", "RUX 1\nTRANSFORMER a\nVERSION 1\nOUTPUT o\nPREFIX p\n",
         "Line 5: PREFIX follows a PRESERVE.", 1},
        {"bad feature holding", "RUX 1\nTRANSFORMER a\nVERSION 1\nFEATURE_HOLDING Some\n",
         "Line 4: FEATURE_HOLDING is None, Grouped or All, not \"Some\".", 1},
        {"feature holding out of range", "RUX 1\nTRANSFORMER a\nVERSION 1\nFEATURE_HOLDING 3\n",
         "Line 4: FEATURE_HOLDING is None, Grouped or All, not \"3\".", 1},
        {"port outside a version", "RUX 1\nTRANSFORMER a\nOUTPUT o\nVERSION 1\n",
         "Line 3: OUTPUT belongs to a VERSION.", 1},
        {"a comment ends the port", "RUX 1\nTRANSFORMER a\nVERSION 1\nINPUT i\nCOMMENT c\nDESCRIPTION d\n",
         "Line 6: DESCRIPTION belongs to an INPUT or OUTPUT.", 1},
        {"a version keyword ends the port", "RUX 1\nTRANSFORMER a\nVERSION 1\nOUTPUT o\nEXEC x\nPRESERVE\n",
         "Line 6: PRESERVE belongs to an OUTPUT.", 1},
        {"keyword glued to its value", "RUX 1\nTRANSFORMER a\nVERSION1\n",
         "Line 3: unknown keyword \"VERSION1\".\nLine 2: the transformer \"a\" has no VERSION.", 1},
        {"header after other lines", "TRANSFORMER a\nRUX 1\n",
         "Line 1: the file does not begin with \"RUX 1\"; it is no legacy definition.", 0},
        {"comments only", "# nothing\n\n",
         "Line 3: the file does not begin with \"RUX 1\"; it is no legacy definition.", 0},
        {"all inputs among names", "RUX 1\nTRANSFORMER a\nVERSION 1\nOUTPUT o\nPRESERVE a <all_inputs>\n",
         "Line 5: PRESERVE takes either <all_inputs> or the names of inputs, not both.", 1},
        {"errors go on", "RUX 1\nTRANSFORMER a\nVERSION 1\nBAD\nVERSION x\n",
         "Line 4: unknown keyword \"BAD\".\nLine 5: expected a version number, not \"x\".", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QString> errors;
        const auto transformers = readRUXTransformers(QByteArray(c.text), errors);
        // Comparing the joined text checks the number, the wording and the order of the errors at
        // once.
        EXPECT_EQ(joined(errors), std::string(c.expected));
        EXPECT_EQ(transformers.size(), c.transformers);
    }
}

TEST(xformdef_legacy, ErrorListIsBounded)
{
    QByteArray text("RUX 1\n");
    // Each of the 100 lines is an error of its own, so the cap must take effect: 50 errors are
    // kept and the closing message makes 51.
    for (int i = 0; i < 100; ++i)
        text += "BAD\n";
    QList<QString> errors;
    readRUXTransformers(text, errors);
    ASSERT_EQ(errors.size(), 51);
    EXPECT_EQ(errors.last(), QStringLiteral("Too many errors; reading stopped."));
}

// A huge unknown keyword cannot make a huge error text: it is cut to the toolkit's log
// bound, visibly.
TEST(xformdef_legacy, AHugeUnknownKeywordGivesABoundedError)
{
    const QByteArray word(10 * 1024 * 1024, 'K');
    QList<QString> errors;
    readRUXTransformers("RUX 1\nTRANSFORMER a\nVERSION 1\n" + word + "\n", errors);
    ASSERT_FALSE(errors.isEmpty());
    // The bound applies to the whole message, not to the keyword alone, so the full text is built
    // first and then cut. The start with the line number survives. All characters are ASCII, so
    // the count of characters cut off equals the count of bytes the message reports.
    const QString full = QStringLiteral("Line 4: unknown keyword \"%1\".").arg(QString::fromLatin1(word));
    const qsizetype kept = qsizetype(bexa::ex::kLogTextLimit);
    const QString expected =
        full.left(kept) + QStringLiteral("... (%1 more bytes)").arg(full.size() - kept);
    // Size first, then a plain boolean: if the bound failed, EXPECT_EQ would print the text of
    // many megabytes.
    ASSERT_EQ(errors.first().size(), expected.size());
    EXPECT_TRUE(errors.first() == expected);
}

TEST(xformdef_legacy, LineEndingsCommentsAndByteOrderMark)
{
    QList<QString> errors;
    // The byte order mark, comments and blank lines may precede the header, and keywords may be
    // indented by tabs. The carriage return must go with the line end, or it would stick to values
    // such as "a b".
    const auto transformers = readRUXTransformers(
        QByteArray("\xEF\xBB\xBF# comment\r\nRUX 1\r\n\r\n  # indented comment\r\nTRANSFORMER a b\r\n"
                   "\tVERSION 3\r\n\tEXEC\r\n\tEXEC  two blanks\r\n\tINPUT\r\n"),
        errors);
    ASSERT_TRUE(errors.isEmpty()) << joined(errors);
    ASSERT_EQ(transformers.size(), 1u);
    EXPECT_EQ(transformers[0].info.name, QStringLiteral("a b"));
    const TransformerVersion& v = transformers[0].versions.at(0);
    EXPECT_EQ(v.version, 3);
    // A bare EXEC adds an empty template line instead of being dropped. Of the two blanks in the
    // other line, the first separates and the second stays.
    EXPECT_EQ(v.executionTemplate, (QList<QString>{QString(), QStringLiteral(" two blanks")}));
    ASSERT_EQ(v.inputPorts.size(), 1u);
    EXPECT_TRUE(v.inputPorts[0].name.isEmpty()) << "a port may have an empty name";
}

TEST(xformdef_legacy, VersionAndPortValues)
{
    QList<QString> errors;
    // Covers the value forms in one text. A PREFIX applies to the PRESERVE just before it, so only
    // the first of the four rules gets "p_".
    const auto transformers = readRUXTransformers(
        QByteArray("RUX 1\nTRANSFORMER a\n"
                   "VERSION 2\nFEATURE_HOLDING 2\n"
                   "UPGRADE_WARNING first\nUPGRADE_WARNING <b>second</b>\n"
                   "OUTPUT o\nPRESERVE  a   b \nPREFIX p_\nPRESERVE\nPRESERVE <all_inputs>\n"
                   "PRESERVE\ta\t b\n"
                   "ATTRIBUTE number(10,2) n\nATTRIBUTE  type99  two words\nATTRIBUTE varchar(8)\tt\n"
                   "VERSION 1\nFEATURE_HOLDING Grouped\nCOMMENT c\n"),
        errors);
    ASSERT_TRUE(errors.isEmpty()) << joined(errors);
    ASSERT_EQ(transformers.size(), 1u);
    const auto& versions = transformers[0].versions;
    ASSERT_EQ(versions.size(), 2);
    EXPECT_EQ(versions[0].featureHolding, bexa::dll::optional<int>(2));
    // The word Grouped and the number 1 mean the same; the version above gives its value as a
    // number directly. ErrorMessages shows that 3 is refused.
    EXPECT_EQ(versions[1].featureHolding, bexa::dll::optional<int>(1));
    // Repeated UPGRADE_WARNING lines add up, joined by a line feed, and the markup in them is kept
    // as written.
    EXPECT_EQ(versions[0].upgradeWarning,
              bexa::dll::optional<QString>(QStringLiteral("first\n<b>second</b>")));
    EXPECT_EQ(versions[1].comments, QList<QString>{QStringLiteral("c")});

    const OutputPort& port = versions[0].outputPorts.at(0);
    ASSERT_EQ(port.preservesAttributes.size(), 4u);
    // Runs of blanks separate names and a trailing blank adds no empty one, so "  a   b " gives
    // exactly two names. EXEC values, by contrast, keep their extra blanks.
    EXPECT_EQ(port.preservesAttributes[0].inputs,
              bexa::dll::optional<QList<QString>>(QList<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(port.preservesAttributes[0].prefix, bexa::dll::optional<QString>(QStringLiteral("p_")));
    EXPECT_FALSE(port.preservesAttributes[1].inputs.has_value()) << "no names: every input";
    EXPECT_FALSE(port.preservesAttributes[1].prefix.has_value());
    EXPECT_FALSE(port.preservesAttributes[2].inputs.has_value()) << "<all_inputs>: every input";
    EXPECT_EQ(port.preservesAttributes[3].inputs,
              bexa::dll::optional<QList<QString>>(QList<QString>{QStringLiteral("a"), QStringLiteral("b")}))
        << "tabs separate the names as blanks do";

    ASSERT_EQ(port.attributes.size(), 3u);
    EXPECT_EQ(std::get<1>(port.attributes[0].name), QStringLiteral("n"));
    // In "number(10,2)" the first figure is the width and the second the decimals; the keyword
    // itself maps to type 5.
    EXPECT_EQ(port.attributes[0].type, OutputPort::AttrType{5});
    EXPECT_EQ(port.attributes[0].width, bexa::dll::optional<int>(10));
    EXPECT_EQ(port.attributes[0].decimals, bexa::dll::optional<int>(2));
    // The name is the rest of the line after the type, so it may contain blanks, while those
    // between type and name are skipped.
    EXPECT_EQ(std::get<1>(port.attributes[1].name), QStringLiteral("two words"));
    // The form "type99" carries the type number itself and has no width, which therefore stays
    // unset instead of becoming 0.
    EXPECT_EQ(port.attributes[1].type, OutputPort::AttrType{99});
    EXPECT_FALSE(port.attributes[1].width.has_value());
    EXPECT_EQ(std::get<1>(port.attributes[2].name), QStringLiteral("t")) << "a tab after the type";
    EXPECT_EQ(port.attributes[2].width, bexa::dll::optional<int>(8));
}
