/*
 * Pins the values of shared constants: regular expressions, suffix lists, keyword texts, a comment
 * template and ready-made parameters. The patterns run through a table of sample texts, each with
 * the expected outcome; the rest are compared directly, partly by length or count so that an
 * accidental edit shows. The final test installs a translator to show that the revert question is
 * translated at the time of the call while the constant keeps its source text.
 */
#include "constants.h"
#include "editorconstants.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

struct MatchCase
{
    const char* name;
    // A pointer, so each case runs the shared constant itself, with its own options.
    const QRegularExpression* pattern;
    QString text;
    bool matches;
};

void PrintTo(const MatchCase& c, std::ostream* os)
{
    *os << c.name;
}

class Patterns : public ::testing::TestWithParam<MatchCase>
{
};

TEST_P(Patterns, MatchWhatTheyShould)
{
    const MatchCase& c = GetParam();
    // An invalid QRegularExpression matches nothing, so without this check the cases that expect
    // no match would pass for the wrong reason.
    ASSERT_TRUE(c.pattern->isValid()) << c.pattern->errorString().toStdString();
    // match() searches the whole text unless the pattern is anchored, which is why "a{12}b" and a
    // URL after the word "see" count as matches.
    EXPECT_EQ(c.pattern->match(c.text).hasMatch(), c.matches);
}

// The text "{}" is what separates the two brace patterns: the first rejects it, the second accepts
// it, and both accept "{0}".
INSTANTIATE_TEST_SUITE_P(
    Cases, Patterns,
    ::testing::Values(
        MatchCase{"IndexOne", &kListBracesWithIndex, QStringLiteral("{0}"), true},
        MatchCase{"IndexTwo", &kListBracesWithIndex, QStringLiteral("a{12}b"), true},
        MatchCase{"IndexEmpty", &kListBracesWithIndex, QStringLiteral("{}"), false},
        MatchCase{"OptionalOne", &kListBracesWithOptionalIndex, QStringLiteral("{0}"), true},
        MatchCase{"OptionalTwo", &kListBracesWithOptionalIndex, QStringLiteral("{12}"), true},
        MatchCase{"OptionalEmpty", &kListBracesWithOptionalIndex, QStringLiteral("{}"), true},
        MatchCase{"UrlSmall", &kSimpleUrlExp, QStringLiteral("see https://x.org/a?b=1"), true},
        MatchCase{"UrlCapitals", &kSimpleUrlExp, QStringLiteral("HTTPS://X.ORG"), true},
        MatchCase{"UrlSftp", &kSimpleUrlExp, QStringLiteral("sftp://host/dir"), true},
        MatchCase{"UrlNoScheme", &kSimpleUrlExp, QStringLiteral("www.x.org"), false},
        MatchCase{"FunctionDotted", &kRuvFunctionExp, QStringLiteral("@Value.Sub(x)"), true},
        MatchCase{"FunctionBareAt", &kRuvFunctionExp, QStringLiteral("@(x)"), false},
        MatchCase{"Email", &kEmailExp, QStringLiteral("dev.one@example.com"), true},
        MatchCase{"EmailShortTld", &kEmailExp, QStringLiteral("a@b.c"), false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Constants, PatternTextsAndOptions)
{
    // Pins the length of the pattern text, so any edit that changes the length has to update this
    // number as well.
    EXPECT_EQ(kSimpleUrlExp.pattern().size(), 72);
    EXPECT_TRUE(kSimpleUrlExp.patternOptions() & QRegularExpression::CaseInsensitiveOption);
    EXPECT_EQ(kListBracesWithIndex.patternOptions(), QRegularExpression::NoPatternOption);
}

TEST(Constants, SuffixLists)
{
    // The combined list is the ten archive suffixes followed by the two compressed ones. The
    // checks below cut it at index 10 and join with ";", so both the order and the split point
    // have to match the two suffix strings.
    ASSERT_EQ(kArchiveCompressedExts.size(), 12);
    EXPECT_EQ(kArchiveCompressedExts.mid(0, 10).join(QLatin1Char(';')), kArchiveFilesSuffixes);
    EXPECT_EQ(kArchiveCompressedExts.mid(10).join(QLatin1Char(';')), kCompressedFilesSuffixes);
    EXPECT_EQ(kDirBadSeparator, QString(QLatin1Char('\\')));
    // isNull() is stricter than isEmpty(): a QString made from "" is empty but not null and would
    // fail here.
    EXPECT_TRUE(kNullStr.isNull());
    EXPECT_TRUE(kNoHelp.isNull());
    EXPECT_TRUE(kNoHelpPair.isEmpty());
    EXPECT_EQ(kHelpInvalidCharacters.size(), 10);
}

TEST(Constants, KeywordsThatShareOrSplitTheirText)
{
    using namespace ui::param::def::guitype;
    EXPECT_EQ(kParmTypeRangeSlider, QStringLiteral("RANGE_SLIDER"));
    // Two constants share one text, so looking a type up by its text cannot tell them apart. The
    // date-time pair below is the reverse: two texts that differ by an underscore.
    EXPECT_EQ(kParmTypeRange, kParmTypeRangeSlider);
    EXPECT_EQ(kParmTypeDateTime, QStringLiteral("DATETIME"));
    EXPECT_EQ(kParmTypeOldDateTime, QStringLiteral("DATE_TIME"));
    EXPECT_EQ(kParmTypeFileNameMustExist, QStringLiteral("FILENAME_MUSTEXIST"));
    EXPECT_EQ(kParmTypeFileNameMustExistLegacy, QStringLiteral("FILEMUSTEXIST"));
    EXPECT_EQ(kParmNewAttrDefaultConfig, QStringLiteral("TYPE:varchar(200)"));
    EXPECT_EQ(kInitialBounds, QStringLiteral("INITIAL_BOUNDS:"));
    EXPECT_EQ(ui::param::model::kTextEditPrefix, QStringLiteral("TEXT_EDIT"));
    EXPECT_EQ(ui::core::kArcGISCompatibilityArcGISPro, QStringLiteral("ARCGISPRO"));
    EXPECT_EQ(kEsriNameMimeType,
              QStringLiteral("application/x-qt-windows-mime;value=\"ESRI Names\""));
    // Checked at compile time: this header is not a QString, and its text is reached through
    // str().
    static_assert(std::is_same_v<decltype(kRUW1HeaderStr), const ObsoleteString>);
    EXPECT_EQ(kRUW1HeaderStr.str(), "RUW0001");
}

TEST(Constants, NewVersionComment)
{
    // 32 equals signs, the 12 characters of " Version 12 " and 40 more equals signs make 84; a
    // one-digit version gives 83.
    const QString line = kNewVersionComment.arg(12);
    EXPECT_EQ(line.size(), 84);
    EXPECT_EQ(line, QString(32, QLatin1Char('=')) + QStringLiteral(" Version 12 ")
                        + QString(40, QLatin1Char('=')));
    // The placeholder is %0; arg() replaces the lowest-numbered marker, so it is filled in just as
    // %1 would be.
    EXPECT_TRUE(kNewVersionComment.contains(QStringLiteral("%0")));
}

TEST(Constants, WidthAttributeTypes)
{
    using ui::xform::def::OutputPort;
    // Written as plain numbers so that renumbering the enum shows here; the order does not matter
    // because sets are compared.
    const QSet<OutputPort::AttrType> expected{OutputPort::AttrType{3}, OutputPort::AttrType{4},
                                              OutputPort::AttrType{5}, OutputPort::AttrType{6},
                                              OutputPort::AttrType{22}};
    EXPECT_EQ(ui::xform::def::widthAttrSet, expected);
}

TEST(Constants, ReadyMadeParameters)
{
    using namespace ui::param::def;
    EXPECT_EQ(settingsKind(kStringParameter.settings), SettingsKind::Text);
    EXPECT_EQ(kStringParameter.literalType, Parameter::LiteralType{0});
    EXPECT_EQ(kEncodedStringParameter.literalType, Parameter::LiteralType{1});
    // std::get also checks the kind, as it throws when the settings hold another alternative.
    EXPECT_EQ(std::get<TextSettings>(kEncodedStringParameter.settings), TextSettings());
    EXPECT_TRUE(kStringParameter.name.isEmpty());
}

// Translates a single message, and only in the context "QObject". For anything else it returns a
// null string, which Qt takes as "no translation", so the source text is used.
class GermanTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        if (QByteArray(context) == "QObject"
            && QString::fromUtf8(sourceText) == kRevertInvalidWarningMessage)
            return QStringLiteral("%1<br><br>Zurücksetzen?");
        return QString();
    }
    // The base class reports empty while no translation file is loaded, and installTranslator
    // returns false for an empty translator, which would stop the test below.
    bool isEmpty() const override { return false; }
};

TEST(Constants, RevertQuestionIsTranslatedWhenShown)
{
    // Runs before any QCoreApplication exists; the function must then fall back to the source
    // text.
    EXPECT_EQ(revertInvalidWarningMessage(), kRevertInvalidWarningMessage);
    EXPECT_TRUE(kRevertInvalidWarningMessage.startsWith(QStringLiteral("%1<br><br>Do you want")));

    // argc and argv are declared before the application because QCoreApplication keeps referring
    // to them for its whole lifetime.
    int argc = 1;
    char name[] = "model_constants_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    GermanTranslator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // The placeholder is filled in after the translation, so the translated text has to contain %1
    // too.
    EXPECT_EQ(revertInvalidWarningMessage().arg(QStringLiteral("W")),
              QStringLiteral("W<br><br>Zurücksetzen?"));
    QCoreApplication::removeTranslator(&translator);
    // With the translator removed the source text is back, so the function does not cache an
    // earlier result.
    EXPECT_EQ(revertInvalidWarningMessage(), kRevertInvalidWarningMessage);
}

} // namespace
