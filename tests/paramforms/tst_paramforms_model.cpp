// The parameter model: validators, the model form and parameters, and the one-string forms
// of list and table values.
#include "paneforms.h"
#include "ruvstringlist.h"
#include "uiparammodelform.h"
#include "uiparammodelsettings.h"
#include "uiparammodelvalidator.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace pm = ui::param::model;
namespace pd = ui::param::def;

namespace {

// Accepts texts that start with a letter; counts its live instances.
class LetterFirst : public pm::StringValidateFunc
{
public:
    // Goes up in the constructor and down in the destructor, so a count of 0 means that the
    // validators have deleted the functions handed to them.
    static inline int alive = 0;
    LetterFirst() { ++alive; }
    ~LetterFirst() override { --alive; }
    // Refuses the empty text too, and the check for it keeps front() from being called on an empty
    // string. The reason is appended to the message, so whatever the caller passes in is kept in
    // front of it.
    bool operator()(const QString& text, QString& message) const override
    {
        if (!text.isEmpty() && text.front().isLetter())
            return true;
        message += QStringLiteral("Starts with a letter.");
        return false;
    }
};

// A text parameter with default settings and no default value; the name serves as its label too.
pd::Parameter textParameter(const QString& name)
{
    return pd::Parameter(name, name, pd::Parameter::LiteralType{0}, pd::TextSettings{});
}

} // namespace

class TestParamModel : public QObject
{
    Q_OBJECT

private slots:
    void singleStringValidator_data()
    {
        QTest::addColumn<bool>("withFunction");
        // The rows use 1 to accept an empty text and 0 to refuse it.
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("message");

        const QString required = pm::SingleStringValidator::requiredMessage();
        QTest::newRow("no rule, empty refused") << false << 0 << "" << false << required;
        // The leading blank and the digit are no obstacle: without a function, anything that is
        // not empty passes.
        QTest::newRow("no rule, any text") << false << 0 << " 1!" << true << "";
        QTest::newRow("accept empty") << false << 1 << "" << true << "";
        // LetterFirst itself would refuse the empty text, so a valid result proves that it was not
        // asked.
        QTest::newRow("function not asked for empty") << true << 1 << "" << true << "";
        QTest::newRow("function refuses") << true << 1 << "1abc" << false << "Starts with a letter.";
        QTest::newRow("function accepts") << true << 0 << "abc" << true << "";
        // Both rules refuse this text, and the message shows which one is applied first.
        QTest::newRow("required before function") << true << 0 << "" << false << required;
    }

    void singleStringValidator()
    {
        QFETCH(bool, withFunction);
        QFETCH(int, options);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, message);

        pm::SingleStringValidator validator;
        // The validator takes the function over and deletes it, so there is no delete here.
        if (withFunction)
            validator.setFunction(new LetterFirst);
        validator.setOptions(options);
        QCOMPARE(validator.validate(text), valid);
        // The verdict of the last validate call is kept, and isValid must repeat it.
        QCOMPARE(validator.isValid(), valid);
        QCOMPARE(validator.message(), message);
        // The text is remembered even when it was refused, which is what lets a later change of
        // rule judge it again.
        QCOMPARE(validator.text(), text);
    }

    void validatorJudgesAgainWhenItsRuleChanges()
    {
        pm::SingleStringValidator validator;
        QVERIFY(!validator.isValid()); // the empty text, required
        // Set up after the first check, so only changes of the verdict from here on are counted.
        QSignalSpy flips(&validator, &pm::Validator::validityChanged);
        validator.setOptions(pm::SingleStringValidator::AcceptEmpty);
        QVERIFY(validator.isValid());
        validator.validate(QStringLiteral("9"));
        // No new text is given: setting the function alone makes the validator judge the "9" it
        // holds, and refuse it.
        validator.setFunction(new LetterFirst);
        QVERIFY(!validator.isValid());
        // Null takes the function away again, which leaves only the rule on empty texts.
        validator.setFunction(nullptr);
        QVERIFY(validator.isValid());
        // The flips are: empty accepted (valid), function set (invalid), function removed (valid).
        // Judging "9" in between changed nothing, so it gave no signal.
        QCOMPARE(flips.count(), 3);
        // The signal carries the new verdict, and the last flip was to valid.
        QCOMPARE(flips.at(2).at(0).toBool(), true);
    }

    void validatorOwnsItsFunction()
    {
        // Holds only if the validators of the earlier tests have deleted their functions.
        QCOMPARE(LetterFirst::alive, 0);
        {
            pm::SingleStringValidator validator;
            validator.setFunction(new LetterFirst);
            QCOMPARE(LetterFirst::alive, 1);
            // Replacing deletes the first function, so the count stays at 1 rather than rising to
            // 2.
            validator.setFunction(new LetterFirst);
            QCOMPARE(LetterFirst::alive, 1);
        }
        QCOMPARE(LetterFirst::alive, 0);
    }

    void validateFieldsFollowsItsMembers()
    {
        pm::ValidateFields fields;
        // A set without members has nothing to refuse and counts as valid.
        QVERIFY(fields.isValid());
        fields.add(nullptr);
        QCOMPARE(fields.count(), 0);

        // Made with new and deleted by the test further down: the set watches its members but does
        // not own them.
        auto* first = new pm::SingleStringValidator;
        first->setOptions(pm::SingleStringValidator::AcceptEmpty);
        fields.add(first);
        // Adding the same member twice or the set to itself is ignored, so the count stays at 1. A
        // set inside itself would have to ask itself for its own verdict.
        fields.add(first);
        fields.add(&fields);
        QCOMPARE(fields.count(), 1);
        QVERIFY(fields.isValid());

        QSignalSpy flips(&fields, &pm::Validator::validityChanged);
        auto* second = new pm::SingleStringValidator; // refuses the empty text
        fields.add(second);
        QVERIFY(!fields.isValid());
        QCOMPARE(fields.message(), pm::SingleStringValidator::requiredMessage());
        second->validate(QStringLiteral("x"));
        QVERIFY(fields.isValid());
        // The text is still empty and empty is accepted, so the function is not asked and nothing
        // flips yet. The "1" on the next line is what makes the set invalid.
        first->setFunction(new LetterFirst);
        first->validate(QStringLiteral("1"));
        QVERIFY(!fields.isValid());
        QCOMPARE(fields.invalidMessages(), QList<QString>{QStringLiteral("Starts with a letter.")});

        // A member that goes away leaves the set, which judges again.
        delete first;
        QCOMPARE(fields.count(), 1);
        QVERIFY(fields.isValid());
        // This member was valid with "x", so its going leaves the verdict as it was and sends no
        // signal.
        delete second;
        QCOMPARE(fields.count(), 0);
        QVERIFY(fields.isValid());
        // The flips are: second added (invalid), "x" judged (valid), "1" judged (invalid), first
        // deleted (valid).
        QCOMPARE(flips.count(), 4);
    }

    void validateFieldsNest()
    {
        pm::ValidateFields outer;
        auto inner = std::make_unique<pm::ValidateFields>();
        outer.add(inner.get());
        // Invalid from the start, as its empty text is required. It lives on the stack, so a set
        // that deleted its members would crash here.
        pm::SingleStringValidator member;
        inner->add(&member);
        // The refusal passes through two levels: the member makes the inner set invalid, and that
        // makes the outer one invalid.
        QVERIFY(!outer.isValid());
        // Removing only ends the link. The inner set lives on and is added again below with its
        // verdict unchanged.
        outer.remove(inner.get());
        QVERIFY(outer.isValid());
        outer.add(inner.get());
        QVERIFY(!outer.isValid());
        // Deletes the inner set while it still holds a refusing member. The outer set must drop it
        // without a call to remove.
        inner.reset();
        QVERIFY(outer.isValid());
    }

    void formFindsParametersInGroups_data()
    {
        QTest::addColumn<bool>("forNewDialog");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("found");
        QTest::newRow("dialog package") << true << paneforms::kTransformerPackName << true;
        QTest::newRow("dialog name") << true << paneforms::kTransformerName << true;
        // The two modes differ in content: the dialog has no comments, and the pane has no package
        // name parameter.
        QTest::newRow("dialog comments") << true << paneforms::kTransformerComments << false;
        QTest::newRow("pane package") << false << paneforms::kTransformerPackName << false;
        QTest::newRow("pane categories") << false << paneforms::kTransformerCategories << true;
        QTest::newRow("pane comments") << false << paneforms::kTransformerComments << true;
        QTest::newRow("pane group") << false << paneforms::kTransformerCommentGrp << true;
        // Names are matched with regard to letter case.
        QTest::newRow("letter case differs") << false << QStringLiteral("Comments") << false;
        // The columns of a table belong to its settings and are not parameters of the form, so
        // looking for one finds nothing.
        QTest::newRow("table column") << false << QStringLiteral("AlternateName") << false;
    }

    void formFindsParametersInGroups()
    {
        QFETCH(bool, forNewDialog);
        QFETCH(QString, key);
        QFETCH(bool, found);
        pm::Form form(paneforms::transformerPropertiesForm(forNewDialog));
        pm::Parameter* parameter = form.parameterByName(key, false);
        QCOMPARE(parameter != nullptr, found);
        if (parameter)
            QCOMPARE(parameter->name(), key);
    }

    void formKeepsStructureAndOrder()
    {
        pm::Form form(paneforms::transformerPropertiesForm(false));
        // Three groups stand at the top, while the list below has six names, because parameters()
        // also gives the children.
        QCOMPARE(form.topLevelParameters().size(), 3);
        QList<QString> names;
        for (const pm::Parameter* parameter : form.parameters())
            names.append(parameter->name());
        // Each group comes directly before its own children, and the groups keep the order of the
        // definition.
        QCOMPARE(names, (QList<QString>{paneforms::kPackageNameGrp, paneforms::kTransformerPropertiesGrp,
                                        paneforms::kTransformerAliases, paneforms::kTransformerCategories,
                                        paneforms::kTransformerCommentGrp, paneforms::kTransformerComments}));
        pm::Parameter* comments = form.parameterByName(paneforms::kTransformerComments);
        // Compares pointers: the parent of a parameter is the same object that the lookup by name
        // gives.
        QCOMPARE(comments->group(), form.parameterByName(paneforms::kTransformerCommentGrp));
        QVERIFY(form.parameterByName(paneforms::kPackageNameGrp)->children().isEmpty());
        // Unchanged, the form gives its definition back.
        QVERIFY(form.definition() == paneforms::transformerPropertiesForm(false));
    }

    void initialValuesFollowTheDefinition()
    {
        pm::Form pane(paneforms::transformerPropertiesForm(false));
        // A group's value is its state, open or closed. In the pane the comment group starts
        // closed and the properties group starts open.
        QCOMPARE(pane.parameterByName(paneforms::kTransformerCommentGrp)->value(),
                 QString::fromLatin1(pm::kGroupClosedValue));
        QCOMPARE(pane.parameterByName(paneforms::kTransformerPropertiesGrp)->value(),
                 QString::fromLatin1(pm::kGroupOpenValue));
        QCOMPARE(pane.parameterByName(paneforms::kTransformerCategories)->value(), QString());

        pd::Form definition;
        pd::Parameter withDefault = textParameter(QStringLiteral("first"));
        withDefault.defaultValue = QVariant(QStringLiteral("World"));
        definition.parameters.push_back(withDefault);
        definition.parameters.push_back(pd::Parameter(QStringLiteral("box"), QString(),
                                                      pd::Parameter::LiteralType{0}, pd::CheckboxSettings{}));
        pm::Form form(definition);
        QCOMPARE(form.parameterByName(QStringLiteral("first"))->value(), QStringLiteral("World"));
        // A check box without a default does not start out empty but with "NO".
        QCOMPARE(form.parameterByName(QStringLiteral("box"))->value(), QStringLiteral("NO"));
    }

    void valuesAreKeptExactly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "  a  b ";
        QTest::newRow("quotes and backslashes") << "\"x\" \\n \\";
        QTest::newRow("line breaks") << "a\n\nb\r\n";
    }

    void valuesAreKeptExactly()
    {
        QFETCH(QString, value);
        pm::Form form(paneforms::transformerPropertiesForm(true));
        pm::Parameter* name = form.parameterByName(paneforms::kTransformerName);
        // Listens at the form, not at the parameter, so it also shows that the form passes the
        // change on.
        QSignalSpy changes(&form, &pm::Form::valueChanged);
        name->setValue(value);
        QCOMPARE(name->value(), value);
        // Setting the value it already has must not signal again.
        name->setValue(name->value());
        QCOMPARE(name->value(), value);
        // The parameter starts out empty, so setting the empty text is no change either and gives
        // no signal.
        QCOMPARE(changes.count(), value.isEmpty() ? 0 : 1);
    }

    void defaultValuesAreSetAndUnset()
    {
        pm::Form form(paneforms::transformerPropertiesForm(true));
        pm::Parameter* name = form.parameterByName(paneforms::kTransformerName);
        // An unknown name is answered with false and adds no parameter.
        QVERIFY(!form.setDefaultValue(QStringLiteral("nothing"), QStringLiteral("x")));
        // A null string sets an empty default. Taking a default away is done by clearDefaultValue
        // only.
        QVERIFY(form.setDefaultValue(paneforms::kTransformerName, QString()));
        QVERIFY(name->hasDefaultValue());
        QCOMPARE(name->definition().defaultValue->toString(), QString());
        QCOMPARE(name->value(), QString());
        QVERIFY(form.setDefaultValue(paneforms::kTransformerName, QStringLiteral("Greeter")));
        QCOMPARE(name->defaultValueText(), QStringLiteral("Greeter"));
        QCOMPARE(name->value(), QString()); // the value is not the default
        // The changed default shows in the definition that the form gives back, and clearing it
        // below makes that definition equal to the pane's again.
        QVERIFY(!(form.definition() == paneforms::transformerPropertiesForm(true)));
        QVERIFY(form.clearDefaultValue(paneforms::kTransformerName));
        QVERIFY(!name->hasDefaultValue());
        QVERIFY(form.definition() == paneforms::transformerPropertiesForm(true));
    }

    void stateFlags()
    {
        pd::Parameter plain = textParameter(QStringLiteral("plain"));
        pd::Parameter deprecated = textParameter(QStringLiteral("deprecated"));
        deprecated.deprecatedFlags = pd::Parameter::DeprecatedFlags(pd::Parameter::DeprecatedFlag{1});
        pd::Parameter overridden = textParameter(QStringLiteral("overridden"));
        // An override with nothing filled in is enough: what counts is that it is set at all.
        overridden.valueOverride = pd::Parameter::ValueOverrideProperty{};
        pd::Form definition;
        definition.parameters = {plain, deprecated, overridden};
        pm::Form form(definition);

        pm::Parameter* p = form.parameterByName(QStringLiteral("plain"));
        QVERIFY(!p->hasAnyStateFlag());
        QVERIFY(form.parameterByName(QStringLiteral("deprecated"))->testStateFlag(pm::Parameter::Deprecated));
        QVERIFY(form.parameterByName(QStringLiteral("overridden"))->hasAnyStateFlag());
        QSignalSpy spy(p, &pm::Parameter::stateFlagsChanged);
        // Each flag is cleared before the next one is set, so hasAnyStateFlag must rise and fall
        // with the single flag.
        for (pm::Parameter::StateFlag flag : {pm::Parameter::Disabled, pm::Parameter::ReadOnly,
                                             pm::Parameter::Invalid}) {
            p->setStateFlag(flag);
            QVERIFY(p->hasAnyStateFlag());
            p->setStateFlag(flag, false);
            QVERIFY(!p->hasAnyStateFlag());
        }
        // Three flags, each set once and cleared once, make six signals.
        QCOMPARE(spy.count(), 6);
        QVERIFY(!p->hidden());
        p->setHidden(true);
        QVERIFY(p->hidden());
    }

    void listValuesRoundTrip_data()
    {
        QTest::addColumn<QList<QString>>("items");
        QTest::newRow("none") << QList<QString>{};
        QTest::newRow("with blanks") << QList<QString>{"Calculated Values", "Web", "Point Clouds"};
        // The empty item in the middle must survive, so it cannot be written as just two
        // separators in a row that a reader would skip.
        QTest::newRow("empty item") << QList<QString>{"a", "", "b"};
        QTest::newRow("quotes") << QList<QString>{"say \"hi\"", "\""};
        // The conversion knows nothing of a parameter's choices, so items that are not among them
        // are kept too.
        QTest::newRow("outside the choices") << QList<QString>{"Custom", "3D"};
    }

    void listValuesRoundTrip()
    {
        QFETCH(QList<QString>, items);
        const QString value = pm::listValue(items);
        QCOMPARE(pm::listItems(value), items);
        // The panes read lists with the UI core call itself.
        QCOMPARE(ui::core::stringToList(value, QStringLiteral(" "), true, true, false, false), items);
        // Read as a table of one column, a list gives one row for each item, empty items included.
        QCOMPARE(pm::tableRows(value, 1).size(), items.size());
    }

    void tableValuesRoundTrip_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QList<QList<QString>>>("rows");
        QTest::newRow("no rows") << 2 << QList<QList<QString>>{};
        // The row with one empty cell must come back as a row; "no rows" above is a different
        // value.
        QTest::newRow("one column") << 1 << QList<QList<QString>>{{"Hello World"}, {""}, {"x"}};
        // Commas and parentheses inside a cell, as in "decimal(10,2)", must not split it.
        QTest::newRow("attributes") << 2
                                    << QList<QList<QString>>{{"count", "int32"},
                                                             {"label", "varchar(200)"},
                                                             {"amount", "decimal(10,2)"},
                                                             {"", ""}};
        QTest::newRow("preserves") << 3
                                   << QList<QList<QString>>{{"<all_inputs>", "YES", ""},
                                                            {"A \"B C\"", "NO", "$(PREFIX)"},
                                                            {"", "", ""}};
    }

    void tableValuesRoundTrip()
    {
        QFETCH(int, columns);
        QFETCH(QList<QList<QString>>, rows);
        // Writer and reader must be given the same number of columns, since the reader needs it to
        // know where a row ends.
        const QString value = pm::tableValue(rows, columns);
        QCOMPARE(pm::tableRows(value, columns), rows);
        // Writing the rows again gives the same string, so reading a table and storing it
        // unchanged does not alter its value.
        QCOMPARE(pm::tableValue(pm::tableRows(value, columns), columns), value);
    }

    void encodedTextRoundTrips()
    {
        pm::Form form(paneforms::transformerPropertiesForm(false));
        // Refers into the form's own parameter, so the form has to stay alive for as long as this
        // is used.
        const pd::Parameter& comments = form.parameterByName(paneforms::kTransformerComments)->definition();
        QVERIFY(pm::isEncodedText(comments));
        QVERIFY(pm::isMultiLineText(comments));
        // The second text holds a backslash followed by n as well as a real line break. Unless the
        // backslash is encoded too, both would come back as breaks.
        for (const QString& text : {QStringLiteral("a\n\nb"), QStringLiteral("\\n is not a break\n"),
                                    QString()}) {
            const QString value = pm::valueOfShownText(comments, text);
            // The stored value stays on one line however many lines the shown text has.
            QVERIFY(!value.contains(QLatin1Char('\n')));
            QCOMPARE(pm::shownTextOfValue(comments, value), text);
        }
    }

    void flagsOfThePaneForms()
    {
        pm::Form pane(paneforms::transformerPropertiesForm(false));
        pm::Form dialog(paneforms::transformerPropertiesForm(true));
        pm::Form port(paneforms::outputPortForm());
        // In the dialog the package name may be left empty, while the name and the categories have
        // to be given.
        QVERIFY(!pm::isRequired(dialog.parameterByName(paneforms::kTransformerPackName)->definition()));
        QVERIFY(pm::isRequired(dialog.parameterByName(paneforms::kTransformerName)->definition()));
        QVERIFY(pm::isRequired(dialog.parameterByName(paneforms::kTransformerCategories)->definition()));
        QVERIFY(!pm::isRequired(pane.parameterByName(paneforms::kTransformerAliases)->definition()));
        // The alias table of the pane shows no column header, the attribute table of the output
        // port does.
        QVERIFY(!pm::showsColumnHeader(pane.parameterByName(paneforms::kTransformerAliases)->definition()));
        QVERIFY(pm::showsColumnHeader(port.parameterByName(paneforms::kAttributesTable)->definition()));
        QVERIFY(pm::isDisclosureGroup(pane.parameterByName(paneforms::kTransformerCommentGrp)->definition()));
        QVERIFY(!pm::isDisclosureGroup(pane.parameterByName(paneforms::kTransformerPropertiesGrp)->definition()));
        QVERIFY(!pm::hasClearButton(dialog.parameterByName(paneforms::kTransformerName)->definition()));
    }

    void choicesOfTheForms()
    {
        pm::Form pane(paneforms::transformerPropertiesForm(false));
        const QList<pm::Choice> categories =
            pm::choicesOf(pane.parameterByName(paneforms::kTransformerCategories)->definition(), nullptr);
        // An exact count, so a category added to the pane or taken from it has to be matched here.
        // The one at index 2 holds a blank and must stay a single choice.
        QCOMPARE(categories.size(), 16);
        QCOMPARE(categories.at(2).value, QStringLiteral("Calculated Values"));

        const pd::Form port = paneforms::outputPortForm();
        // Goes down by position: the first group, its first child, that table's second column.
        // std::get throws if one of them is of another kind, so a rearranged form ends the test
        // here.
        const auto& group = std::get<pd::GroupSettings>(port.parameters.at(0).settings);
        const auto& table = std::get<pd::TableSettings>(group.children.at(0).settings);
        const QList<pm::Choice> types = pm::choicesOf(table.columns.at(1), nullptr);
        // Only a lower bound, so types can be added without touching this test.
        QVERIFY(types.size() > 5);
        QVERIFY(pm::acceptsFreeText(table.columns.at(1)));
        // The column accepts typed text, so a value that matches no choice is shown as it stands
        // instead of as an empty text.
        QCOMPARE(pm::shownTextOf(types, QStringLiteral("not a type")), QStringLiteral("not a type"));
    }
};

// The model works without widgets, so no GUI application is made.
QTEST_GUILESS_MAIN(TestParamModel)
#include "tst_paramforms_model.moc"
