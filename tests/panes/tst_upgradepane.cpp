/*
 * Tests the upgrade properties pane inside a PortTestWindow, from loading a version to undo and
 * redo. Small builders make the definitions, and a Fixture shows one version in a window and gives
 * access to the pane's widgets, its table model and the definition the window assembles. Most
 * tests load the older or the newest of two versions, change fields and then end the edit. Ending
 * answers 0 when a step was pushed, 1 when there was nothing to commit and 2 when the user
 * declined to have invalid input reverted. The question behind that last case goes to a
 * ModalResponder, which must exist and have its answer queued before the edit is ended.
 */
#include <QAbstractProxyModel>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStandardItemModel>
#include <QToolButton>
#include <QtTest>

#include "constants.h"
#include "editorconstants.h"
#include "porttestwindow.h"
#include "qruvapplicationoperationstack.h"
#include "qruvchoicedelegate.h"
#include "qruvmodalresponder.h"
#include "qruvtableview.h"
#include "qruvtablewidget.h"
#include "ruxupgradepropertieswidget.h"
#include "ruxversioninfowidget.h"

namespace xd = ui::xform::def;
using Props = bexa::dll::optional<xd::UpgradeProperties>;
using Rows = QList<QList<QString>>;

// The data columns hold optionals, and an unset one is a value of its own there. The macro has to
// stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Props)
Q_DECLARE_METATYPE(bexa::dll::optional<int>)

namespace {

// Ports get nothing but a name. The upgrade properties are stored as passed, so unset and set but
// empty stay two different states, which several tests tell apart.
xd::TransformerVersion version(int number, const QList<QString>& inputs, const QList<QString>& outputs,
                               const Props& upgrade = Props())
{
    xd::TransformerVersion result;
    result.version = number;
    for (const QString& name : inputs) {
        xd::InputPort port;
        port.name = name;
        result.inputPorts.push_back(port);
    }
    for (const QString& name : outputs) {
        xd::OutputPort port;
        port.name = name;
        result.outputPorts.push_back(port);
    }
    result.upgradeProperties = upgrade;
    return result;
}

// The direction is 0 for In and 1 for Out; unset means that the row has no direction, which is not
// the same as 0.
xd::UpgradeProperties::PortMapping mapping(const QString& current, const QString& newPort,
                                           const bexa::dll::optional<int>& direction = {})
{
    xd::UpgradeProperties::PortMapping result;
    result.currentPort = current;
    result.newPort = newPort;
    result.direction = direction;
    return result;
}

xd::UpgradeProperties::ReplacedBy replacedBy(const QString& name, const bexa::dll::optional<int>& number = {})
{
    xd::UpgradeProperties::ReplacedBy result;
    result.transformerName = name;
    result.version = number;
    return result;
}

// The pane has no field for these. They serve to show that reading and committing carry along what
// it cannot display.
xd::UpgradeProperties::ParameterMapping parameterMapping()
{
    xd::UpgradeProperties::ParameterMapping result;
    result.name = QStringLiteral("OLD_PARAM");
    return result;
}

// The result is set in all cases, even with nothing in it: upgrade({}) differs from Props().
Props upgrade(const bexa::dll::optional<xd::UpgradeProperties::ReplacedBy>& by,
              const std::vector<xd::UpgradeProperties::PortMapping>& ports = {},
              const std::vector<xd::UpgradeProperties::ParameterMapping>& parameters = {})
{
    xd::UpgradeProperties value;
    value.replacedBy = by;
    value.portMappings = ports;
    value.parameterMappings = parameters;
    return value;
}

// Versions newest first, as the editor keeps them.
xd::Transformer transformer(const QList<xd::TransformerVersion>& versions)
{
    xd::Transformer result;
    result.info.name = QStringLiteral("demo.Upgrader");
    result.versions = versions;
    return result;
}

// Version 2 is the newest; version 1 is older and has other ports.
xd::Transformer twoVersions(const Props& olderUpgrade = Props(), const Props& newestUpgrade = Props())
{
    // Output exists in both versions, while the inputs differ, so a mapping made for version 1
    // tells which of the two lists it was checked against. The port stored as <REJECTED> is shown
    // as <Rejected> in the choices.
    return transformer({version(2, {"Input"}, {"Output", "<REJECTED>"}, newestUpgrade),
                        version(1, {"Source"}, {"Output"}, olderUpgrade)});
}

// The pane in a test window, and its parts as the user finds them.
struct Fixture
{
    explicit Fixture(const xd::Transformer& shown, int number)
        : definition(shown)
    {
        // Loading comes first, so the widgets and the model looked up below are those of a pane
        // that already shows the version.
        window.showVersion(definition, number);
        pane = window.upgradePane();
        group = pane->findChild<QGroupBox*>(kReplacedByGroupBox);
        name = pane->findChild<QLineEdit*>(kReplacedByTransformerName);
        versionEdit = pane->findChild<QLineEdit*>(kReplacedByVersion);
        table = pane->findChild<QRUVTableWidget*>(kPortMappingTable);
        // The view works on a proxy that offers a blank row after the stored ones. Counting and
        // writing go to the source model below it, so an empty table has no rows here although the
        // view shows one.
        model = qobject_cast<QStandardItemModel*>(
            qobject_cast<QAbstractProxyModel*>(table->view()->model())->sourceModel());
        // The hint is recognised by its word wrap. Should the pane get a second wrapped label, the
        // last one found would be taken.
        for (QLabel* label : pane->findChildren<QLabel*>()) {
            if (label->wordWrap())
                hint = label;
        }
    }

    // Column 0 is Current, 1 is New and 2 is Direction; the result is null for a column with
    // another kind of delegate.
    QRUVChoiceDelegate* delegate(int column) const
    {
        return qobject_cast<QRUVChoiceDelegate*>(table->view()->itemDelegateForColumn(column));
    }

    // Writes a row's cells as an edit in the table does; an empty direction leaves its cell
    // missing.
    void setRow(int row, const QString& current, const QString& newPort, const QString& direction = QString())
    {
        // A row equal to the row count appends one; a higher number is not provided for.
        if (row == model->rowCount())
            model->insertRow(row);
        delegate(0)->writeCell(current, model, model->index(row, 0));
        delegate(1)->writeCell(newPort, model, model->index(row, 1));
        // A cell never written reads back as an unset direction, whereas any text written there
        // gives a set one.
        if (!direction.isEmpty())
            delegate(2)->writeCell(direction, model, model->index(row, 2));
    }

    // A cell without an item and an empty one both appear as an empty string, so use read() where
    // the difference matters.
    Rows rows() const
    {
        Rows result;
        for (int row = 0; row < model->rowCount(); ++row) {
            QList<QString> cells;
            for (int column = 0; column < model->columnCount(); ++column)
                cells.append(model->index(row, column).data().toString());
            result.append(cells);
        }
        return result;
    }

    // getUpgradeProperties() changes the value it is given. What the pane does not show, such as
    // the parameter mappings, is taken from `over`, so the default argument reads a pane without
    // any.
    Props read(Props over = Props()) const
    {
        pane->getUpgradeProperties(over);
        return over;
    }

    // Answers as described at the top. The flag starts as false, so a true value was set by the
    // pane; it is true for invalid input whether the user declined or had it repaired.
    int end(bool* invalidOut = nullptr)
    {
        bool invalid = false;
        const int answer = pane->endOperation(invalid);
        if (invalidOut)
            *invalidOut = invalid;
        return answer;
    }

    int undoCount() const { return window.operationStack()->undoCount(); }

    // What the window assembles for the version on show.
    Props assembled(int number) const
    {
        // Reads through the window and not from the pane, so this is what would become of the
        // version on saving, pending edits included.
        for (const xd::TransformerVersion& shown : window.currentTransformer().versions) {
            if (shown.version == number)
                return shown.upgradeProperties;
        }
        // An unknown number gives the same as a version without upgrade properties, so a
        // comparison with Props() does not prove that the version exists.
        return Props();
    }

    // Kept for tests that load a version again from its list. It is declared before the window and
    // therefore outlives it.
    xd::Transformer definition;
    PortTestWindow window;
    // These pointers are found in the window's widget tree and are not to be deleted here.
    RuxUpgradePropertiesWidget* pane = nullptr;
    QGroupBox* group = nullptr;
    QLineEdit* name = nullptr;
    QLineEdit* versionEdit = nullptr;
    QRUVTableWidget* table = nullptr;
    QStandardItemModel* model = nullptr;
    QLabel* hint = nullptr;
};

// Clicks a cell so that its choice editor opens with its list, then clicks `choice` in it.
bool pickWithMouse(QRUVTableView* view, const QModelIndex& cell, const QString& choice)
{
    // The click below uses the cell's rectangle in viewport coordinates, so the cell must be
    // scrolled into view first.
    view->scrollTo(cell);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(cell).center());
    // A guarded pointer, because the editor may be deleted while the wait below runs the event
    // loop.
    QPointer<QComboBox> combo = view->viewport()->findChild<QComboBox*>(QStringLiteral("choiceEditor"));
    // The wait ends when the list is open or when the editor is gone; the last test of the pointer
    // tells the two apart.
    if (!combo || !QTest::qWaitFor([combo] { return !combo || combo->view()->isVisible(); }) || !combo)
        return false;
    QAbstractItemView* list = combo->view();
    const int row = combo->findText(choice);
    // findText() gives -1 for an entry that is not offered.
    if (row < 0)
        return false;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    // Returning after the editor has closed means that the callers see the picked value in the
    // model.
    return QTest::qWaitFor([view] { return !view->viewport()->findChild<QComboBox*>(QStringLiteral("choiceEditor")); });
}

}  // namespace

class UpgradePaneTest : public QObject
{
    Q_OBJECT

private slots:
    // Loading and reading
    void loadsTheVersion();
    void versionSignFollowsValidity();
    void hintOrTable_data();
    void hintOrTable();
    void readsReplacedBy_data();
    void readsReplacedBy();
    void readsDirection_data();
    void readsDirection();
    void emptyPaneReadsBack_data();
    void emptyPaneReadsBack();
    void directionColumn_data();
    void directionColumn();
    void portListChangeRefreshesValidity();
    void reloadingReplacesTheEdit();
    void openCellEditorIsRead();

    // Ending the edit
    void declinedRevertKeepsEditing();
    void yesWithoutPreviousReplacedBy();
    void yesWithPreviousReplacedBy_data();
    void yesWithPreviousReplacedBy();
    void trimmingAloneCommitsNothing();
    void setButEmptyIsUnchanged();
    void loadedValueReadsBackUntilEdited_data();
    void loadedValueReadsBackUntilEdited();
    void parameterMappingsAreCarried();
    void emptiedNewCellDropsTheRow();
    void undoAndRedoShowTheValue();
    void questionWhileStateChanges();

    // In a window, with mouse and keyboard
    void userEditsInTheWindow();
};

void UpgradePaneTest::loadsTheVersion()
{
    Fixture fixture(twoVersions(upgrade(replacedBy("demo.Next", 3), {mapping("Source", "Input", 0)})),
                    1);
    QVERIFY(fixture.group->isChecked());
    QCOMPARE(fixture.name->text(), QStringLiteral("demo.Next"));
    QCOMPARE(fixture.versionEdit->text(), QStringLiteral("3"));
    QCOMPARE(fixture.rows(), (Rows{{"Source", "Input", "In"}}));
    // The choices for Current come from version 1, those for New from version 2, and both list the
    // outputs first.
    QCOMPARE(fixture.delegate(0)->choices(), (QList<QString>{"Output", "-----", "Source"}));
    QCOMPARE(fixture.delegate(1)->choices(), (QList<QString>{"Output", "<Rejected>", "-----", "Input"}));
    // For an older version the valid targets are known, so New is a closed list.
    QVERIFY(!fixture.delegate(1)->isEditable());
    QCOMPARE(fixture.pane->getWarningMessage(), QString());

    // The newest version maps to ports of a replacement not known here: New takes any text.
    Fixture newest(twoVersions(), 2);
    QVERIFY(newest.delegate(1)->isEditable());
    QCOMPARE(newest.delegate(1)->choices(), newest.delegate(0)->choices());
    QVERIFY(!newest.group->isChecked());
    QCOMPARE(newest.name->text(), QString());
    QCOMPARE(newest.versionEdit->text(), QString());
    QCOMPARE(newest.model->rowCount(), 0);

    // A version the list does not have changes nothing, the pending edit included.
    fixture.name->setText(QStringLiteral("typed"));
    fixture.pane->initializeUpgradeProperties(7, fixture.definition.versions);
    QCOMPARE(fixture.name->text(), QStringLiteral("typed"));
    // The typed name is still pending after the refused load, hence a committed step and not the
    // answer for no change.
    QCOMPARE(fixture.end(), 0);
}

void UpgradePaneTest::versionSignFollowsValidity()
{
    Fixture fixture(twoVersions(), 1);
    // An unchecked group box disables the fields inside it.
    fixture.group->setChecked(true);
    fixture.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    fixture.window.raiseUpgradePropertiesDockWidget();
    // The sign is a tool button inside the line edit. isVisible() is true only if all parents are
    // shown as well, which is why the window is shown and the dock raised beforehand.
    const auto signShown = [&fixture] {
        const QList<QToolButton*> buttons = fixture.versionEdit->findChildren<QToolButton*>();
        return std::any_of(buttons.cbegin(), buttons.cend(), [](const QToolButton* button) { return button->isVisible(); });
    };
    // An empty Version is valid.
    QVERIFY(fixture.versionEdit->isVisible());
    // Means something only together with the check before it: in a hidden dock no button would
    // count as visible.
    QVERIFY(!signShown());
    fixture.versionEdit->setText(QStringLiteral("x"));
    QVERIFY(signShown());
    // The sign must also go away again once the text is a number.
    fixture.versionEdit->setText(QStringLiteral("12"));
    QVERIFY(!signShown());
}

// Only the newest version hides the table, and only while Replaced By is unchecked: without a
// replacement there are no ports to map to. An older version always has the newest one's ports as
// targets.
void UpgradePaneTest::hintOrTable_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("tableShown");
    QTest::newRow("newest, unchecked") << 2 << false << false;
    QTest::newRow("newest, checked") << 2 << true << true;
    QTest::newRow("older, unchecked") << 1 << false << true;
    QTest::newRow("older, checked") << 1 << true << true;
}

void UpgradePaneTest::hintOrTable()
{
    QFETCH(int, shown);
    QFETCH(bool, checked);
    QFETCH(bool, tableShown);
    // Stored mappings without a Replaced By: hidden in the newest version, still part of it.
    Fixture fixture(twoVersions(Props(), upgrade({}, {mapping("Input", "Next")})), shown);
    fixture.group->setChecked(checked);
    // The window is not shown in this test, so isVisible() would be false throughout; isHidden()
    // tells what the pane itself has hidden.
    QCOMPARE(fixture.table->isHidden(), !tableShown);
    QCOMPARE(fixture.hint->isHidden(), tableShown);
    // Hiding is a matter of display: the stored mapping is still read, so a look at the version
    // does not lose it.
    if (shown == 2)
        QCOMPARE(fixture.read()->portMappings.size(), std::size_t(1));
    fixture.group->setChecked(!checked);
    // The box was just toggled, so the case that started as checked is the one now hidden, and
    // again just for the newest version.
    QCOMPARE(fixture.table->isHidden(), shown == 2 && checked);
}

void UpgradePaneTest::readsReplacedBy_data()
{
    QTest::addColumn<bool>("checked");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("versionText");
    QTest::addColumn<Props>("expected");
    // The text is read as a number, so 007 gives 7 and the zeros are not kept.
    QTest::newRow("leading zeros") << true << "T" << "007" << upgrade(replacedBy("T", 7));
    QTest::newRow("no version") << true << "T" << "" << upgrade(replacedBy("T"));
    // A text that is no number reads as version 0, not as an unset version. That is different from
    // the empty text in the row above.
    QTest::newRow("not a number") << true << "T" << "abc" << upgrade(replacedBy("T", 0));
    // Without a name there is no replacement, and with no mappings either the whole value is
    // unset.
    QTest::newRow("no name") << true << "" << "5" << Props();
    QTest::newRow("unchecked") << false << "T" << "5" << Props();
}

void UpgradePaneTest::readsReplacedBy()
{
    QFETCH(bool, checked);
    QFETCH(QString, name);
    QFETCH(QString, versionText);
    QFETCH(Props, expected);
    Fixture fixture(twoVersions(), 1);
    fixture.group->setChecked(checked);
    // Set after the box, and also with the box unchecked: the fields keep their texts then, but
    // reading must ignore them.
    fixture.name->setText(name);
    fixture.versionEdit->setText(versionText);
    QVERIFY(fixture.read() == expected);
}

void UpgradePaneTest::readsDirection_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bexa::dll::optional<int>>("direction");
    QTest::newRow("In") << "In" << bexa::dll::optional<int>(0);
    QTest::newRow("Out") << "Out" << bexa::dll::optional<int>(1);
    // Anything but In counts as Out, so x reads as 1 and is written back as Out.
    QTest::newRow("other text") << "x" << bexa::dll::optional<int>(1);
    QTest::newRow("missing") << "" << bexa::dll::optional<int>();
}

void UpgradePaneTest::readsDirection()
{
    QFETCH(QString, text);
    QFETCH(bexa::dll::optional<int>, direction);
    Fixture fixture(twoVersions(), 1);
    // An empty text makes setRow() leave the direction cell out.
    fixture.setRow(0, "Source", "Input", text);
    const Props value = fixture.read();
    QVERIFY(value.has_value());
    QCOMPARE(value->portMappings.size(), std::size_t(1));
    QVERIFY(value->portMappings[0].direction == direction);
    // Written back, a set direction shows as In or Out.
    fixture.pane->setUpgradeProperties(value);
    // Whether the direction is set has to be asked first, since 0, the value for In, is a set
    // direction and must not show as an empty cell.
    QCOMPARE(fixture.rows().at(0).at(2),
             QString::fromLatin1(direction.has_value() ? (*direction ? "Out" : "In") : ""));
}

void UpgradePaneTest::emptyPaneReadsBack_data()
{
    QTest::addColumn<Props>("over");
    QTest::addColumn<Props>("expected");
    QTest::newRow("unset") << Props() << Props();
    // Nothing to store is always read as unset, also when the value passed in was set.
    QTest::newRow("set but empty") << Props(xd::UpgradeProperties()) << Props();
    // Replaced By and the port mapping are the pane's to decide and are dropped, as it shows none;
    // the parameter mapping is not and stays.
    QTest::newRow("parameter mappings") << upgrade(replacedBy("Old"), {mapping("a", "b")}, {parameterMapping()})
                                        << upgrade({}, {}, {parameterMapping()});
}

void UpgradePaneTest::emptyPaneReadsBack()
{
    QFETCH(Props, over);
    QFETCH(Props, expected);
    Fixture fixture(twoVersions(), 1);
    // An incomplete row is no mapping.
    fixture.setRow(0, "Source", "");
    // The row has a Current but no New. It must neither become a mapping nor make an otherwise
    // empty value count as set.
    QVERIFY(fixture.read(over) == expected);
}

// A direction is worth asking for only if a name is repeated among both the current and the new
// ports. For the newest version both lists are its own; for an older one the current ports come
// from it and the new ones from the newest version.
void UpgradePaneTest::directionColumn_data()
{
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("newestRepeats");
    QTest::addColumn<bool>("olderRepeats");
    QTest::addColumn<bool>("columnShown");
    QTest::newRow("newest, a name for both") << 2 << true << false << true;
    QTest::newRow("newest, distinct names") << 2 << false << true << false;
    QTest::newRow("older, only it repeats") << 1 << false << true << false;
    QTest::newRow("older, only the newest repeats") << 1 << true << false << false;
    QTest::newRow("older, both repeat") << 1 << true << true << true;
}

void UpgradePaneTest::directionColumn()
{
    QFETCH(int, shown);
    QFETCH(bool, newestRepeats);
    QFETCH(bool, olderRepeats);
    QFETCH(bool, columnShown);
    // A repeated name is one that stands among the inputs and the outputs: A twice in version 2, C
    // twice in version 1.
    Fixture fixture(transformer({version(2, {"A"}, {newestRepeats ? "A" : "B"}),
                                 version(1, {"C"}, {olderRepeats ? "C" : "D"})}),
                    shown);
    QCOMPARE(!fixture.table->view()->isColumnHidden(2), columnShown);

    // A port renamed to the name of one of the other direction: the column follows.
    fixture.pane->onPortListChanged({"X"}, {"X"});
    // X now repeats in the version on show. For the newest that is both lists, so the column
    // appears; for the older it is the current ports alone, and the newest version still decides.
    QCOMPARE(!fixture.table->view()->isColumnHidden(2), shown == 2 || newestRepeats);
}

void UpgradePaneTest::portListChangeRefreshesValidity()
{
    Fixture fixture(twoVersions(upgrade({}, {mapping("Source", "Input")})), 1);
    QVERIFY(!QRUVChoiceDelegate::isMarkedInvalid(fixture.model->index(0, 0)));
    // Output stays and Source is gone, so Current of the loaded row loses its port.
    fixture.pane->onPortListChanged({"Renamed"}, {"Output"});
    QCOMPARE(fixture.delegate(0)->choices(), (QList<QString>{"Output", "-----", "Renamed"}));
    // The row stays as it is, marked.
    QCOMPARE(fixture.rows(), (Rows{{"Source", "Input", ""}}));
    QVERIFY(QRUVChoiceDelegate::isMarkedInvalid(fixture.model->index(0, 0)));
    // Just the cell at fault is marked; Input is still a port of the newest version.
    QVERIFY(!QRUVChoiceDelegate::isMarkedInvalid(fixture.model->index(0, 1)));
    // The newest version's ports do not follow the version on show.
    QCOMPARE(fixture.delegate(1)->choices(), (QList<QString>{"Output", "<Rejected>", "-----", "Input"}));

    // Showing the newest version, they do.
    Fixture newest(twoVersions(), 2);
    newest.pane->onPortListChanged({"In2"}, {"Out2"});
    // In this case Current and New share one list, so a change of ports has to reach both.
    QCOMPARE(newest.delegate(1)->choices(), (QList<QString>{"Out2", "-----", "In2"}));
    QVERIFY(newest.delegate(1)->isEditable());
}

void UpgradePaneTest::reloadingReplacesTheEdit()
{
    Fixture fixture(twoVersions(upgrade(replacedBy("T", 5))), 1);
    fixture.name->setText(QStringLiteral("Other"));
    fixture.setRow(0, "Source", "Input");
    fixture.pane->initializeUpgradeProperties(1, fixture.definition.versions);
    QCOMPARE(fixture.name->text(), QStringLiteral("T"));
    QCOMPARE(fixture.model->rowCount(), 0);
    // The loaded state is the new base, so neither the typed name nor the added row is left to
    // commit.
    QCOMPARE(fixture.end(), 1);
    QCOMPARE(fixture.undoCount(), 0);
}

void UpgradePaneTest::openCellEditorIsRead()
{
    // A toolbar button takes no focus from the cell: what it reads includes the open edit.
    Fixture fixture(twoVersions(upgrade({}, {mapping("Source", "Input")})), 1);
    // Opening a cell editor needs a window on the screen.
    fixture.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.window));
    QRUVTableView* view = fixture.table->view();
    const QModelIndex newCell = view->model()->index(0, 1);
    view->setCurrentIndex(newCell);
    view->edit(newCell);
    // While a cell is being edited, indexWidget() returns its editor; it is null again after the
    // editor has closed, which the test uses further down.
    auto* combo = qobject_cast<QComboBox*>(view->indexWidget(newCell));
    QVERIFY(combo);
    // Changes the combo box and leaves the editor open, so the model does not have the value yet.
    combo->setCurrentIndex(combo->findText(QStringLiteral("Output")));
    // Source is an input and Output an output, so the message can only appear if the call has
    // first taken the value from the open editor.
    QCOMPARE(fixture.pane->getWarningMessage(),
             QStringLiteral("Port Mapping row 1: Current Port 'Source' is not in the same direction as New port "
                            "'Output'."));
    QVERIFY(!view->indexWidget(newCell));

    // The first read closed the editor, so it is opened anew to check the other way of reading.
    view->edit(newCell);
    combo = qobject_cast<QComboBox*>(view->indexWidget(newCell));
    QVERIFY(combo);
    combo->setCurrentIndex(combo->findText(QStringLiteral("Input")));
    QCOMPARE(fixture.read()->portMappings.at(0).newPort, QStringLiteral("Input"));
}

void UpgradePaneTest::declinedRevertKeepsEditing()
{
    Fixture fixture(twoVersions(), 1);
    // With the box checked and no name typed, Replaced By is invalid too.
    fixture.group->setChecked(true);
    fixture.setRow(0, "<Rejected>", "Input");
    // The order is that of the pane, Replaced By before the table. The messages are joined by a
    // line break tag, so port names must be escaped or their angle brackets would be taken for
    // markup.
    const QString warnings = QStringLiteral(
        "Replaced By Transformer Name: A value is required.<br>"
        "Port Mapping row 1: Current port '&lt;Rejected&gt;' is not a valid port");
    QCOMPARE(fixture.pane->getWarningMessage(), warnings);

    ModalResponder responder;
    // Two answers are queued for three calls of end(); allAnswered() further down shows that both
    // were used.
    responder.answerQuestion(false).answerQuestion(false);
    bool invalid = false;
    QCOMPARE(fixture.end(&invalid), 2);
    QVERIFY(invalid);
    // Nothing reverted, nothing committed.
    QVERIFY(fixture.group->isChecked());
    QCOMPARE(fixture.rows(), (Rows{{"<Rejected>", "Input", ""}}));
    QCOMPARE(fixture.undoCount(), 0);
    // Not asked again while the same user action is delivered (a press gives the focus first
    // and is then delivered itself): the answer stands.
    QCOMPARE(fixture.end(), 2);
    // The second call answered from the first No and asked nothing.
    QCOMPARE(responder.calls().size(), 1);
    // Asked again at the next action.
    QCoreApplication::processEvents();
    QCOMPARE(fixture.end(), 2);
    QVERIFY(responder.allAnswered());

    const ModalCall& question = responder.calls().at(0);
    QCOMPARE(question.kind, ModalCall::Kind::Question);
    QCOMPARE(question.parent, static_cast<QWidget*>(fixture.pane));
    QCOMPARE(question.title, QStringLiteral("Invalid Upgrade Properties"));
    QCOMPARE(question.text, QStringLiteral("*Note*: Port mappings are not revertable. The forced state might not be "
                                           "what you desired.<br><br>Some of the inputs are invalid:"));
    // The same warnings that getWarningMessage() gives are placed in the question.
    QCOMPARE(question.informativeText, revertInvalidWarningMessage().arg(warnings));
}

void UpgradePaneTest::yesWithoutPreviousReplacedBy()
{
    Fixture fixture(twoVersions(), 1);
    fixture.group->setChecked(true);
    // Replaced By is now wrong twice, with no name and a version that is no number, while the
    // mapping is valid.
    fixture.versionEdit->setText(QStringLiteral("x"));
    fixture.setRow(0, "Source", "Input");
    ModalResponder responder;
    responder.answerQuestion(true);
    bool invalid = false;
    QCOMPARE(fixture.end(&invalid), 0);
    // The flag reports what was found, so it is true although the repair went through and was
    // committed.
    QVERIFY(invalid);
    // There is no earlier Replaced By to go back to, so the repair is to uncheck the box and empty
    // its fields.
    QVERIFY(!fixture.group->isChecked());
    QCOMPARE(fixture.name->text(), QString());
    QCOMPARE(fixture.versionEdit->text(), QString());
    // The valid mapping is not touched by that repair and is committed with the same step.
    QVERIFY(fixture.assembled(1) == upgrade({}, {mapping("Source", "Input")}));
    QCOMPARE(fixture.undoCount(), 1);
    QCOMPARE(fixture.pane->getWarningMessage(), QString());
}

// Starting from T and 5, each invalid field goes back to its loaded value on its own and a valid
// one is kept. The answer then depends on the outcome: an empty name with 7 becomes T and 7, which
// differs and is committed, but an empty name with 5 becomes T and 5 again, which leaves nothing
// to commit.
void UpgradePaneTest::yesWithPreviousReplacedBy_data()
{
    QTest::addColumn<QString>("typedName");
    QTest::addColumn<QString>("typedVersion");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("versionText");
    QTest::addColumn<int>("answer");
    QTest::newRow("name emptied") << "" << "5" << "T" << "5" << 1;
    QTest::newRow("both invalid") << "" << "x" << "T" << "5" << 1;
    QTest::newRow("name emptied, version changed") << "" << "7" << "T" << "7" << 0;
    QTest::newRow("version invalid") << "U" << "x" << "U" << "5" << 0;
}

void UpgradePaneTest::yesWithPreviousReplacedBy()
{
    QFETCH(QString, typedName);
    QFETCH(QString, typedVersion);
    QFETCH(QString, name);
    QFETCH(QString, versionText);
    QFETCH(int, answer);
    Fixture fixture(twoVersions(upgrade(replacedBy("T", 5))), 1);
    fixture.name->setText(typedName);
    fixture.versionEdit->setText(typedVersion);
    ModalResponder responder;
    responder.answerQuestion(true);
    QCOMPARE(fixture.end(), answer);
    QVERIFY(responder.allAnswered());
    QVERIFY(fixture.group->isChecked());
    QCOMPARE(fixture.name->text(), name);
    QCOMPARE(fixture.versionEdit->text(), versionText);
    // A repair that ends at the loaded value must not leave a step that would undo nothing.
    QCOMPARE(fixture.undoCount(), answer == 0 ? 1 : 0);
}

void UpgradePaneTest::trimmingAloneCommitsNothing()
{
    Fixture fixture(twoVersions(upgrade(replacedBy("T", 5))), 1);
    // Blanks and tabs around a text are not part of the value, so the comparison finds T and 5 as
    // loaded.
    fixture.name->setText(QStringLiteral("  T\t"));
    fixture.versionEdit->setText(QStringLiteral(" 5 "));
    QCOMPARE(fixture.end(), 1);
    // The fields themselves are cleaned as well, even though nothing was committed.
    QCOMPARE(fixture.name->text(), QStringLiteral("T"));
    QCOMPARE(fixture.versionEdit->text(), QStringLiteral("5"));
    QCOMPARE(fixture.undoCount(), 0);
}

void UpgradePaneTest::setButEmptyIsUnchanged()
{
    // As a newly made version has them.
    Fixture fixture(twoVersions(Props(xd::UpgradeProperties())), 1);
    // The pane reads as unset while the version holds a set but empty value. Taken as a
    // difference, that would push a step whenever such a version is merely left.
    QCOMPARE(fixture.end(), 1);
    QCOMPARE(fixture.undoCount(), 0);
}

void UpgradePaneTest::loadedValueReadsBackUntilEdited_data()
{
    QTest::addColumn<Props>("stored");
    // A record with a version but no name cannot come from the pane, which reads a missing name as
    // no replacement. Only keeping the loaded value brings it back unchanged.
    xd::UpgradeProperties::ReplacedBy nameless;
    nameless.version = 2;
    QTest::newRow("set but empty") << Props(xd::UpgradeProperties());
    QTest::newRow("replaced by a record without a name") << upgrade(nameless);
}

// What the version holds is assembled as it is while the pane shows it unedited, also after
// an edit taken back; a real edit emptied again is no upgrade properties.
void UpgradePaneTest::loadedValueReadsBackUntilEdited()
{
    QFETCH(Props, stored);
    Fixture fixture(twoVersions(stored), 1);
    QVERIFY(fixture.assembled(1) == stored);
    // Remembered instead of assumed, because the two data rows need not look alike in the pane.
    const bool checked = fixture.group->isChecked();
    const QString name = fixture.name->text();
    fixture.group->setChecked(true);
    fixture.name->setText(QStringLiteral("T"));
    // With the old name and the old state of the box the pane shows what it showed at first, so
    // the edit is no longer one.
    fixture.name->setText(name);
    fixture.group->setChecked(checked);
    QVERIFY(fixture.assembled(1) == stored);
    QCOMPARE(fixture.end(), 1);

    fixture.group->setChecked(true);
    fixture.name->setText(QStringLiteral("T"));
    QCOMPARE(fixture.end(), 0);
    fixture.group->setChecked(false);
    // After a real edit the loaded value is not fallen back on: unchecking gives an unset value,
    // not the stored one.
    QVERIFY(fixture.assembled(1) == Props());
    QCOMPARE(fixture.end(), 0);
    // Two steps were pushed, one for the name and one for unchecking. Undoing both must give back
    // the stored value exactly, not just something that looks the same in the pane.
    fixture.window.operationStack()->undo();
    fixture.window.operationStack()->undo();
    QVERIFY(fixture.assembled(1) == stored);
}

void UpgradePaneTest::parameterMappingsAreCarried()
{
    const Props stored = upgrade({}, {}, {parameterMapping()});
    Fixture fixture(twoVersions(stored), 1);
    QCOMPARE(fixture.end(), 1);

    fixture.group->setChecked(true);
    fixture.name->setText(QStringLiteral("T"));
    QCOMPARE(fixture.end(), 0);
    // The step holds the complete value, so the parameter mapping has to be in it; otherwise undo
    // and redo would lose it.
    const Props committed = upgrade(replacedBy("T"), {}, {parameterMapping()});
    QVERIFY(fixture.assembled(1) == committed);
    fixture.window.operationStack()->undo();
    QVERIFY(!fixture.group->isChecked());
    QVERIFY(fixture.assembled(1) == stored);
    fixture.window.operationStack()->redo();
    QVERIFY(fixture.assembled(1) == committed);
}

void UpgradePaneTest::emptiedNewCellDropsTheRow()
{
    Fixture fixture(twoVersions(upgrade({}, {mapping("Source", "Input"), mapping("Output", "Output")})), 1);
    fixture.delegate(1)->writeCell(QString(), fixture.model, fixture.model->index(0, 1));
    // The row stays in the table while the edit goes on, so the user can still pick another port;
    // it is dropped when the edit ends.
    QCOMPARE(fixture.model->rowCount(), 2);
    QCOMPARE(fixture.end(), 0);
    // Of the two mappings the complete one moves up to row 0. An incomplete row is not invalid
    // input, so no question was needed.
    QCOMPARE(fixture.rows(), (Rows{{"Output", "Output", ""}}));
}

void UpgradePaneTest::undoAndRedoShowTheValue()
{
    Fixture fixture(twoVersions(), 1);
    fixture.setRow(0, "Source", "Input");
    QCOMPARE(fixture.end(), 0);
    QCOMPARE(fixture.undoCount(), 1);
    // Ending again finds nothing new.
    QCOMPARE(fixture.end(), 1);

    // Another dock is brought to the front first, so that the undo has to raise the pane's own.
    fixture.window.raiseVersionInfoDockWidget();
    fixture.window.raiseLog.clear();
    fixture.window.operationStack()->undo();
    // Exactly one entry: the undo raises this dock once and no other.
    QCOMPARE(fixture.window.raiseLog, QStringList{kUpgradeProperties});
    QCOMPARE(fixture.model->rowCount(), 0);
    // The undo is no new edit.
    QCOMPARE(fixture.end(), 1);
    // Pushing a step would have discarded what can be redone, so the count shows that ending after
    // an undo pushes nothing.
    QCOMPARE(fixture.window.operationStack()->redoCount(), 1);

    fixture.window.operationStack()->redo();
    QCOMPARE(fixture.rows(), (Rows{{"Source", "Input", ""}}));
    QCOMPARE(fixture.end(), 1);
    QCOMPARE(fixture.undoCount(), 1);
}

void UpgradePaneTest::questionWhileStateChanges()
{
    // While the question is open, the focus moving into the box ends the pane's edit once
    // more, and a version may be loaded meanwhile: the loaded version's edit is kept.
    Fixture fixture(twoVersions(upgrade(replacedBy("T", 5))), 1);
    // An empty name with the box checked is invalid, which leads to the question.
    fixture.name->clear();
    ModalResponder responder;
    // None of the answers is -1, so a handler that was not called would show.
    int nestedAnswer = -1;
    // Runs while the question is open. The inner end() must not ask a second time and answers 1;
    // the load then replaces the version under the outer call.
    responder.setUnexpectedHandler([&fixture, &nestedAnswer](const ModalCall&) {
        nestedAnswer = fixture.end();
        fixture.pane->initializeUpgradeProperties(2, fixture.definition.versions);
    });
    QCOMPARE(fixture.end(), 2);  // the question went unanswered: No
    QCOMPARE(nestedAnswer, 1);
    // Version 2 has no Replaced By. If the outer call had gone on to restore T and 5, they would
    // now stand in the wrong version.
    QVERIFY(!fixture.group->isChecked());
    QCOMPARE(fixture.end(), 1);
    QCOMPARE(fixture.undoCount(), 0);
}

void UpgradePaneTest::userEditsInTheWindow()
{
    Fixture fixture(twoVersions(), 1);
    PortTestWindow& window = fixture.window;
    window.show();
    // Leaving the pane is noticed through the focus, and that moves reliably in an active window
    // alone.
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    window.raiseUpgradePropertiesDockWidget();
    QDockWidget* versionDock = window.dock(kVersionInfo);
    // The version dock has to be in view beside the pane, since later clicks into it are what ends
    // the edit.
    QVERIFY(versionDock && !versionDock->visibleRegion().isEmpty());

    // Check Replaced By from the keyboard, type a name.
    fixture.group->setFocus(Qt::TabFocusReason);
    QTest::keyClick(fixture.group, Qt::Key_Space);
    QVERIFY(fixture.group->isChecked());
    QTest::mouseClick(fixture.name, Qt::LeftButton);
    QTest::keyClicks(fixture.name, QStringLiteral("demo.Next"));
    // Tab moves on to the version.
    QTest::keyClick(fixture.name, Qt::Key_Tab);
    QTRY_VERIFY(fixture.versionEdit->hasFocus());

    // Pick a mapping with the mouse: Current in the blank row, then New.
    QRUVTableView* view = fixture.table->view();
    // The first pick turns the blank row into row 0 of the model; the second fills New in the same
    // row.
    QVERIFY(pickWithMouse(view, view->model()->index(0, 0), QStringLiteral("Source")));
    QVERIFY(pickWithMouse(view, view->model()->index(0, 1), QStringLiteral("Input")));
    QCOMPARE(fixture.rows(), (Rows{{"Source", "Input", ""}}));
    // Moving between the fields and the table stays inside the pane and therefore commits nothing.
    QCOMPARE(fixture.undoCount(), 0);

    // Clicking into another dock ends the edit: one step.
    QTest::mouseClick(window.versionInfoPane(), Qt::LeftButton);
    QCOMPARE(fixture.undoCount(), 1);
    const Props first = upgrade(replacedBy("demo.Next"), {mapping("Source", "Input")});
    QVERIFY(fixture.assembled(1) == first);

    // The port is renamed elsewhere: the mapping is invalid, but nothing was edited here, so
    // leaving the pane asks nothing and pushes nothing; the gate still reports the row.
    fixture.pane->onPortListChanged({"Renamed"}, {"Output"});
    const QString stale = QStringLiteral("Port Mapping row 1: Current port 'Source' is not a valid port");
    // Enters the pane without changing anything, so that the next click leaves it again.
    QTest::mouseClick(fixture.name, Qt::LeftButton);
    // Has no answer queued; a question asked here would be seen in its list of calls.
    ModalResponder responder;
    QTest::mouseClick(window.versionInfoPane(), Qt::LeftButton);
    QCOMPARE(responder.calls().size(), 0);
    QCOMPARE(fixture.undoCount(), 1);
    QCOMPARE(fixture.pane->getWarningMessage(), stale);

    // An edit of the pane: leaving it asks, Yes repairs and commits.
    QTest::mouseClick(fixture.name, Qt::LeftButton);
    // Selects the old name so that the typed one replaces it.
    QTest::keyClick(fixture.name, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(fixture.name, QStringLiteral("demo.Later"));
    // Must be queued before the click, because the question comes up while the click is still
    // being handled.
    responder.answerQuestion(true);
    QTest::mouseClick(window.versionInfoPane(), Qt::LeftButton);
    QVERIFY(responder.allAnswered());
    // Index 0 is right because leaving the pane the first time asked nothing.
    QCOMPARE(responder.calls().at(0).informativeText, revertInvalidWarningMessage().arg(stale));
    QCOMPARE(fixture.undoCount(), 2);
    // The repair empties Current, since Source is no longer a port, and the row is then incomplete
    // and dropped.
    QCOMPARE(fixture.model->rowCount(), 0);
    const Props repaired = upgrade(replacedBy("demo.Later"));
    QVERIFY(fixture.assembled(1) == repaired);

    window.operationStack()->undo();
    // Undo restores the mapping as it was committed, although its port no longer exists.
    QCOMPARE(fixture.rows(), (Rows{{"Source", "Input", ""}}));
    // The marks are worked out anew from the present ports when the value is shown.
    QVERIFY(QRUVChoiceDelegate::isMarkedInvalid(fixture.model->index(0, 0)));
    window.operationStack()->redo();
    QCOMPARE(fixture.model->rowCount(), 0);
    // Of the two steps, this takes back the repair and the next call the first edit, which leaves
    // the version as it was loaded.
    window.operationStack()->undo();
    window.operationStack()->undo();
    QVERIFY(!fixture.group->isChecked());
    QVERIFY(fixture.assembled(1) == Props());
    window.operationStack()->redo();
    QVERIFY(fixture.assembled(1) == first);
}

// The test class stands in this source file, so the moc output for it is included below; without
// it the class has no meta-object and does not link.
QTEST_MAIN(UpgradePaneTest)
#include "tst_upgradepane.moc"
