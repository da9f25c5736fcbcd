/*
 * Checks text helpers with tables of input and expected result: joining and splitting lists,
 * packing text onto one line, cutting lines into tokens, finding unused names, translating file
 * filters, and building colours. Most tests come in pairs, where a function ending in _data fills
 * the rows and its partner runs once for each row. For lists and packed text the main check is the
 * round trip, so writer and reader must be changed together. Further tests fix single results,
 * above all what the boolean options of the list and token functions do.
 */
#include "ruvcolour.h"
#include "ruvfilefilter.h"
#include "ruvlocalizer.h"
#include "ruvstringlist.h"

#include <QTest>

using namespace ui::core;

class TestUiCoreStrings : public QObject
{
    Q_OBJECT

private slots:
    // The items are chosen to clash with the text format: separators, quotes, line breaks and
    // empty strings inside the data.
    void listRoundTrip_data()
    {
        QTest::addColumn<QList<QString>>("items");
        QTest::newRow("empty list") << QList<QString>();
        QTest::newRow("plain words") << QList<QString>{"Filters", "Transformers"};
        QTest::newRow("item with a blank") << QList<QString>{"Calculated Values", "Strings"};
        QTest::newRow("quotes") << QList<QString>{"say \"hi\"", "\"", "a\"b"};
        QTest::newRow("empty items") << QList<QString>{"", "x", ""};
        // Must stay different from the empty list. An empty text reads as no items, so the writer
        // has to give a single empty item some text of its own, in quotes.
        QTest::newRow("one empty item") << QList<QString>{""};
        QTest::newRow("white space at the ends") << QList<QString>{" lead", "trail ", "\ttab"};
        QTest::newRow("backslashes and line breaks") << QList<QString>{"C:\\temp\\", "two\nlines"};
        QTest::newRow("only blanks") << QList<QString>{"   ", " "};
        QTest::newRow("blanks, quotes and empty items together")
            << QList<QString>{"Calculated Values", "", "say \"hi\" now", "\"", " \"\" ", ""};
        QTest::newRow("non-ASCII") << QList<QString>{QStringLiteral("Gr\u00fc\u00dfe Welt"), QStringLiteral("\u65e5\u672c")};
    }

    void listRoundTrip()
    {
        QFETCH(QList<QString>, items);
        // The first flag puts quotes around items that need them, and the second around all of
        // them.
        const QString text = listToString(items, " ", true, false);
        // The second flag drops empty parts, as between two blanks in a row. Empty items survive
        // it only because they were written in quotes.
        QCOMPARE(stringToList(text, " ", true, true, false, false), items);
        // Trimming on read keeps quoted white space.
        QCOMPARE(stringToList(text, " ", true, true, true, false), items);
        // Any separator.
        const QString semicolons = listToString(items, "; ", true, false);
        QCOMPARE(stringToList(semicolons, "; ", true, true, false, false), items);
        QCOMPARE(stringToList(listToString(items, " ", true, true), " ", true, true, false, false), items);
    }

    void listTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<QString>>("items");
        QTest::newRow("empty") << "" << QList<QString>();
        QTest::newRow("blanks only") << "   " << QList<QString>();
        // The double blank and the one at the end would give empty items; they are dropped.
        QTest::newRow("repeated blanks") << "a  b " << QList<QString>{"a", "b"};
        QTest::newRow("quoted run") << "\"Calculated Values\" Strings" << QList<QString>{"Calculated Values", "Strings"};
        // Inside quotes, two quotes in a row stand for one, so the text reads as say "hi".
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\"" << QList<QString>{"say \"hi\""};
        QTest::newRow("quoted empty") << "\"\" a" << QList<QString>{"", "a"};
        // Quotes may open in the middle of an item. They protect the blank and are then removed:
        // a"b c"d becomes ab cd.
        QTest::newRow("quotes inside an item") << "a\"b c\"d e" << QList<QString>{"ab cd", "e"};
        // A missing end quote is no error: the item runs to the end of the text.
        QTest::newRow("unterminated quote") << "a \"b c" << QList<QString>{"a", "b c"};
    }

    void listTexts()
    {
        QFETCH(QString, text);
        QFETCH(QList<QString>, items);
        QCOMPARE(stringToList(text, " ", true, true, false, false), items);
    }

    void listJoinQuotesOnlyWhatNeedsIt()
    {
        QCOMPARE(listToString({"Calculated Values", "Strings"}, " ", true, false),
                 QStringLiteral("\"Calculated Values\" Strings"));
        QCOMPARE(listToString({"a", "b"}, " ", false, false), QStringLiteral("a b"));
        QCOMPARE(listToString({"a", "b"}, " ", true, true), QStringLiteral("\"a\" \"b\""));
        // With the first flag off, quotes are ordinary characters and the blank between them
        // separates.
        QCOMPARE(stringToList("\"a b\" c", " ", false, true, false, false), QList<QString>({"\"a", "b\"", "c"}));
        // The last flag keeps the quotes in the item, while the blank inside them still does not
        // separate.
        QCOMPARE(stringToList("\"a b\" c", " ", true, true, false, true), QList<QString>({"\"a b\"", "c"}));
        // With the second flag off, the two blanks enclose an empty item, which is kept.
        QCOMPARE(stringToList("a  b", " ", true, false, false, false), QList<QString>({"a", "", "b"}));
    }

    // The rows mix real line breaks with text that only looks like an escape. Since a backslash
    // followed by n decodes to a line break, the same two characters in the input must be encoded
    // differently to survive.
    void parsableTextRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("one line") << "Reads the input.";
        QTest::newRow("lines") << "first\nsecond\n\nfourth\n";
        QTest::newRow("windows line ends") << "a\r\nb\r";
        QTest::newRow("backslashes") << "C:\\new\\temp\\";
        QTest::newRow("escape look-alikes") << "\\n is not a line break, \\\\ neither";
        QTest::newRow("lone backslash at the end") << "end\\";
        QTest::newRow("quotes and tabs") << "\"quoted\"\tand\ttabbed";
        QTest::newRow("backslashes next to line breaks") << "a\\\nb\\\r\n\\r\\n\r\n";
    }

    void parsableTextRoundTrip()
    {
        QFETCH(QString, text);
        const QString encoded = ruvParsableTextEncode(text);
        // The encoded text must fit on one line, so neither kind of line break may remain in it.
        QVERIFY(!encoded.contains('\n'));
        QVERIFY(!encoded.contains('\r'));
        QCOMPARE(ruvParsableTextDecode(encoded), text);
    }

    void parsableTextDecodeLeavesUnknownEscapes()
    {
        QCOMPARE(ruvParsableTextDecode("a\\nb"), QStringLiteral("a\nb"));
        // A backslash before a letter that forms no known escape stays, and so does one at the
        // very end. Such text passes through unchanged even if it was never encoded.
        QCOMPARE(ruvParsableTextDecode("C:\\temp"), QStringLiteral("C:\\temp"));
        QCOMPARE(ruvParsableTextDecode("end\\"), QStringLiteral("end\\"));
    }

    // Unlike the list reader above, the tokenizer is run here with quotes kept: they hold a token
    // together but stay part of it, and doubled quotes are not reduced.
    void tokenizeLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QList<QString>>("tokens");
        QTest::newRow("empty") << "" << QList<QString>();
        QTest::newRow("white space runs") << "  GUI\tTEXT   NAME Label:  " << QList<QString>{"GUI", "TEXT", "NAME", "Label:"};
        QTest::newRow("quoted run kept whole")
            << "DEFAULT_VALUE NAME \"two  words\"" << QList<QString>{"DEFAULT_VALUE", "NAME", "\"two  words\""};
        QTest::newRow("quotes inside a token") << "a\"b c\"d e" << QList<QString>{"a\"b c\"d", "e"};
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\" x" << QList<QString>{"\"say \"\"hi\"\"\"", "x"};
    }

    void tokenizeLine()
    {
        QFETCH(QString, line);
        QFETCH(QList<QString>, tokens);
        // The call has to name the namespace, since the test function of the same name hides the
        // library function inside this class. A null separator means white space.
        QCOMPARE(ui::core::tokenizeLine(line, nullptr, false, true, false), tokens);
    }

    void tokenizeLineOptions()
    {
        // The first flag removes the enclosing quotes from the token.
        QCOMPARE(ui::core::tokenizeLine("a \"b c\"", nullptr, true, true, false), QList<QString>({"a", "b c"}));
        // With the second flag off, quotes no longer protect the blank, and the run falls into two
        // tokens.
        QCOMPARE(ui::core::tokenizeLine("a \"b c\"", nullptr, false, false, false), QList<QString>({"a", "\"b", "c\""}));
        const QRegularExpression comma(",");
        // The last flag keeps empty tokens: one between the two commas and one after the comma at
        // the end. The comma inside the quotes does not separate, so there are four tokens.
        QCOMPARE(ui::core::tokenizeLine("a,,\"b,c\",", &comma, true, true, true), QList<QString>({"a", "", "b,c", ""}));
        QCOMPARE(ui::core::tokenizeLine("a,,b", &comma, false, true, false), QList<QString>({"a", "b"}));
    }

    void findNewName_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QList<QString>>("used");
        QTest::addColumn<int>("minDigits");
        QTest::addColumn<QString>("name");
        QTest::newRow("free") << "NewInput" << QList<QString>{"Output"} << 0 << "NewInput";
        QTest::newRow("taken") << "NewInput" << QList<QString>{"NewInput"} << 0 << "NewInput_1";
        // The search takes the lowest free number: P and P_1 are used, P_2 is not, and P_3 does
        // not matter.
        QTest::newRow("first gap") << "P" << QList<QString>{"P", "P_1", "P_3"} << 0 << "P_2";
        QTest::newRow("run") << "P" << QList<QString>{"P", "P_1", "P_2", "P_3"} << 0 << "P_4";
        QTest::newRow("case-sensitive") << "p" << QList<QString>{"P"} << 0 << "p";
        // A number already in the base is not counted up; a new suffix goes behind it.
        QTest::newRow("base already numbered") << "P_1" << QList<QString>{"P_1"} << 0 << "P_1_1";
        // The number is filled with zeros to three digits before it is looked up, so P_001 counts
        // as taken and P_002 is next.
        QTest::newRow("padded") << "P" << QList<QString>{"P", "P_001"} << 3 << "P_002";
        QTest::newRow("empty base") << "" << QList<QString>{""} << 0 << "_1";
    }

    void findNewName()
    {
        QFETCH(QString, base);
        QFETCH(QList<QString>, used);
        QFETCH(int, minDigits);
        QFETCH(QString, name);
        // The function takes a set, while the table holds lists because they are easier to write
        // out in a row.
        const QSet<QString> usedSet(used.begin(), used.end());
        QCOMPARE(ui::core::findNewName(base, usedSet, minDigits, '_'), name);
    }

    void fileFilters_data()
    {
        QTest::addColumn<QString>("filterString");
        QTest::addColumn<QList<FileFilter>>("filters");
        QTest::addColumn<QString>("qtFilter");
        // The text is read in pairs of label and patterns split at the bar. Without a bar there is
        // no pair, so the list is empty.
        QTest::newRow("no bar") << "All Files (*)" << QList<FileFilter>() << "";
        QTest::newRow("empty") << "" << QList<FileFilter>() << "";
        QTest::newRow("load") << "All Files (*)|*" << QList<FileFilter>{{{"*"}, "All Files"}} << "All Files (*)";
        QTest::newRow("save") << "Json Files (*.json)|*.json|All Files (*)|*"
                              << QList<FileFilter>{{{"*.json"}, "Json Files"}, {{"*"}, "All Files"}}
                              << "Json Files (*.json);;All Files (*)";
        QTest::newRow("open")
            << "RUV Flowloom Files (*.ruxj)|*.ruxj|RUV Flowloom Files [deprecated] (*.rux)|*.rux|All Files (*)|*"
            << QList<FileFilter>{{{"*.ruxj"}, "RUV Flowloom Files"},
                                 {{"*.rux"}, "RUV Flowloom Files [deprecated]"},
                                 {{"*"}, "All Files"}}
            << "RUV Flowloom Files (*.ruxj);;RUV Flowloom Files [deprecated] (*.rux);;All Files (*)";
        // Three changes meet here: the underscore in the label becomes a blank, "*.*" becomes "*",
        // and the patterns turn to lower case. The last happens only in the Qt text; the filter
        // list keeps "*.PNG".
        QTest::newRow("underscore and star dot star")
            << "Image_Files (*.PNG)|*.PNG;*.*" << QList<FileFilter>{{{"*.PNG", "*"}, "Image Files"}}
            << "Image Files (*.png *)";
        // B has no pattern part and is dropped, while the complete pair before it stays.
        QTest::newRow("unpaired last part") << "A|*.a|B" << QList<FileFilter>{{{"*.a"}, "A"}} << "A (*.a)";
        // The empty part after the bar still completes the pair and gives one empty pattern. In
        // the next row the pair is already complete, so the last bar adds nothing.
        QTest::newRow("empty pattern part") << "A|" << QList<FileFilter>{{{""}, "A"}} << "A ()";
        QTest::newRow("trailing bar") << "A|*.a|" << QList<FileFilter>{{{"*.a"}, "A"}} << "A (*.a)";
    }

    void fileFilters()
    {
        QFETCH(QString, filterString);
        QFETCH(QList<FileFilter>, filters);
        QFETCH(QString, qtFilter);
        QCOMPARE(toFilterList(filterString), filters);
        QCOMPARE(toQtFileFilter(toFilterList(filterString)), qtFilter);
    }

    // A filter with no patterns at all is left out, unlike one with a single empty pattern, which
    // gives "A ()" above.
    void fileFilterWithoutPatternsIsSkipped()
    {
        const QList<FileFilter> filters{{{}, "None"}, {{"*.A", "*.b"}, "Two"}};
        QCOMPARE(toQtFileFilter(filters), QStringLiteral("Two (*.a *.b)"));
        QCOMPARE(toQtFileFilter({}), QString());
    }

    // With no translation loaded, the source text itself comes back.
    void localizeReturnsTheTextWithoutTranslation()
    {
        QCOMPARE(Localizer::localize("All Files"), QStringLiteral("All Files"));
        QCOMPARE(Localizer::localize(QString()), QString());
    }

    void colours_data()
    {
        QTest::addColumn<int>("spec");
        // The lists hold plain numbers, so -2 marks a missing fourth component. It can't be -1,
        // which a component may hold as its unset value.
        QTest::addColumn<QList<int>>("components");  // c1, c2, c3, c4 (-2: none), alpha
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("default invalid") << int(QColor::Rgb) << QList<int>{-1, -1, -1, -2, 255} << false << QColor();
        QTest::newRow("rgb") << int(QColor::Rgb) << QList<int>{10, 20, 30, -2, 40} << true << QColor(10, 20, 30, 40);
        QTest::newRow("rgb out of range") << int(QColor::Rgb) << QList<int>{256, 0, 0, -2, 255} << false << QColor();
        // 359 is the highest hue QColor takes, so this row tests the upper limit.
        QTest::newRow("hsv hue 359") << int(QColor::Hsv) << QList<int>{359, 255, 255, -2, 255} << true
                                     << QColor::fromHsv(359, 255, 255, 255);
        QTest::newRow("hsl") << int(QColor::Hsl) << QList<int>{120, 100, 50, -2, 200} << true
                             << QColor::fromHsl(120, 100, 50, 200);
        QTest::newRow("cmyk") << int(QColor::Cmyk) << QList<int>{1, 2, 3, 4, 5} << true << QColor::fromCmyk(1, 2, 3, 4, 5);
        // The fourth component is checked too when it is present: 256 is one above the limit and
        // makes the colour invalid.
        QTest::newRow("cmyk fourth out of range") << int(QColor::Cmyk) << QList<int>{1, 2, 3, 256, 5} << false << QColor();
        QTest::newRow("alpha out of range") << int(QColor::Rgb) << QList<int>{1, 2, 3, -2, 300} << false << QColor();
        // For a spec outside the four colour models, isValid() is true, yet the conversion gives
        // an invalid QColor. Callers can't conclude one from the other.
        QTest::newRow("other spec") << int(QColor::Invalid) << QList<int>{1, 2, 3, -2, 255} << true << QColor();
    }

    void colours()
    {
        QFETCH(int, spec);
        QFETCH(QList<int>, components);
        QFETCH(bool, valid);
        QFETCH(QColor, colour);
        // The table stores the spec as an int, so it is cast back here, and the -2 mark becomes an
        // empty optional.
        const Colour<int> c(QColor::Spec(spec), components[0], components[1], components[2],
                            components[3] == -2 ? std::nullopt : std::optional<int>(components[3]), components[4]);
        QCOMPARE(c.isValid(), valid);
        QCOMPARE(c.toQColorI(), colour);
        // Compares the validity of the converted colour, not of the source, since the two may
        // differ.
        QCOMPARE(c.toQColorI().isValid(), colour.isValid());
    }

    void defaultColourIsInvalid()
    {
        const Colour<int> c;
        // The default of -1 lies outside the allowed range, which makes a default colour invalid
        // although its alpha is fully opaque.
        QCOMPARE(c.c1, -1);
        QVERIFY(!c.c4);
        QCOMPARE(c.alpha, 255);
        QCOMPARE(c.spec, QColor::Rgb);
        QVERIFY(!c.isValid());
        // The value must survive being stored in a QVariant and compare equal when taken out
        // again.
        QVERIFY(QVariant::fromValue(c).value<Colour<int>>() == c);
    }
};

// QColor works without a GUI application, so no display is needed here.
QTEST_GUILESS_MAIN(TestUiCoreStrings)
#include "tst_uicorestrings.moc"
