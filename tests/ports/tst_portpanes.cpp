/*
 * Checks the input and output port panes by showing a port with setPortConfig, often changing
 * fields or table cells, and reading the result back with getPortConfig. Small helpers build ports
 * by hand, so a data row can state the port shown next to the port or cells expected. Tests of the
 * duplicate check, of page switching and of a rename in the builder also need a PortTestWindow,
 * which supplies the other ports and pages; most of the rest create a pane alone. The test class
 * has no members, so no test depends on what an earlier one left behind.
 */
#include <QAbstractItemView>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

#include "parameter.h"
#include "portfixtures.h"
#include "porttestwindow.h"
#include "qruvguibuildercontroller.h"
#include "qruvlineedit.h"
#include "qruvparameterdefinitioneditor.h"
#include "qruvparameter.h"
#include "qruvparameterdelegate.h"
#include "qruvparametergroup.h"
#include "qruvparameterguilinetable.h"
#include "qruvselectionframe.h"
#include "qruvqueryview.h"
#include "ruxportconfigurationwidget.h"
#include "ruxportmgrwidget.h"
#include "ruxtransformerproperties.h"

using namespace portfixtures;
using ui::xform::def::InputPort;
using ui::xform::def::OutputPort;
namespace pd = ui::param::def;

using Rows = QList<QList<QString>>;
// QTest::addColumn and QFETCH carry values by their meta-type, so the port types are declared here
// to serve as data columns.
Q_DECLARE_METATYPE(InputPort)
Q_DECLARE_METATYPE(OutputPort)

namespace {

// The type is the bare number kept in AttrType. The data below pairs 4 with varchar, 5 with number
// and 7 with int32. Width and decimals stay unset unless given, which is not the same as zero.
OutputPort::Attribute attribute(const QString& name, int type, bexa::dll::optional<int> width = {},
                                bexa::dll::optional<int> decimals = {})
{
    OutputPort::Attribute result;
    // The name is stored as literal text. A name that refers to a form parameter is built with
    // parameterReference instead and is shown as $(AttrParam).
    result.name = pd::constantValue<QString>(name);
    result.type = OutputPort::AttrType{type};
    result.width = width;
    result.decimals = decimals;
    return result;
}

// The inputs have no default because two cases must be told apart: rule({}) leaves them unset,
// while rule(QList<QString>{}) sets an empty list. Both are displayed as kAllInputs, but an empty
// cell reads back as the empty list and kAllInputs reads back as unset.
OutputPort::PreservesAttributes rule(bexa::dll::optional<QList<QString>> inputs,
                                     bexa::dll::optional<bool> preserve = {},
                                     bexa::dll::optional<QString> prefix = {})
{
    OutputPort::PreservesAttributes result;
    result.inputs = std::move(inputs);
    result.preserve = preserve;
    result.prefix = std::move(prefix);
    return result;
}

// The port is named Out, like the one outputCellsToPort shows in its pane, so that whole ports can
// be compared there and not just their lists.
OutputPort outputWith(std::vector<OutputPort::Attribute> attributes,
                      std::vector<OutputPort::PreservesAttributes> rules)
{
    OutputPort port = outputPort(QStringLiteral("Out"));
    port.attributes = std::move(attributes);
    port.preservesAttributes = std::move(rules);
    return port;
}

// What the output pane reads into a port that has nothing of its own.
OutputPort readBack(RuxOutputPortConfigurationWidget& pane)
{
    OutputPort port;
    pane.getPortConfig(port);
    return port;
}

// The pane fills in the port it is handed. A fresh port therefore shows what the pane itself
// supplies, whereas outputFileShapedPortReadsBackEqual hands over a copy of the original to see
// what is left alone.
InputPort readBack(RuxInputPortConfigurationWidget& pane)
{
    InputPort port;
    pane.getPortConfig(port);
    return port;
}

// Each choice becomes one text of value, display text and textB joined by bars, so a whole list is
// compared at once and a mismatch is readable. Unset parts turn into empty ones: an input port a
// gives a|a| with nothing after the last bar.
QList<QString> choiceTexts(const QRUVParameterDelegate& delegate)
{
    QList<QString> texts;
    const pd::Parameter& definition = delegate.definition();
    // A delegate without a choice list gives a marker text, not an empty result. Otherwise it
    // would pass for the empty list that outputChoices expects when there are no parameter names.
    if (!definition.choice.has_value() || !definition.choice->choices.has_value())
        return {QStringLiteral("<no choice list>")};
    for (const pd::ChoiceElement& choice : *definition.choice->choices)
        texts.append(choice.value.toString() + QLatin1Char('|') + choice.displayText.value_or(QString())
                     + QLatin1Char('|') + choice.textB.value_or(QString()));
    return texts;
}

} // namespace

// The input and output port panes: what they show of a port, what they read back, when they
// signal, the duplicate check and the choices of the output pane's tables.
class TestPortPanes : public QObject
{
    Q_OBJECT

private slots:
    // The panel's pages: the two panes on the pane stack, and a properties page that looks
    // like them.
    void thePanelsPages()
    {
        RuxPortMgrWidget panel;
        QCOMPARE(panel.paneStack()->count(), 2);
        QCOMPARE(panel.paneStack()->widget(0), panel.inputPane());
        QCOMPARE(panel.paneStack()->widget(1), panel.outputPane());
        // The properties page is compared with the input pane and not with fixed numbers, so a
        // change of frame or margins has to be made in both.
        RuxTransformerProperties* properties = panel.propertiesPane();
        QCOMPARE(properties->scrollArea()->frameStyle(), panel.inputPane()->frameStyle());
        QCOMPARE(properties->scrollArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
        QCOMPARE(properties->outerLayout()->contentsMargins(),
                 panel.inputPane()->contentLayout()->contentsMargins());
        QVERIFY(properties->conserveHorizontalSpace());
        QVERIFY(panel.outputPane()->queryView()->conserveHorizontalSpace());
    }

    // ---- Input pane ----

    void inputRoundTrip_data()
    {
        // The first column is what the pane is given, the second what it must return. They differ
        // only in the last row, where set but empty texts come back unset.
        QTest::addColumn<InputPort>("shown");
        QTest::addColumn<InputPort>("read");

        // Nothing but the name is given, so a pane that returned empty texts for untouched fields
        // would fail here.
        InputPort bare = inputPort(QStringLiteral("In"));
        QTest::newRow("unset fields stay unset") << bare << bare;

        InputPort full = inputPort(QStringLiteral("In"), QStringLiteral("Shown In"));
        // Leading, trailing and doubled blanks must all survive. Names are treated differently:
        // duplicates() expects getName to trim.
        full.description = QStringLiteral("  spaced  description ");
        full.templateName = QStringLiteral(" TPL ");
        QTest::newRow("blanks kept in description and template") << full << full;

        InputPort empties = bare;
        // An optional holding an empty QString has a value and so is not equal to an unset one.
        // That is why the expected port is bare and not empties.
        empties.displayName = QString();
        empties.description = QString();
        empties.templateName = QString();
        QTest::newRow("empty texts read back unset") << empties << bare;
    }
    void inputRoundTrip()
    {
        QFETCH(InputPort, shown);
        QFETCH(InputPort, read);
        RuxInputPortConfigurationWidget pane;
        pane.setPortConfig(shown, true);
        QVERIFY(readBack(pane) == read);
    }

    // The pane's fields are in the order of the form, with their object names, and Tab
    // follows them from the top.
    void inputFieldsAndTabOrder()
    {
        RuxInputPortConfigurationWidget pane;
        const QList<QString> names{kInputPortName, kInputPortTemplateName, kInputPortDisplayName,
                                   kInputPortDescription};
        // Only the first field is looked up by name. The others must follow it directly in the
        // focus chain, and that chain also holds widgets that Tab skips, so even a label in
        // between would fail the test. No window has to be shown for this.
        QWidget* field = pane.findChild<QLineEdit*>(names.first());
        QVERIFY(field);
        for (qsizetype i = 1; i < names.size(); ++i) {
            field = field->nextInFocusChain();
            QCOMPARE(field->objectName(), names.at(i));
        }
    }

    // The count is the exact number of portChanged signals for one setText. A change of the
    // description gives none, while each of the three name fields gives one, so a field that
    // signalled twice would fail as well.
    void inputPortChanged_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("count");
        QTest::newRow("description") << kInputPortDescription << 0;
        QTest::newRow("name") << kInputPortName << 1;
        QTest::newRow("display name") << kInputPortDisplayName << 1;
        QTest::newRow("template name") << kInputPortTemplateName << 1;
    }
    void inputPortChanged()
    {
        QFETCH(QString, field);
        QFETCH(int, count);
        RuxInputPortConfigurationWidget pane;
        QSignalSpy changed(&pane, &RuxBasePortConfigurationWidget::portChanged);
        pane.findChild<QLineEdit*>(field)->setText(QStringLiteral("typed"));
        QCOMPARE(changed.count(), count);
    }

    void inputSetPortConfigSignals()
    {
        RuxInputPortConfigurationWidget pane;
        QSignalSpy changed(&pane, &RuxBasePortConfigurationWidget::portChanged);
        // Name, display name and description are set for the first call, which names the base
        // class explicitly and so runs only the base version of setPortConfig. The template name
        // is added afterwards for the input pane's own version.
        InputPort port = inputPort(QStringLiteral("In"), QStringLiteral("Shown"));
        port.description = QStringLiteral("text");
        // The common fields are filled silently...
        pane.RuxBasePortConfigurationWidget::setPortConfig(port, true);
        QCOMPARE(changed.count(), 0);
        // ...the whole of showing a port signals.
        port.templateName = QStringLiteral("TPL");
        pane.setPortConfig(port, true);
        // Showing a port may signal more than once, so only a lower bound is checked, unlike the
        // exact counts in inputPortChanged.
        QVERIFY(changed.count() >= 1);
    }

    // Another input port "A" (template "T", display "Shown") and a port "B" shown in the pane.
    void duplicates_data()
    {
        QTest::addColumn<QString>("templateName");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<bool>("warned");

        // All three texts equal those of port A, which makes B a duplicate. The rows below vary
        // the three texts to show which differences count.
        QTest::newRow("another port's copy") << "T" << "A" << "Shown" << true;
        QTest::newRow("letter case differs") << "T" << "a" << "Shown" << false;
        // The texts are compared without their outer blanks, so A with a trailing blank and Shown
        // with a leading one still match port A.
        QTest::newRow("a trailing blank") << "T" << "A " << " Shown" << true;
        // These are the texts port B has already. A port must not be reported as a duplicate of
        // itself.
        QTest::newRow("its own identity") << "" << "B" << "" << false;
        QTest::newRow("another template") << "U" << "A" << "Shown" << false;
    }
    void duplicates()
    {
        QFETCH(QString, templateName);
        QFETCH(QString, name);
        QFETCH(QString, displayName);
        QFETCH(bool, warned);

        ui::xform::def::Transformer transformer = transformerWith({"A", "B"}, {});
        // Port A comes first in the list. It gets its template and display name before the window
        // is created, because showInWindow is handed the transformer as it is at that moment.
        InputPort& a = transformer.versions.first().inputPorts.front();
        a.templateName = QStringLiteral("T");
        a.displayName = QStringLiteral("Shown");
        const std::unique_ptr<PortTestWindow> window = showInWindow(transformer);
        QVERIFY(window);
        // This pane is not the window's own. The other ports it is checked against come from the
        // window, which is why the window is kept alive until the end of the test.
        RuxInputPortConfigurationWidget pane;
        pane.setPortConfig(inputPort(QStringLiteral("B")), true);

        // The fields are set one after the other, so the identity passes through mixed states. The
        // warning is asked for only once all three are in place.
        pane.templateNameEdit()->setText(templateName);
        pane.nameEdit()->setText(name);
        pane.displayNameEdit()->setText(displayName);
        const QString warning = pane.getWarningMessage();
        QCOMPARE(!warning.isEmpty(), warned);
        if (warned)
            QCOMPARE(warning, QStringLiteral("This input port already exists. Please change one of "
                                             "the name fields to be unique"));
        // The name is returned trimmed whether or not there was a warning, so A with a trailing
        // blank gives A.
        QCOMPARE(pane.getName(), name.trimmed());
    }

    // A display name of blanks is no display name: it makes the fields another port's
    // identity, and it is read back unset.
    void blanksOnlyDisplayName()
    {
        const std::unique_ptr<PortTestWindow> window = showInWindow(transformerWith({"A", "B"}, {}));
        QVERIFY(window);
        RuxInputPortConfigurationWidget pane;
        pane.setPortConfig(inputPort(QStringLiteral("B"), QStringLiteral("Shown")), true);
        // Port A has neither a template nor a display name here. With the name A typed, the blanks
        // in the display name are all that could still tell the two apart, and they must not.
        pane.nameEdit()->setText(QStringLiteral("A"));
        pane.displayNameEdit()->setText(QStringLiteral("   "));
        QVERIFY(!pane.getWarningMessage().isEmpty());
        QVERIFY(!readBack(pane).displayName.has_value());
    }

    // Reverting concerns the three texts that identify a port. All of them are changed first, one
    // by being cleared, and each must return to its previous value, while the description typed in
    // the same edit stays.
    void revertInvalidKeepsTheDescription()
    {
        RuxInputPortConfigurationWidget pane;
        InputPort previous = inputPort(QStringLiteral("In"), QStringLiteral("Shown"));
        previous.templateName = QStringLiteral("TPL");
        pane.setPortConfig(previous, true);
        pane.nameEdit()->setText(QStringLiteral("Other"));
        pane.templateNameEdit()->clear();
        pane.displayNameEdit()->setText(QStringLiteral("Other shown"));
        pane.descriptionEdit()->setText(QStringLiteral("typed"));
        pane.revertInvalid(previous);
        // The expected port is the previous one with only the new description, so comparing it
        // whole covers the restored fields and the kept one together.
        InputPort expected = previous;
        expected.description = QStringLiteral("typed");
        QVERIFY(readBack(pane) == expected);
    }

    // ---- Output pane ----

    void outputPortToCells_data()
    {
        QTest::addColumn<OutputPort>("port");
        QTest::addColumn<Rows>("attributes");
        QTest::addColumn<Rows>("rules");

        // This attribute has a reference for its name and no type set by the test. Its row must
        // show $(AttrParam) and the type buffer.
        OutputPort::Attribute reference;
        reference.name = pd::parameterReference<QString>(QStringLiteral("AttrParam"));
        // Width and decimals are written in brackets after the type when they are set: type 5 with
        // 10 and 2 gives number(10,2), type 4 with 20 gives varchar(20), and type 7 without either
        // is plain int32.
        QTest::newRow("attribute names and types")
            << outputWith({attribute("size", 5, 10, 2), attribute("label", 4, 20), attribute("id", 7),
                           reference},
                          {})
            << Rows{{"size", "number(10,2)"}, {"label", "varchar(20)"}, {"id", "int32"},
                    {"$(AttrParam)", "buffer"}}
            << Rows{};
        // Unset inputs, an empty list and a list that contains kAllInputs all show as kAllInputs.
        // Blanks separate the names in a cell, so the name B C has to be quoted while A does not.
        QTest::newRow("inputs")
            << outputWith({}, {rule({}), rule(QList<QString>{}), rule(QList<QString>{"A", "B C"}),
                               rule(QList<QString>{"A", kAllInputs})})
            << Rows{}
            << Rows{{kAllInputs, "YES", ""}, {kAllInputs, "YES", ""}, {"A \"B C\"", "YES", ""},
                    {kAllInputs, "YES", ""}};
        // Only an explicit false shows as NO. Preserve set to true and preserve left unset both
        // show as YES, and an unset prefix looks like an empty one.
        QTest::newRow("preserve and prefix")
            << outputWith({}, {rule({}, false, QStringLiteral("p_")), rule({}, true), rule({}, {}, QString())})
            << Rows{} << Rows{{kAllInputs, "NO", "p_"}, {kAllInputs, "YES", ""}, {kAllInputs, "YES", ""}};
    }
    void outputPortToCells()
    {
        QFETCH(OutputPort, port);
        QFETCH(Rows, attributes);
        QFETCH(Rows, rules);
        RuxOutputPortConfigurationWidget pane;
        pane.setPortConfig(port, true);
        QCOMPARE(pane.attributesTable()->getRowData(Qt::DisplayRole), attributes);
        QCOMPARE(pane.preservesTable()->getRowData(Qt::DisplayRole), rules);
    }

    // Rows the user writes into an empty port's tables.
    void outputCellsToPort_data()
    {
        QTest::addColumn<Rows>("attributeRows");
        QTest::addColumn<Rows>("ruleRows");
        QTest::addColumn<OutputPort>("read");

        // Four rows give three attributes: the first has a type but no name and is dropped. Blanks
        // around a name are kept. An empty type cell and the unknown text nonsense both read as
        // type 0.
        QTest::newRow("attributes")
            << Rows{{"", "varchar(20)"}, {" spaced ", ""}, {"n", "number(10,2)"}, {"x", "nonsense"}}
            << Rows{}
            << outputWith({attribute(" spaced ", 0), attribute("n", 5, 10, 2), attribute("x", 0)}, {});
        // kAllInputs in a cell outweighs the name beside it and leaves the inputs unset. The
        // quoted text comes back as the single name B C, and an empty cell gives an empty list.
        QTest::newRow("inputs")
            << Rows{}
            << Rows{{"<all_inputs> A", "YES", ""}, {"A \"B C\"", "YES", ""}, {"", "YES", ""}}
            << outputWith({}, {rule({}), rule(QList<QString>{"A", "B C"}), rule(QList<QString>{})});
        // The comparison is exact, so no and No do not count as NO. YES and an empty cell leave
        // preserve unset instead of setting it to true.
        QTest::newRow("preserve: only NO is false")
            << Rows{}
            << Rows{{kAllInputs, "NO", ""}, {kAllInputs, "no", ""}, {kAllInputs, "No", ""},
                    {kAllInputs, "YES", "p_"}, {kAllInputs, "", ""}}
            << outputWith({}, {rule({}, false), rule({}), rule({}), rule({}, {}, QStringLiteral("p_")), rule({})});
        // The two tables differ here: an attribute row needs a name to be read, but a rule row
        // with three empty cells still counts and gives a rule with an empty input list.
        QTest::newRow("an empty row is a rule") << Rows{} << Rows{{"", "", ""}}
                                                << outputWith({}, {rule(QList<QString>{})});
    }
    void outputCellsToPort()
    {
        QFETCH(Rows, attributeRows);
        QFETCH(Rows, ruleRows);
        QFETCH(OutputPort, read);
        RuxOutputPortConfigurationWidget pane;
        pane.setPortConfig(outputPort(QStringLiteral("Out")), true);
        // The port shown has no attributes or rules, so the rows come into being by being written.
        // They are filled from row 0 downwards, cell by cell, with the edit role.
        const auto write = [](QRUVParameterGuiLineTable* table, const Rows& rows) {
            for (int row = 0; row < rows.size(); ++row) {
                for (int column = 0; column < rows.at(row).size(); ++column)
                    table->setCellData(row, column, rows.at(row).at(column), Qt::EditRole);
            }
        };
        write(pane.attributesTable(), attributeRows);
        write(pane.preservesTable(), ruleRows);
        QVERIFY(readBack(pane) == read);
    }

    // What the cells do not carry survives as long as the rows are untouched, also when
    // other rows change.
    void outputFileShapedPortReadsBackEqual()
    {
        OutputPort::Attribute flagged = attribute("flagged", 4, 20);
        flagged.conditionalFlag = conditionalFlag(true);
        OutputPort::Attribute reference;
        reference.name = pd::parameterReference<QString>(QStringLiteral("AttrParam"));
        OutputPort::PreservesAttributes conditional = rule(QList<QString>{"A"});
        conditional.conditionalFlag = conditionalFlag(false);
        // Reading these rows from their cells alone would change them: the nameless attribute
        // would be dropped, the empty input list would become unset, and preserve would go from
        // true to unset. Equality therefore proves that untouched rows return the items they were
        // made from.
        OutputPort port = outputWith({flagged, reference, attribute("", 7)},
                                     {conditional, rule(QList<QString>{}, true), rule({}, true)});
        port.displayName = QStringLiteral("Shown");
        port.conditionalFlag = conditionalFlag(true);

        RuxOutputPortConfigurationWidget pane;
        pane.setPortConfig(port, true);
        // The read starts from a copy of the port, as the port's own conditional flag must also
        // come through unchanged.
        OutputPort read = port;
        pane.getPortConfig(read);
        QVERIFY(read == port);

        // A new attribute and a changed rule: the other rows keep their items.
        pane.attributesTable()->setCellData(3, 0, QStringLiteral("added"), Qt::EditRole);
        pane.preservesTable()->setCellData(2, 2, QStringLiteral("p_"), Qt::EditRole);
        // The copy is renewed so that the second read starts from the original port and not from
        // the result of the first.
        read = port;
        pane.getPortConfig(read);
        OutputPort expected = port;
        expected.attributes.push_back(attribute("added", 0));
        // A changed row is read from its cells. The third rule had preserve set to true, but its
        // cell says YES, which reads as unset, so only the new prefix remains. The two rules above
        // it keep everything, including the conditional flag.
        expected.preservesAttributes[2] = rule({}, {}, QStringLiteral("p_"));
        QVERIFY(read == expected);
    }

    // A cell still being edited counts when the port is read.
    void outputOpenCellEditCounts()
    {
        PortTestWindow window;
        RuxOutputPortConfigurationWidget* pane = window.portManager()->outputPane();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The pane lies inside two stacks, so the pane stack has to be current in the
        // configuration stack and the pane current in the pane stack before its table is on screen
        // and a cell can be edited.
        window.portManager()->paneStack()->show();
        window.configurationStack()->setCurrentWidget(window.portManager()->paneStack());
        window.portManager()->paneStack()->setCurrentWidget(pane);
        pane->setPortConfig(outputWith({attribute("old", 7)}, {}), true);

        QTableView* view = pane->attributesTable()->tableView();
        const QModelIndex cell = view->model()->index(0, 0);
        view->setCurrentIndex(cell); // opens the cell's editor
        // Making the cell current may have opened the editor already. Editing is started by hand
        // only when it has not.
        if (!view->indexWidget(cell))
            view->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
        QVERIFY(editor);
        editor->setText(QStringLiteral("typed"));
        // The table still holds the old text, so the new one exists only in the editor. This shows
        // that it is the read on the next line that takes the edit over.
        QCOMPARE(pane->attributesTable()->getRowData(Qt::DisplayRole).at(0).at(0), QStringLiteral("old"));
        QVERIFY(readBack(*pane).attributes == std::vector<OutputPort::Attribute>{attribute("typed", 7)});
    }

    // The form's fields refer to the pane's form model: a cell edit still open when the pane
    // goes hands its text to a model that must still be there.
    void outputDestroyedWithAnOpenCellEdit()
    {
        // The pane is held by pointer so that the test decides the moment it is destroyed, with
        // the editor still open.
        auto pane = std::make_unique<RuxOutputPortConfigurationWidget>();
        pane->setPortConfig(outputWith({attribute("old", 7)}, {}), true);
        pane->show();
        pane->activateWindow();
        // Only in an active window can the editor really hold the keyboard focus, which it is
        // given below before the pane goes.
        QVERIFY(QTest::qWaitForWindowActive(pane.get()));
        QTableView* view = pane->attributesTable()->tableView();
        const QModelIndex cell = view->model()->index(0, 0);
        view->setFocus();
        view->setCurrentIndex(cell);
        if (!view->indexWidget(cell))
            view->edit(cell);
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
        QVERIFY(editor);
        editor->setFocus();
        editor->setText(QStringLiteral("typed"));
        // Nothing is left to compare afterwards. The test passes when the destruction runs through
        // with the edit pending.
        pane.reset();
    }

    void outputPreserveGroupFollowsThePort()
    {
        RuxOutputPortConfigurationWidget pane;
        auto* group = qobject_cast<QRUVParameterGroup*>(pane.queryView()->parameterNamed(kPreservesGrp));
        QVERIFY(group);
        // With the second argument true, the group follows the port: open when it has at least one
        // rule, closed when it has none. The last call passes false with a rule present, and the
        // group stays closed.
        pane.setPortConfig(outputWith({}, {rule({})}), true);
        QVERIFY(group->isOpen());
        pane.setPortConfig(outputWith({}, {}), true);
        QVERIFY(!group->isOpen());
        // Without adjusting, the group stays as the user left it.
        pane.setPortConfig(outputWith({}, {rule({})}), false);
        QVERIFY(!group->isOpen());
    }

    void outputChoices_data()
    {
        QTest::addColumn<QList<QString>>("names");
        QTest::addColumn<QList<QString>>("parameterChoices");
        QTest::addColumn<QList<QString>>("inputChoices");

        const QString icon = QRUVParameter::iconPath(QRUVParameter::ParameterIcon);
        // The input choices start with the all-inputs entry even when there are no input ports. It
        // has no icon, so its text ends with a bar.
        const QString all = kAllInputs + QStringLiteral("|") + kAllInputs + QStringLiteral("|");
        QTest::newRow("none") << QList<QString>{} << QList<QString>{} << QList<QString>{all};
        // An empty name is treated differently in the two lists: as a parameter it is offered as
        // $(), as an input port it is left out.
        QTest::newRow("empty and a")
            << QList<QString>{"", "a"} << QList<QString>{"$()|$()|" + icon, "$(a)|$(a)|" + icon}
            << QList<QString>{all, "a|a|"};
    }
    void outputChoices()
    {
        QFETCH(QList<QString>, names);
        QFETCH(QList<QString>, parameterChoices);
        QFETCH(QList<QString>, inputChoices);
        RuxOutputPortConfigurationWidget pane;
        // The same names are given to both updates, so any difference between the lists comes from
        // the pane. Parameter names reach the attribute name column and the prefix column, input
        // names the first column of the rules.
        pane.updateParameterNames(names);
        pane.updateInputPortNames(names);
        QCOMPARE(choiceTexts(*pane.attributesTable()->getParameterDelegate(0)), parameterChoices);
        QCOMPARE(choiceTexts(*pane.preservesTable()->getParameterDelegate(2)), parameterChoices);
        QCOMPARE(choiceTexts(*pane.preservesTable()->getParameterDelegate(0)), inputChoices);
    }

    // A parameter renamed while the port page is hidden (the builder's page in its place) is
    // what an output port's attribute names offer once the page shows again, or once another
    // output port is chosen.
    void outputPaneOffersAParameterRenamedWhileHidden_data()
    {
        QTest::addColumn<bool>("chooseAnotherPort");
        QTest::newRow("the port page shown again") << false;
        QTest::newRow("another output port chosen") << true;
    }
    void outputPaneOffersAParameterRenamedWhileHidden()
    {
        QFETCH(bool, chooseAnotherPort);
        ui::xform::def::Transformer transformer = transformerWith({"In"}, {"OutA", "OutB"});
        // The parameter is added before the window is created, so the form that the builder later
        // edits already contains it.
        transformer.versions.first().form.parameters.emplace_back(QStringLiteral("FIRST"),
            QStringLiteral("First"), pd::Parameter::LiteralType{0}, pd::TextSettings{});
        const std::unique_ptr<PortTestWindow> window = showInWindow(transformer);
        QVERIFY(window);
        RuxPortMgrWidget& panel = *window->portManager();
        RuxOutputPortConfigurationWidget& pane = *panel.outputPane();
        // The delegate is fetched once and read again after the rename. The new choices must
        // therefore appear in this same delegate.
        const QRUVParameterDelegate& names = *pane.attributesTable()->getParameterDelegate(0);
        const QString icon = QRUVParameter::iconPath(QRUVParameter::ParameterIcon);

        // The rows are the header, In, OutA and OutB, so 2 is the first output port and 3, used
        // further down, the other one.
        QTest::mouseClick(panel.frameAt(2), Qt::LeftButton);
        QVERIFY(pane.isVisible());
        QCOMPARE(choiceTexts(names), QList<QString>{"$(FIRST)|$(FIRST)|" + icon});

        QRUVGuiBuilderController& builder = *window->builderController();
        window->configurationStack()->setCurrentWidget(builder.configurationPane());
        QVERIFY(!pane.isVisible());
        builder.selectParameters({QStringLiteral("FIRST")});
        builder.definitionEditor()->nameEdit()->setText(QStringLiteral("SECOND"));
        builder.commitChanges();
        // Confirms that the rename has reached the form. If the checks below fail, the cause is
        // then what the pane offers and not the commit.
        QCOMPARE(builder.formDefinition().parameterNames(), QList<QString>{"SECOND"});

        // A click on the other output port must bring the port page back by itself. In the other
        // case the page is switched directly and the selected port stays the same.
        if (chooseAnotherPort)
            QTest::mouseClick(panel.frameAt(3), Qt::LeftButton);
        else
            window->configurationStack()->setCurrentWidget(panel.paneStack());
        QVERIFY(pane.isVisible());
        const QList<QString> offered{"$(SECOND)|$(SECOND)|" + icon};
        QCOMPARE(choiceTexts(names), offered);
        QCOMPARE(choiceTexts(*pane.preservesTable()->getParameterDelegate(2)), offered);
    }

    // The form is the pane's own: a closed preserve group, optional tables, attribute types of
    // the "ZKW" format, a Preserve column that starts checked.
    void outputForm()
    {
        const pd::Form form = RuxOutputPortConfigurationWidget::formDefinition();
        QCOMPARE(form.parameters.size(), std::size_t(2));
        const auto& preserves = std::get<pd::GroupSettings>(form.parameters[1].settings);
        QCOMPARE(preserves.numberA, bexa::dll::optional<int>(1));
        QCOMPARE(preserves.flagA, bexa::dll::optional<bool>(true));
        const pd::Parameter& table = preserves.children.at(0);
        QCOMPARE(table.flagA, bexa::dll::optional<bool>(false));
        const auto& columns = std::get<pd::TableSettings>(table.settings).columns;
        // The default is the same text that the pane shows for a rule whose preserve is unset, so
        // a new row and such a rule look alike.
        QCOMPARE(columns.at(1).defaultValue->toString(), QStringLiteral("YES"));
        QCOMPARE(columns.at(2).flagA, bexa::dll::optional<bool>(false));
        // The path leads through the first group and its first table to the second column, the
        // type. Each std::get throws if the form holds another kind of settings there, so a
        // changed structure does not go unnoticed.
        const pd::Parameter& type =
            std::get<pd::TableSettings>(std::get<pd::GroupSettings>(form.parameters[0].settings)
                                            .children.at(0)
                                            .settings)
                .columns.at(1);
        const auto& source = std::get<pd::ChoiceSettings::AttributeTypeSettings>(type.choice->source);
        QCOMPARE(source.textA, bexa::dll::optional<QString>(QStringLiteral("ZKW")));
    }
};

// The test class is declared in this source file, so its moc output has to be included here, after
// the class.
QTEST_MAIN(TestPortPanes)
#include "tst_portpanes.moc"
