// The form view over the forms the panes build: the transformer properties form in both
// modes and the output port form. Values set on the model show in the widgets, what a user
// enters reads back exactly, and the validators drive a dialog's OK button.
#include "paneforms.h"
#include "qruvcombobox.h"
#include "qruvdisclosuregroupbox.h"
#include "qruvlineedit.h"
#include "qruvmodalresponder.h"
#include "qruvparameterchoice.h"
#include "qruvparameterdelegate.h"
#include "qruvparametergroup.h"
#include "qruvparameterguilinetable.h"
#include "qruvparametertext.h"
#include "qruvquerydialog.h"
#include "qruvqueryview.h"
#include "ruvstringlist.h"
#include "standardgroups.h"
#include "uiparammodelform.h"
#include "uiparammodelsettings.h"
#include "uiparammodelvalidator.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include "ruvsettingsmanager.h"
#include <QHeaderView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include <memory>

namespace pm = ui::param::model;
namespace pd = ui::param::def;
using Rows = QList<QList<QString>>;

namespace {

// The separator shared by joined and split. Both must use the same one, because the tests compare
// lists that went out through one and came back through the other.
const QString kBlank = QStringLiteral(" ");

// Builds a list value in the form the list and table parameters store it. An item may contain the
// separator itself, as "Hello World" does, and still has to come back from split as one item.
QString joined(const QList<QString>& items)
{
    return ui::core::listToString(items, kBlank, true, false);
}

// Takes a stored list value apart again, so a test can compare items and their order without
// depending on how an item with blanks is written inside the value.
QList<QString> split(const QString& value)
{
    return ui::core::stringToList(value, kBlank, true, true, false, false);
}

// A package rule as the new-transformer dialog installs one: two non-empty parts around one
// point.
class TwoPartName : public pm::StringValidateFunc
{
public:
    bool operator()(const QString& text, QString& message) const override
    {
        // "pub" gives one part and is refused, "pub.pkg" gives two and passes, "pub." gives two
        // with an empty second and is refused, and "a.b.c" gives three and is refused. An empty
        // text splits into one empty part, so this function refuses it as well.
        const QList<QString> parts = text.split(QLatin1Char('.'));
        if (parts.size() == 2 && !parts.at(0).isEmpty() && !parts.at(1).isEmpty())
            return true;
        // The text is appended, so whatever the caller already had in message stays in front of
        // it.
        message += QStringLiteral("Use <publisher-uid>.<package-uid>.");
        return false;
    }
};

// A form model, its view in a shown window, and typed access to the fields.
struct Shown
{
    // Builds the model from the definition first and then the view on top of it. The window is
    // really shown, because the tests ask for isVisible and send keys to focused widgets, neither
    // of which works on a window that was never shown.
    explicit Shown(const pd::Form& definition)
        : form(definition)
        , view(new QRUVQueryView(form, nullptr, nullptr, nullptr, true))
    {
        view->resize(500, 700);
        view->show();
    }
    // The destructor body runs before the members are destroyed, so the view is gone while the
    // form it refers to still exists.
    ~Shown() { delete view; }

    template <class W>
    W* field(const QString& key) const
    {
        // The cast gives null both when the key has no widget and when the widget is of another
        // kind, so one check on the result covers the two cases.
        return qobject_cast<W*>(view->parameterNamed(key));
    }
    // The key must name a parameter of the form, since the result of the lookup is dereferenced
    // directly. The reference is to the form's own parameter, so setting a value through it is
    // what the view reacts to.
    pm::Parameter& model(const QString& key) const { return *form.parameterByName(key); }

    // Declared ahead of view because members are initialised in declaration order and the view is
    // constructed from this form.
    pm::Form form;
    QRUVQueryView* view;
};

// Returns the first entry whose whole text matches, or null when there is none. A row number would
// be less useful here, since entries outside the choices come and go with the value.
QListWidgetItem* itemShowing(QListWidget* list, const QString& text)
{
    const QList<QListWidgetItem*> found = list->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}

// Ticks or unticks a list entry from the keyboard, as a user does.
void toggleEntry(QListWidget* list, QListWidgetItem* item)
{
    // Space acts on the current item of the list that has the focus, so focus and current item are
    // both set before the key is sent. The tick then changes through the list's own key handling
    // rather than by setting the check state from code.
    list->setFocus();
    list->setCurrentItem(item);
    QTest::keyClick(list, Qt::Key_Space);
}

// Opens the cell editor of (row, column), as clicking the cell does.
QWidget* openCellEditor(QRUVParameterGuiLineTable* table, int row, int column)
{
    // Returns the open editor, or null if the cell did not open one. For a table with n stored
    // rows, row n is the blank row, and opening it is how a test starts a new entry.
    QTableView* view = table->tableView();
    const QModelIndex index = view->model()->index(row, column);
    view->setFocus();
    view->setCurrentIndex(index); // editing starts on the current cell
    // Making the cell current may already have opened its editor. Asking for a second one would be
    // refused by the view, so edit is called only when no widget sits on the cell yet.
    if (!view->indexWidget(index))
        view->edit(index);
    return view->indexWidget(index);
}

// Clicks the check box drawn in a cell.
void clickCellCheckBox(QRUVParameterGuiLineTable* table, int row, int column)
{
    QTableView* view = table->tableView();
    const QModelIndex index = view->model()->index(row, column);
    QStyleOptionViewItem option;
    option.initFrom(view->viewport());
    option.rect = view->visualRect(index);
    // The style reserves room for a check box only when the option says the cell has one, so
    // without this flag the rectangle asked for below would not describe the box.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    option.checkState = static_cast<Qt::CheckState>(index.data(Qt::CheckStateRole).toInt());
    // The style is asked where the box lies because its place differs between platforms. The cell
    // rectangle is in viewport coordinates, so the result is too, and the click has to go to the
    // viewport rather than to the table view.
    const QRect box = view->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, box.center());
}

// Works on a copy of the column and returns it, so nothing changes until the caller hands the
// result to the delegate's updateDefinition.
pd::Parameter withChoices(pd::Parameter column, const QList<QString>& values, const QString& icon = {})
{
    // Settings that the column already has are kept and only their list of choices is replaced. A
    // column without any gets default settings first, because the optional must hold a value
    // before its choices can be assigned.
    if (!column.choice.has_value())
        column.choice = pd::ChoiceSettings{};
    std::vector<pd::ChoiceElement> elements;
    // Each string is passed for both of the first two arguments of the element. An empty icon path
    // becomes an empty optional, so the element has no icon at all instead of one with an empty
    // path.
    for (const QString& value : values)
        elements.emplace_back(value, value, icon.isEmpty() ? bexa::dll::optional<QString>() : icon);
    column.choice->choices = std::move(elements);
    return column;
}

// A context offering two attributes wherever a form asks for them.
class TwoAttributes : public pd::IUIContext
{
public:
    // Ignores which parameter is asking, so each one gets the same two entries. Their order
    // matters: templateGroupsShowAndEdit picks index 1 and expects "size".
    bool getAttributeList(const QString&, const pd::Parameter&, QList<ruw::AttributeDef>& attributes) const override
    {
        attributes.append({QStringLiteral("colour"), QStringLiteral("varchar(20)"), {}, {}});
        attributes.append({QStringLiteral("size"), QStringLiteral("int32"), {}, {}});
        return true;
    }
};

// A package rule whose message takes several lines in a narrow form.
class LongMessage : public pm::StringValidateFunc
{
public:
    bool operator()(const QString& text, QString& message) const override
    {
        // One point anywhere is enough to pass, so "pub" brings the long message up and "pub.pkg"
        // would take it away.
        if (text.contains(QLatin1Char('.')))
            return true;
        message += QStringLiteral("Package should contain a publisher-uid and package-uid separated by "
                                  "a .Package name should only contain underscores, hyphens, ascii "
                                  "characters (A-Za-z) or numbers to comply with python naming "
                                  "conventions for modules.");
        return false;
    }
};

// The warning sign a line edit draws, when it is on show.
bool showsSign(const QLineEdit* edit)
{
    // Looks at the tool buttons inside the edit. isVisibleTo asks whether a button would show
    // whenever the edit does, and the size check leaves out a button that is not hidden but takes
    // no room.
    for (const QToolButton* button : edit->findChildren<QToolButton*>()) {
        if (button->isVisibleTo(edit) && !button->size().isEmpty())
            return true;
    }
    return false;
}

// A form of `count` text fields.
pd::Form manyFields(int count)
{
    // The fields are named F0 to F(count - 1) and are plain text parameters with no further
    // settings, so the height of the resulting form depends on the count alone.
    pd::Form form;
    for (int i = 0; i < count; ++i)
        form.parameters.push_back(pd::Parameter(QStringLiteral("F%1").arg(i), QStringLiteral("Field %1").arg(i)));
    return form;
}

// Runs a query dialog over `definition` through a responder; `look` sees it while it is shown.
void runQueryDialog(const pd::Form& definition, const std::function<void(QRUVQueryDialog&)>& look,
                    const QString& title = QStringLiteral("Query"))
{
    // The form is declared before the dialog and is therefore destroyed after it, which keeps it
    // alive for as long as the view inside the dialog refers to it.
    pm::Form form(definition);
    QRUVQueryDialog dialog(new QRUVQueryView(form, nullptr, nullptr, nullptr, true));
    dialog.setWindowTitle(title);
    ModalResponder responder;
    // The callback has to be queued before exec, because exec does not return until the dialog is
    // closed. It rejects the dialog when look is done, so a test needs no closing step of its own.
    responder.runDialog([&](QDialog&) {
        // Lets pending layout and focus events run first, so that look measures the dialog in its
        // settled state and not halfway through being shown.
        QApplication::processEvents();
        look(dialog);
        dialog.reject();
        return dialog.result();
    });
    dialog.exec();
    // Fails if the callback was never used, in which case look did not run. The check returns from
    // this helper only, so callers start their recorded values at ones that fail their own checks.
    QVERIFY(responder.allAnswered());
}

} // namespace

// Qt Test runs each private slot as a test, apart from initTestCase, which runs once at the start,
// and cleanup, which runs after each test function. A slot with the suffix _data fills the table
// from which the slot of the same name fetches its rows.
class TestParamViews : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Dialogs keep their sizes in the settings: a scratch file for this program.
        QStandardPaths::setTestModeEnabled(true);
        // Test mode is switched on before this path is asked for, so a path taken from the
        // standard locations is the test one. The old file has to go: with a size left from an
        // earlier run, queryDialogKeepsTheSizeGiven would open "Resized Query" 120 by 80 larger
        // than "Another Query" and its last comparison would fail. A file that does not exist is
        // no problem, as the result is ignored.
        QFile::remove(ui::core::SettingsManager::instance()->applicationSettingsPath(
            QCoreApplication::applicationName()));
    }

    // The size provider is global to the dialogs, so it is cleared after each test. Otherwise the
    // small screen of one test would limit the dialogs of the next.
    void cleanup() { QRUVDialog::setMaximumRuvDialogSizeProvider({}); }

    void viewHasOneWidgetPerParameter_data()
    {
        QTest::addColumn<int>("form"); // 0 dialog, 1 pane, 2 output port
        QTest::addColumn<QList<QString>>("present");
        QTest::addColumn<QList<QString>>("absent");
        QTest::newRow("dialog") << 0
                                << QList<QString>{paneforms::kPackageNameGrp, paneforms::kTransformerPackName,
                                                  paneforms::kTransformerName, paneforms::kTransformerAliases,
                                                  paneforms::kTransformerCategories}
                                << QList<QString>{paneforms::kTransformerComments, paneforms::kTransformerCommentGrp};
        QTest::newRow("pane") << 1
                              << QList<QString>{paneforms::kPackageNameGrp, paneforms::kTransformerAliases,
                                                paneforms::kTransformerCategories, paneforms::kTransformerComments}
                              << QList<QString>{paneforms::kTransformerPackName, paneforms::kTransformerName};
        // A table column is part of its table and gets no widget of its own in the view, so its
        // name must not be found. The empty string checks that a key without a name finds nothing
        // either.
        QTest::newRow("output port") << 2
                                     << QList<QString>{paneforms::kAttributesGrp, paneforms::kAttributesTable,
                                                       paneforms::kPreservesGrp, paneforms::kPreservesTable}
                                     << QList<QString>{paneforms::kAttrNameCol, QStringLiteral("")};
    }

    void viewHasOneWidgetPerParameter()
    {
        QFETCH(int, form);
        QFETCH(QList<QString>, present);
        QFETCH(QList<QString>, absent);
        // Form 2 is the output port. For the other two the comparison yields the mode: 0 passes
        // true for the dialog and 1 passes false for the pane.
        const pd::Form definition = form == 2 ? paneforms::outputPortForm()
                                              : paneforms::transformerPropertiesForm(form == 0);
        Shown shown(definition);
        QCOMPARE(shown.view->parameterWidgets().size(), shown.form.parameters().size());
        for (const QString& key : present) {
            QVERIFY2(shown.view->parameterNamed(key), qPrintable(key));
            // Compares addresses, not values: the widget must work on the parameter held by the
            // form, since an equal copy would not carry later changes to the model.
            QCOMPARE(&shown.view->parameterNamed(key)->parameter(), shown.form.parameterByName(key));
        }
        for (const QString& key : absent)
            QVERIFY2(!shown.view->parameterNamed(key), qPrintable(key));
    }

    void widgetKindsFollowTheDefinition()
    {
        Shown dialog(paneforms::transformerPropertiesForm(true));
        auto* package = dialog.field<QRUVParameterText>(paneforms::kTransformerPackName);
        // The cast and the line edit are checked together, since a null from either would crash
        // the lines that follow.
        QVERIFY(package && package->lineEdit());
        package->lineEdit()->setDefaultText(QStringLiteral("<publisher-uid>.<package-uid>"));
        QCOMPARE(package->lineEdit()->placeholderText(), QStringLiteral("<publisher-uid>.<package-uid>"));
        QVERIFY(dialog.field<QRUVParameterListBox>(paneforms::kTransformerCategories));
        QVERIFY(!dialog.view->parameterNamed(paneforms::kTransformerCategories)->lineEdit());
        auto* packageGroup = dialog.field<QRUVParameterGroup>(paneforms::kPackageNameGrp);
        QVERIFY(!packageGroup->disclosureBox());
        QVERIFY(packageGroup->box()->isVisible());

        Shown pane(paneforms::transformerPropertiesForm(false));
        // The empty package group shows nothing.
        QVERIFY(!pane.field<QRUVParameterGroup>(paneforms::kPackageNameGrp)->box()->isVisible());
        auto* comments = pane.field<QRUVParameterGroup>(paneforms::kTransformerCommentGrp);
        QVERIFY(comments->disclosureBox());
        QVERIFY(!comments->isOpen()); // starts closed
        QVERIFY(pane.field<QRUVParameterMultiLineText>(paneforms::kTransformerComments));
        auto* aliases = pane.field<QRUVParameterGuiLineTable>(paneforms::kTransformerAliases);
        QVERIFY(aliases->tableView()->horizontalHeader()->isHidden());

        Shown port(paneforms::outputPortForm());
        auto* attributes = port.field<QRUVParameterGuiLineTable>(paneforms::kAttributesTable);
        QVERIFY(!attributes->tableView()->horizontalHeader()->isHidden());
        QCOMPARE(attributes->columnCount(), 2);
        QVERIFY(attributes->getParameterDelegate(1));
        // The attributes table has columns 0 and 1, so index 2 is the first one past the end and
        // has to give null rather than some other column's delegate.
        QVERIFY(!attributes->getParameterDelegate(2));
        QCOMPARE(attributes->getParameterDelegate(1)->definition().name, paneforms::kAttrTypeCol);
        QVERIFY(port.field<QRUVParameterGroup>(paneforms::kPreservesGrp)->disclosureBox());
    }

    // Values set on the model show in the widgets; the widgets never rewrite them.
    void modelValuesShowAndReadBack_data()
    {
        QTest::addColumn<int>("form");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("package") << 0 << paneforms::kTransformerPackName << "pub";
        QTest::newRow("name with blanks") << 0 << paneforms::kTransformerName << " Demo Greeter ";
        // The last alias is empty on purpose. A list that dropped empty items on the way through
        // the widget would come back shorter than it was set.
        QTest::newRow("aliases with blanks")
            << 1 << paneforms::kTransformerAliases << joined({"Hello World", "Greeter", ""});
        QTest::newRow("categories") << 1 << paneforms::kTransformerCategories
                                    << joined({"Calculated Values", "Web"});
        // "Custom" is not among the choices of the form, so the list box has to add an entry for
        // it. Dropping it would lose data just by showing the form.
        QTest::newRow("category outside the choices")
            << 1 << paneforms::kTransformerCategories << joined({"Custom", "3D", "My Own"});
        // Comments are stored encoded, with line breaks turned into text, so the row compares
        // against the encoded form. The input has an empty line in the middle and a break at the
        // end, which are the parts a careless conversion loses.
        QTest::newRow("comments with empty lines")
            << 1 << paneforms::kTransformerComments << ui::core::ruvParsableTextEncode("a\n\nb\n");
        QTest::newRow("comments with backslashes")
            << 1 << paneforms::kTransformerComments << ui::core::ruvParsableTextEncode("C:\\dir\\n");
        QTest::newRow("attributes")
            << 2 << paneforms::kAttributesTable
            << pm::tableValue({{"count", "int32"}, {"amount", "decimal(10,2)"}, {"label", "char(20)"}}, 2);
        // The first cell of the second row is itself a joined list, so one list is nested inside
        // another. "B C" has to survive both the splitting into cells and the later splitting of
        // the cell.
        QTest::newRow("preserves")
            << 2 << paneforms::kPreservesTable
            << pm::tableValue({{"<all_inputs>", "YES", ""}, {joined({"A", "B C"}), "NO", "$(P)"}}, 3);
        QTest::newRow("group closed") << 2 << paneforms::kPreservesGrp << QRUVParameterGroup::sRuvGroupClosed;
    }

    void modelValuesShowAndReadBack()
    {
        QFETCH(int, form);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const pd::Form definition = form == 2 ? paneforms::outputPortForm()
                                              : paneforms::transformerPropertiesForm(form == 0);
        Shown shown(definition);
        pm::Parameter& parameter = shown.model(key);
        parameter.setValue(value);
        QCOMPARE(parameter.value(), value);
        // Writing back what was just read must change nothing. This is done once through the model
        // and then once through the widget, since each has its own path and either could rewrite
        // the text.
        parameter.setValue(parameter.value());
        QCOMPARE(parameter.value(), value);
        QRUVParameter* widget = shown.view->parameterNamed(key);
        widget->setToValue(widget->value());
        QCOMPARE(parameter.value(), value);

        // So far only the value was compared. From here on the kind of widget decides what the
        // user would see, such as text, ticks, rows or an open group, and that is compared with
        // the same value.
        if (auto* text = qobject_cast<QRUVParameterText*>(widget)) {
            QCOMPARE(text->lineEdit()->text(), value);
        } else if (auto* list = qobject_cast<QRUVParameterListBox*>(widget)) {
            for (const QString& item : split(value)) {
                QVERIFY2(list->itemForValue(item), qPrintable(item));
                QCOMPARE(list->itemForValue(item)->checkState(), Qt::Checked);
            }
        } else if (auto* multi = qobject_cast<QRUVParameterMultiLineText*>(widget)) {
            QCOMPARE(multi->textEdit()->toPlainText(), ui::core::ruvParsableTextDecode(value));
        } else if (auto* table = qobject_cast<QRUVParameterGuiLineTable*>(widget)) {
            // The value is cut into rows by the table's own column count. For the attributes row
            // this gives three rows of two cells, so rowCount is 3 while the model under the table
            // view has 4, the last being the blank row for new entries.
            const Rows rows = pm::tableRows(value, table->columnCount());
            QCOMPARE(table->getRowData(Qt::DisplayRole), rows);
            QCOMPARE(table->getRowData(Qt::EditRole), rows);
            QCOMPARE(table->rowCount(), rows.size());
            QCOMPARE(table->tableView()->model()->rowCount(), rows.size() + 1); // the blank row
        } else if (auto* group = qobject_cast<QRUVParameterGroup*>(widget)) {
            // Only the closed value closes a group; any other value counts as open.
            QCOMPARE(group->isOpen(), value != QRUVParameterGroup::sRuvGroupClosed);
        } else {
            QFAIL("unexpected widget");
        }
    }

    void typingReadsBackExactly()
    {
        Shown shown(paneforms::transformerPropertiesForm(true));
        QRUVLineEdit* package = shown.view->parameterNamed(paneforms::kTransformerPackName)->lineEdit();
        QRUVLineEdit* name = shown.view->parameterNamed(paneforms::kTransformerName)->lineEdit();
        package->setFocus();
        QTest::keyClicks(package, QStringLiteral("pub"));
        name->setFocus();
        // The trailing blank is typed on purpose: the value must hold what was entered, not a
        // trimmed form of it.
        QTest::keyClicks(name, QStringLiteral("My-Greeter "));
        QCOMPARE(shown.model(paneforms::kTransformerPackName).value(), QStringLiteral("pub"));
        QCOMPARE(shown.model(paneforms::kTransformerName).value(), QStringLiteral("My-Greeter "));
        // Removes that blank again. The value is expected to follow at once, with no Enter and no
        // change of focus in between.
        QTest::keyClick(name, Qt::Key_Backspace);
        QCOMPARE(shown.model(paneforms::kTransformerName).value(), QStringLiteral("My-Greeter"));
    }

    void choosingCategoriesKeepsOthers()
    {
        Shown shown(paneforms::transformerPropertiesForm(false));
        pm::Parameter& categories = shown.model(paneforms::kTransformerCategories);
        categories.setValue(joined({"Custom", "Strings"}));
        auto* box = shown.field<QRUVParameterListBox>(paneforms::kTransformerCategories);
        QListWidget* list = box->listWidget();
        QCOMPARE(list->count(), 17); // sixteen choices and the kept "Custom"
        QCOMPARE(list->item(16)->text(), QStringLiteral("Custom"));

        // A newly ticked entry goes to the end of the value and the order of the list plays no
        // part. "Custom" shows this: it is the last row of the list and yet stays first in the
        // value.
        toggleEntry(list, itemShowing(list, QStringLiteral("Calculated Values")));
        QCOMPARE(split(categories.value()), (QList<QString>{"Custom", "Strings", "Calculated Values"}));
        toggleEntry(list, itemShowing(list, QStringLiteral("Strings")));
        QCOMPARE(split(categories.value()), (QList<QString>{"Custom", "Calculated Values"}));
        // Set again from what was read, nothing moves.
        categories.setValue(categories.value());
        QCOMPARE(list->count(), 17);
        // The new value no longer names "Custom", so the entry added for it has no reason to stay
        // and the list is back to the sixteen choices of the definition.
        categories.setValue(joined({"Web"}));
        QCOMPARE(list->count(), 16); // the extra entry went with the value that had it
    }

    void typingCommentsKeepsEmptyLines()
    {
        Shown shown(paneforms::transformerPropertiesForm(false));
        auto* group = shown.field<QRUVParameterGroup>(paneforms::kTransformerCommentGrp);
        // The comment group starts closed, and a hidden text field cannot take the keyboard.
        // Clicking the button opens it as a user would and must also store the open state in the
        // group's own parameter.
        group->disclosureBox()->disclosureButton()->click();
        QCOMPARE(shown.model(paneforms::kTransformerCommentGrp).value(), QRUVParameterGroup::sRuvGroupOpen);

        QPlainTextEdit* edit = shown.field<QRUVParameterMultiLineText>(paneforms::kTransformerComments)->textEdit();
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("a"));
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClick(edit, Qt::Key_Return);
        // These are the three characters b, backslash and n, not a line break. The encoding has to
        // keep them apart from the two Return keys pressed before.
        QTest::keyClicks(edit, QStringLiteral("b\\n"));
        const QString value = shown.model(paneforms::kTransformerComments).value();
        // The stored value stays on one line. Decoded, it gives three lines, the middle one empty,
        // and the typed backslash is still a backslash.
        QVERIFY(!value.contains(QLatin1Char('\n')));
        QCOMPARE(ui::core::ruvParsableTextDecode(value).split(QLatin1Char('\n')),
                 (QList<QString>{"a", "", "b\\n"}));
    }

    void aliasTableTakesNewRows()
    {
        Shown shown(paneforms::transformerPropertiesForm(false));
        pm::Parameter& aliases = shown.model(paneforms::kTransformerAliases);
        // One alias fills row 0, so the blank row is row 1 for the editor opened next.
        aliases.setValue(joined({"Hello World"}));
        auto* table = shown.field<QRUVParameterGuiLineTable>(paneforms::kTransformerAliases);

        auto* editor = qobject_cast<QLineEdit*>(openCellEditor(table, 1, 0)); // the blank row
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("Demo Greeter"));
        // Typing in the blank row does not create a row yet. The row appears only when the edit is
        // committed, so an abandoned entry leaves no trace in the value.
        QCOMPARE(table->rowCount(), 1); // still being edited
        table->forceEditCommit();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(split(aliases.value()), (QList<QString>{"Hello World", "Demo Greeter"}));
        QVERIFY(!table->tableView()->indexWidget(table->tableView()->model()->index(1, 0)));

        // A blank row left empty adds nothing.
        openCellEditor(table, 2, 0);
        // Two rows are stored by now, so the editor was opened on the blank row at index 2.
        // Nothing was typed, and committing it must leave the count at 2 instead of adding an
        // empty alias.
        table->forceEditCommit();
        QCOMPARE(table->rowCount(), 2);

        // Removing the selected row.
        table->tableView()->selectRow(0);
        table->removeRows(0, 1);
        QCOMPARE(split(aliases.value()), QList<QString>{"Demo Greeter"});
        // An empty value means no rows at all, not one row with an empty cell.
        aliases.setValue(QString());
        QCOMPARE(table->rowCount(), 0);
        QVERIFY(table->getRowData(0).isEmpty());
    }

    void outputPortTablesAsThePaneUsesThem()
    {
        Shown shown(paneforms::outputPortForm());
        auto* attributes = shown.field<QRUVParameterGuiLineTable>(paneforms::kAttributesTable);
        auto* preserves = shown.field<QRUVParameterGuiLineTable>(paneforms::kPreservesTable);

        // Rows written cell by cell, the row created by its first cell.
        attributes->setCellData(0, 0, QStringLiteral("count"), 2);
        attributes->setCellData(0, 1, QStringLiteral("int32"), 2);
        // Row 1 does not exist yet, and writing to it adds it after row 0. Its second cell is then
        // written into the same row, so the four calls make two rows.
        attributes->setCellData(1, 0, QStringLiteral("amount"), 2);
        attributes->setCellData(1, 1, QStringLiteral("decimal(12,3)"), 2);
        QCOMPARE(attributes->getRowData(0), (Rows{{"count", "int32"}, {"amount", "decimal(12,3)"}}));
        QCOMPARE(attributes->getRowData(1).size(), 2);

        // A row created by a later cell gets the column defaults: Preserve "YES".
        preserves->setCellData(0, 2, QStringLiteral("in_"), 2);
        // The row was created by its third cell. The first cell has no default and stays empty,
        // while the second takes "YES" from its column, so a row written in any order is still
        // complete.
        QCOMPARE(preserves->getRowData(0), (Rows{{"", "YES", "in_"}}));
        // The default is only a starting value: writing the cell afterwards replaces it and leaves
        // the neighbours alone.
        preserves->setCellData(0, 1, QStringLiteral("NO"), 2);
        QCOMPARE(preserves->getRowData(0), (Rows{{"", "NO", "in_"}}));

        // Emptying the table through the model.
        shown.model(paneforms::kAttributesTable).setValue(QString());
        QCOMPARE(attributes->rowCount(), 0);
        QCOMPARE(attributes->getRowData(0), Rows{});

        // The pane opens and closes the preserve group through the group's widget.
        QRUVParameter* group = shown.view->parameterNamed(paneforms::kPreservesGrp);
        // Uses the base class pointer, so the closing goes through the general setToValue that
        // each kind of parameter offers, and the result is then checked on the group itself.
        group->setToValue(QRUVParameterGroup::sRuvGroupClosed);
        QVERIFY(!shown.field<QRUVParameterGroup>(paneforms::kPreservesGrp)->isOpen());
        group->setToValue(QRUVParameterGroup::sRuvGroupOpen);
        QVERIFY(shown.field<QRUVParameterGroup>(paneforms::kPreservesGrp)->isOpen());
    }

    void cellEditorsAsAUserUsesThem()
    {
        Shown shown(paneforms::outputPortForm());
        auto* attributes = shown.field<QRUVParameterGuiLineTable>(paneforms::kAttributesTable);
        auto* preserves = shown.field<QRUVParameterGuiLineTable>(paneforms::kPreservesTable);

        // The pane offers parameter references as Name choices, with the parameter icon.
        QRUVParameterDelegate* nameDelegate = attributes->getParameterDelegate(0);
        // The choices are put into the delegate before the editor is opened, so the combo box
        // built for the cell already lists them. The copy starts from the present definition,
        // which keeps the rest of the column as it was.
        nameDelegate->updateDefinition(withChoices(nameDelegate->definition(), {"$(A)", "$(B)"},
                                                   QRUVParameter::iconPath(3)));
        QCOMPARE(nameDelegate->choices().size(), 2);
        auto* nameEditor = qobject_cast<QComboBox*>(openCellEditor(attributes, 0, 0));
        QVERIFY(nameEditor && nameEditor->isEditable());
        QCOMPARE(nameEditor->count(), 2);
        QVERIFY(!nameEditor->itemIcon(1).isNull());
        // The text is neither of the two references offered. An editable choice must take it
        // unchanged, blank included, and the new row has an empty type because that column has no
        // default.
        QTest::keyClicks(nameEditor->lineEdit(), QStringLiteral("my name"));
        attributes->forceEditCommit();
        QCOMPARE(attributes->getRowData(0), (Rows{{"my name", ""}}));

        // The type: chosen from the list, then given another width by typing.
        auto* typeEditor = qobject_cast<QComboBox*>(openCellEditor(attributes, 0, 1));
        QVERIFY(typeEditor && typeEditor->isEditable());
        const int varchar = typeEditor->findText(QStringLiteral("varchar(200)"));
        QVERIFY(varchar >= 0);
        // Setting the index from code does not send activated, which Qt keeps for a choice made by
        // the user. It is therefore sent by hand on the next line, and the cell takes the value
        // without a forced commit.
        typeEditor->setCurrentIndex(varchar);
        emit typeEditor->activated(varchar);
        QCOMPARE(attributes->getRowData(0), (Rows{{"my name", "varchar(200)"}}));
        // The editor is still open after the choice. Its text is selected first so that typing
        // replaces "varchar(200)" instead of adding to it.
        typeEditor->lineEdit()->selectAll();
        QTest::keyClicks(typeEditor->lineEdit(), QStringLiteral("varchar(80)"));
        attributes->forceEditCommit();
        QCOMPARE(attributes->getRowData(0), (Rows{{"my name", "varchar(80)"}}));
        QCOMPARE(pm::tableRows(shown.model(paneforms::kAttributesTable).value(), 2),
                 (Rows{{"my name", "varchar(80)"}}));

        // Inputs: the pane's choices, ticked in the cell's list.
        QRUVParameterDelegate* inputsDelegate = preserves->getParameterDelegate(0);
        inputsDelegate->updateDefinition(withChoices(inputsDelegate->definition(),
                                                     {paneforms::kAllInputs, "A", "B C"}));
        auto* inputsEditor = qobject_cast<QListWidget*>(openCellEditor(preserves, 0, 0));
        QVERIFY(inputsEditor);
        QCOMPARE(inputsEditor->count(), 3);
        // The entries are ticked in the order 2, 1, and the cell is expected to read "B C" and
        // then "A". The value follows the order of ticking here too, as in the category list.
        toggleEntry(inputsEditor, inputsEditor->item(2));
        toggleEntry(inputsEditor, inputsEditor->item(1));
        // Read before the commit on purpose: each tick reaches the table right away, unlike text
        // typed into a cell.
        QCOMPARE(preserves->getRowData(0).value(0).value(0), joined({"B C", "A"}));
        preserves->forceEditCommit();
        QCOMPARE(preserves->getRowData(0), (Rows{{joined({"B C", "A"}), "YES", ""}}));
        // The delegate's column definition is the table's now.
        const auto& table = std::get<pd::TableSettings>(shown.model(paneforms::kPreservesTable).definition().settings);
        QVERIFY(table.columns.at(0) == inputsDelegate->definition());

        // Preserve: unticking the drawn check box stores "NO", ticking it "YES".
        clickCellCheckBox(preserves, 0, 1);
        QCOMPARE(preserves->getRowData(0).value(0).value(1), QStringLiteral("NO"));
        clickCellCheckBox(preserves, 0, 1);
        QCOMPARE(preserves->getRowData(0).value(0).value(1), QStringLiteral("YES"));
        // Inputs outside the choices (a port since renamed) stay in the cell.
        preserves->setCellData(0, 0, joined({"Old", "A"}), 2);
        inputsEditor = qobject_cast<QListWidget*>(openCellEditor(preserves, 0, 0));
        QCOMPARE(inputsEditor->count(), 4);
        // "Old" is added after the three choices, so it takes row 3 and "B C" keeps row 2. Ticking
        // "B C" appends it, and the two inputs already in the cell stay in front.
        toggleEntry(inputsEditor, inputsEditor->item(2)); // "B C"
        preserves->forceEditCommit();
        QCOMPARE(split(preserves->getRowData(0).value(0).value(0)), (QList<QString>{"Old", "A", "B C"}));
    }

    void dialogOkFollowsTheValidators()
    {
        auto* form = new pm::Form(paneforms::transformerPropertiesForm(true));
        auto* view = new QRUVQueryView(*form, nullptr, nullptr, nullptr, true);
        QRUVQueryDialog dialog(view);
        // The dialog takes over the form, and further down the view as well, so both go with it.
        // As the dialog is a local object, the form can still be read after exec has returned.
        form->setParent(&dialog);
        QPushButton* ok = dialog.okButton();

        // As the new-transformer dialog sets it up.
        auto* packageRule = new pm::SingleStringValidator;
        packageRule->setFunction(new TwoPartName);
        packageRule->setOptions(1);
        QRUVParameter* package = view->parameterNamed(paneforms::kTransformerPackName);
        package->lineEdit()->setRUVValidator(packageRule);
        // The rule was set on the line edit, yet the parameter has to report it as its own
        // validator, because the calls below fetch it from there.
        QCOMPARE(package->getValidator(), packageRule);
        // The view already follows its validators in this object. The two validators added below
        // include packageRule, which is in it already, so adding one a second time must not
        // disturb the OK button.
        pm::ValidateFields* fields = view->validateFields();
        QVERIFY(fields->contains(packageRule)); // the view follows the new validator
        fields->add(view->parameterNamed(paneforms::kTransformerCategories)->getValidator());
        fields->add(package->getValidator());
        dialog.setValidatedFields(fields);
        // Qt hides a widget when it gets a new parent. The viewShown check below makes sure the
        // form is nevertheless on show once the dialog is running.
        view->setParent(&dialog);

        // What the user sees along the way, checked once the dialog has returned.
        struct Seen
        {
            bool viewShown = false;
            QList<bool> okEnabled;
            QString message;
            bool messageHiddenAtEnd = false;
        } seen;
        ModalResponder responder;
        // Results are recorded here and checked after exec. QVERIFY and QCOMPARE contain a plain
        // return, which does not fit a callback that returns a value and would also leave the
        // dialog open.
        responder.runDialog([&](QDialog&) {
            seen.viewShown = view->isVisible();
            seen.okEnabled.append(ok->isEnabled()); // a name and a category are required
            QRUVLineEdit* name = view->parameterNamed(paneforms::kTransformerName)->lineEdit();
            name->setFocus();
            QTest::keyClicks(name, QStringLiteral("Greeter"));
            // Still disabled, because the name is given but no category is ticked. The whole
            // sequence is: nothing entered, false; name, false; category, true; package "pub",
            // false; package "pub.pkg", true.
            seen.okEnabled.append(ok->isEnabled());
            QListWidget* list =
                qobject_cast<QRUVParameterListBox*>(view->parameterNamed(paneforms::kTransformerCategories))
                    ->listWidget();
            // Row 13 is "Strings", which the last comparison of this test relies on.
            toggleEntry(list, list->item(13));
            seen.okEnabled.append(ok->isEnabled()); // an empty package is accepted

            QRUVLineEdit* packageEdit = package->lineEdit();
            packageEdit->setFocus();
            QTest::keyClicks(packageEdit, QStringLiteral("pub"));
            seen.okEnabled.append(ok->isEnabled());
            seen.message = package->messageLabel()->text();
            QTest::keyClicks(packageEdit, QStringLiteral(".pkg"));
            seen.okEnabled.append(ok->isEnabled());
            seen.messageHiddenAtEnd = package->messageLabel()->isHidden();
            // Clicking OK closes the dialog from the inside, so the result returned on the next
            // line is already Accepted.
            QTest::mouseClick(ok, Qt::LeftButton);
            return dialog.result();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY(responder.allAnswered());
        QVERIFY(seen.viewShown);
        QCOMPARE(seen.okEnabled, (QList<bool>{false, false, true, false, true}));
        QCOMPARE(seen.message, QStringLiteral("Use <publisher-uid>.<package-uid>."));
        QVERIFY(seen.messageHiddenAtEnd);
        QCOMPARE(form->parameterByName(paneforms::kTransformerPackName)->value(), QStringLiteral("pub.pkg"));
        QCOMPARE(form->parameterByName(paneforms::kTransformerName)->value(), QStringLiteral("Greeter"));
        QCOMPARE(form->parameterByName(paneforms::kTransformerCategories)->value(), QStringLiteral("Strings"));
    }

    void validatorStatesReachTheModel()
    {
        Shown shown(paneforms::transformerPropertiesForm(true));
        pm::Parameter& name = shown.model(paneforms::kTransformerName);
        // The required name is empty, so the flag is set as soon as the view exists, before anyone
        // has touched the field. A value set on the model clears it without any typing.
        QVERIFY(name.testStateFlag(pm::Parameter::Invalid));
        name.setValue(QStringLiteral("x"));
        QVERIFY(!name.hasAnyStateFlag());
        // The package is empty too but not required, so it carries no flag.
        QVERIFY(!shown.model(paneforms::kTransformerPackName).hasAnyStateFlag());
    }

    void hiddenParametersHideTheirRows()
    {
        Shown shown(paneforms::transformerPropertiesForm(true));
        QRUVParameter* name = shown.view->parameterNamed(paneforms::kTransformerName);
        QVERIFY(name->isVisible());
        QVERIFY(name->labelWidget()->isVisible());
        // Hiding is done on the model parameter. The field and its label are separate widgets in
        // the row, and both have to follow, or a lone label would remain.
        shown.model(paneforms::kTransformerName).setHidden(true);
        QVERIFY(!name->isVisible());
        QVERIFY(!name->labelWidget()->isVisible());
        shown.model(paneforms::kTransformerName).setHidden(false);
        QVERIFY(name->isVisible());
    }

    // The ready-made groups of the new-transformer template, as the preview shows them:
    // a drop-down, a text over attributes and a check box.
    void templateGroupsShowAndEdit()
    {
        pd::Form definition;
        definition.parameters.push_back(pd::createGroupProcessingGroup());
        definition.parameters.push_back(pd::Parameter(QStringLiteral("VERBOSE"), QStringLiteral("Verbose"),
                                                      pd::Parameter::LiteralType{0}, pd::CheckboxSettings{}));
        // The context is declared before the form and the form before the view. They are destroyed
        // in reverse, so each outlives the one that uses it.
        TwoAttributes context;
        pm::Form form(definition, &context);
        QRUVQueryView view(form);
        view.resize(400, 500);
        view.show();
        // Focus changes and clicks need a window that is really on screen, so the test waits for
        // that before it sends any.
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        auto* mode = qobject_cast<QRUVParameterChoice*>(view.parameterNamed(pd::kGroupByModeParameterName));
        QVERIFY(mode);
        // The drop-down shows a display text while the parameter stores another: this entry is
        // kept as "Process At End", which the Home key selects further down.
        QCOMPARE(mode->comboBox()->currentText(), QStringLiteral("When All Features Received"));
        pm::Parameter* modeValue = form.parameterByName(pd::kGroupByModeParameterName);
        // The value is not among the two choices, so the drop-down adds a third entry to show it
        // instead of changing the value to one it knows.
        modeValue->setValue(QStringLiteral("Process Later")); // from a newer file
        QCOMPARE(mode->comboBox()->count(), 3);
        QCOMPARE(mode->comboBox()->currentText(), QStringLiteral("Process Later"));
        mode->comboBox()->setFocus();
        QTest::keyClick(mode->comboBox(), Qt::Key_Home);
        QCOMPARE(modeValue->value(), QStringLiteral("Process At End"));
        QTest::keyClick(mode->comboBox(), Qt::Key_Down);
        QCOMPARE(modeValue->value(), QStringLiteral("Process When Group Changes"));
        QCOMPARE(mode->comboBox()->count(), 3); // the extra entry stays while it is on show
        // Setting a known value from the model rebuilds the list without the extra entry. Choosing
        // with the keys did not, so a user can still go back to the old value while the drop-down
        // is open for editing.
        modeValue->setValue(QStringLiteral("Process At End"));
        QCOMPARE(mode->comboBox()->count(), 2);

        auto* groupBy = qobject_cast<QRUVParameterText*>(view.parameterNamed(pd::kGroupByParameterName));
        QVERIFY(groupBy && groupBy->comboBox());
        QCOMPARE(groupBy->comboBox()->count(), 2);
        QCOMPARE(groupBy->comboBox()->itemText(1), QStringLiteral("size"));
        QVERIFY(groupBy->isValid()); // flagA false: optional, no grouping when left empty
        // Index 1 is "size", the second attribute of the context. As in the cell editor, the
        // activated signal has to be sent by hand because setting the index from code does not
        // send it.
        groupBy->comboBox()->setCurrentIndex(1);
        emit groupBy->comboBox()->activated(1);
        QCOMPARE(form.parameterByName(pd::kGroupByParameterName)->value(), QStringLiteral("size"));
        QVERIFY(groupBy->isValid());

        auto* verbose = qobject_cast<QRUVParameterCheckBox*>(view.parameterNamed(QStringLiteral("VERBOSE")));
        QVERIFY(verbose && !verbose->checkBox()->isChecked());
        QCOMPARE(verbose->value(), QStringLiteral("NO"));
        // A click on the box itself (the check box is as wide as the form).
        QTest::mouseClick(verbose->checkBox(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(6, verbose->checkBox()->height() / 2));
        QCOMPARE(form.parameterByName(QStringLiteral("VERBOSE"))->value(), QStringLiteral("YES"));
        // A check box is either on or off, so there is nothing to validate, and callers have to
        // expect null from getValidator.
        QVERIFY(!verbose->getValidator());
    }

    void viewLayoutOptions()
    {
        Shown shown(paneforms::outputPortForm());
        shown.view->setConserveHorizontalSpace(true);
        QVERIFY(shown.view->conserveHorizontalSpace());
        shown.view->setVerticalScroll(Qt::ScrollBarAlwaysOff);
        shown.view->setHorizontalScroll(Qt::ScrollBarAlwaysOff);
        QCOMPARE(shown.view->scrollArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // With both scroll bars off, whatever does not fit would be out of reach. The scroll area
        // must therefore ask for at least the height of its content.
        QVERIFY(shown.view->scrollArea()->minimumHeight() >= shown.view->contentWidget()->sizeHint().height());
        QVERIFY(shown.view->outerLayout()->indexOf(shown.view->scrollArea()) >= 0);

        // More rows make the form taller, so a pane that scrolls itself shows them all.
        const int before = shown.view->scrollArea()->minimumHeight();
        auto* attributes = shown.field<QRUVParameterGuiLineTable>(paneforms::kAttributesTable);
        // Each call writes the first cell of a row that does not exist yet, which adds the row, so
        // eight rows are added in all.
        for (int row = 0; row < 8; ++row)
            attributes->setCellData(row, 0, QStringLiteral("a%1").arg(row), 2);
        // The new height may arrive only after layout events have run, so the check is repeated
        // while events are processed instead of being made once.
        QTRY_VERIFY(shown.view->scrollArea()->minimumHeight() > before);
    }

    // The dialog opens at the size its form needs, within the screen.
    void queryDialogFitsItsForm_data()
    {
        QTest::addColumn<int>("fields");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("tall form, large screen") << 30 << QSize(1600, 1400) << false;
        // The same thirty fields need more than 400 pixels but less than 1400, so this row and the
        // one above differ only in whether the form has to scroll.
        QTest::newRow("tall form, small screen") << 30 << QSize(640, 400) << true;
        QTest::newRow("short form") << 2 << QSize(1600, 1400) << false;
    }

    void queryDialogFitsItsForm()
    {
        QFETCH(int, fields);
        QFETCH(QSize, screen);
        QFETCH(bool, scrolls);
        // The screen size is captured by value, since the provider is kept beyond this call until
        // cleanup clears it.
        QRUVDialog::setMaximumRuvDialogSizeProvider([screen](const QPoint&, bool) { return screen; });
        QSize size;
        bool scrolled = false;
        bool lastFieldShown = false;
        // The title contains the name of the data row. Sizes are kept per title, so a shared one
        // would let the size of the first row carry over into the next.
        runQueryDialog(manyFields(fields), [&](QRUVQueryDialog& dialog) {
            size = dialog.size();
            QScrollArea* area = dialog.view()->scrollArea();
            // The range of the scroll bar is above 0 only when the content is taller than the
            // viewport.
            scrolled = area->verticalScrollBar()->maximum() > 0;
            QWidget* last = dialog.view()->parameterWidgets().constLast();
            // The last field is mapped into viewport coordinates and must lie inside as a whole;
            // being partly visible does not count.
            const QRect inViewport(last->mapTo(area->viewport(), QPoint(0, 0)), last->size());
            lastFieldShown = area->viewport()->rect().contains(inViewport);
        }, QStringLiteral("Fit ") + QString::fromLatin1(QTest::currentDataTag()));
        QVERIFY(size.width() <= screen.width() && size.height() <= screen.height());
        QCOMPARE(scrolled, scrolls);
        QCOMPARE(lastFieldShown, !scrolls);
    }

    // A size the user gave the dialog is kept under its context (its title here).
    void queryDialogKeepsTheSizeGiven()
    {
        // A roomy screen, so that the extra 120 by 80 fits and the size is not cut down when the
        // dialog opens again.
        QRUVDialog::setMaximumRuvDialogSizeProvider([](const QPoint&, bool) { return QSize(1600, 1400); });
        const QString title = QStringLiteral("Resized Query");
        QSize first;
        runQueryDialog(manyFields(3), [&](QRUVQueryDialog& dialog) {
            first = dialog.size();
            dialog.resize(first + QSize(120, 80));
        }, title);
        QSize again;
        runQueryDialog(manyFields(3), [&](QRUVQueryDialog& dialog) { again = dialog.size(); }, title);
        // The dialog was closed by rejecting it, so the size is expected to be kept on cancel as
        // well as on accept.
        QCOMPARE(again, first + QSize(120, 80));
        QSize other;
        runQueryDialog(manyFields(3), [&](QRUVQueryDialog& dialog) { other = dialog.size(); },
                       QStringLiteral("Another Query"));
        // Another title has no kept size and opens at the one its form needs, which equals the
        // first size because both forms have three fields.
        QCOMPARE(other, first);
    }

    // The keyboard starts on the first field that takes input, not on the scroll area.
    void queryDialogFocusStartsOnTheFirstField_data()
    {
        QTest::addColumn<bool>("forNewDialog");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new transformer") << true << paneforms::kTransformerPackName;
        QTest::newRow("without name fields") << false << paneforms::kTransformerAliases;
    }

    void queryDialogFocusStartsOnTheFirstField()
    {
        QFETCH(bool, forNewDialog);
        QFETCH(QString, expected);
        QString focusName;
        bool onField = false;
        // Starts as true, the value that fails, so the check at the end cannot pass if the
        // callback did not run.
        bool areaTakesTab = true;
        runQueryDialog(paneforms::transformerPropertiesForm(forNewDialog), [&](QRUVQueryDialog& dialog) {
            QWidget* focus = QApplication::focusWidget();
            QWidget* field = dialog.view()->parameterNamed(expected);
            focusName = focus ? focus->objectName() : QString();
            // The focus usually sits on a widget inside the parameter, such as its line edit or
            // table, so a descendant counts as well as the parameter itself.
            onField = focus && field && (field == focus || field->isAncestorOf(focus));
            areaTakesTab = dialog.view()->scrollArea()->focusPolicy() & Qt::TabFocus;
        });
        QVERIFY2(onField, qPrintable(focusName));
        QVERIFY(!areaTakesTab); // Tab never stops at the scroll area
    }

    // An untouched required field is marked; its message waits until it was edited or the
    // user tried to accept.
    void requiredMessageWaitsForTheUser()
    {
        struct Seen
        {
            // Each value starts as the opposite of what is expected, so a callback that never ran
            // fails the checks instead of passing them.
            bool nameSign = false, nameMessage = true, categoriesMark = false, categoriesMessage = true;
            bool nameMessageAfterEdit = false, categoriesMessageAfterEnter = false;
        } seen;
        runQueryDialog(paneforms::transformerPropertiesForm(true), [&](QRUVQueryDialog& dialog) {
            QRUVParameter* name = dialog.view()->parameterNamed(paneforms::kTransformerName);
            QRUVParameter* categories = dialog.view()->parameterNamed(paneforms::kTransformerCategories);
            seen.nameSign = showsSign(name->lineEdit());
            seen.nameMessage = name->messageLabel()->isVisible();
            // The mark is found by its object name. If there is none, the pointer is null and the
            // value stays false.
            const auto* mark = categories->findChild<QLabel*>(QStringLiteral("invalidMark"));
            seen.categoriesMark = mark && mark->isVisible();
            seen.categoriesMessage = categories->messageLabel()->isVisible();
            name->lineEdit()->setFocus();
            QTest::keyClicks(name->lineEdit(), QStringLiteral("x"));
            // The field is empty again, just as at the start, but it has now been edited. That
            // alone must bring the message up, since the value itself is no different.
            QTest::keyClick(name->lineEdit(), Qt::Key_Backspace);
            seen.nameMessageAfterEdit = name->messageLabel()->isVisible();
            // The dialog has to stay open, because the categories are looked at right after this.
            // They were never touched, so their message can only come from the attempt to accept.
            QTest::keyClick(name->lineEdit(), Qt::Key_Return); // OK is disabled: tried
            seen.categoriesMessageAfterEnter = categories->messageLabel()->isVisible();
        });
        QVERIFY(seen.nameSign);
        QVERIFY(!seen.nameMessage);
        QVERIFY(seen.categoriesMark);
        QVERIFY(!seen.categoriesMessage);
        QVERIFY(seen.nameMessageAfterEdit);
        QVERIFY(seen.categoriesMessageAfterEnter);
    }

    // A message of several lines gets its whole height: nothing of it is cut, and it stays
    // clear of the field above and the row below.
    void longMessageTakesItsHeight()
    {
        // The narrow screen limits the width of the dialog, which forces the message to wrap over
        // several lines.
        QRUVDialog::setMaximumRuvDialogSizeProvider([](const QPoint&, bool) { return QSize(420, 400); });
        struct Seen
        {
            bool shown = false, fullHeight = false, clearOfField = false, clearOfRowBelow = false;
        } seen;
        runQueryDialog(paneforms::transformerPropertiesForm(true), [&](QRUVQueryDialog& dialog) {
            QRUVParameter* package = dialog.view()->parameterNamed(paneforms::kTransformerPackName);
            auto* rule = new pm::SingleStringValidator;
            rule->setFunction(new LongMessage);
            package->lineEdit()->setRUVValidator(rule);
            package->lineEdit()->setFocus();
            QTest::keyClicks(package->lineEdit(), QStringLiteral("pub"));
            // The message has just appeared and changed the layout, so the positions are read only
            // after the pending events have run.
            QApplication::processEvents();
            QLabel* message = package->messageLabel();
            QWidget* content = dialog.view()->contentWidget();
            // Positions of widgets with different parents cannot be compared directly. Each is
            // mapped into the content widget, which has to be an ancestor of the widget asked
            // about.
            auto area = [content](const QWidget* widget) {
                return QRect(widget->mapTo(content, QPoint(0, 0)), widget->size());
            };
            const QRect below = area(dialog.view()->parameterNamed(paneforms::kTransformerName));
            seen.shown = message->isVisible();
            // heightForWidth gives the height the wrapped text needs at the width the label got,
            // so a smaller label would cut off lines.
            seen.fullHeight = message->height() >= message->heightForWidth(message->width());
            seen.clearOfField = !area(message).intersects(area(package->lineEdit()));
            // bottom() of a QRect is the last row inside it: a message at 100 with a height of 40
            // ends at 139, and the next row may begin at 140. The strict comparison therefore
            // allows touching but no overlap.
            seen.clearOfRowBelow = area(message).bottom() < below.top();
        }, QStringLiteral("Long Message"));
        QVERIFY(seen.shown);
        QVERIFY(seen.fullHeight);
        QVERIFY(seen.clearOfField);
        QVERIFY(seen.clearOfRowBelow);
    }

    // Tab enters a table inside a form and leaves it after one stop; arrows move inside it.
    void tabLeavesAFormTable()
    {
        Shown shown(paneforms::transformerPropertiesForm(true));
        QVERIFY(QTest::qWaitForWindowExposed(shown.view));
        shown.view->activateWindow();
        // The application reports a focus widget only for an active window, and the whole test
        // depends on it.
        QVERIFY(QTest::qWaitForWindowActive(shown.view));
        shown.model(paneforms::kTransformerAliases).setValue(joined({"One", "Two"}));
        auto* table = shown.field<QRUVParameterGuiLineTable>(paneforms::kTransformerAliases);
        QTableView* view = table->tableView();
        QWidget* categories = shown.view->parameterNamed(paneforms::kTransformerCategories);
        QRUVLineEdit* name = shown.view->parameterNamed(paneforms::kTransformerName)->lineEdit();

        name->setFocus(Qt::TabFocusReason);
        QTest::keyClick(name, Qt::Key_Tab);
        // The focus may be on the view itself or on a cell editor inside it, and both count as
        // having entered the table.
        QVERIFY(view->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == view);
        // Down moves to the next row (the editor there opens), and typing edits it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        // The table was entered at row 0, so one press of Down leads to row 1, which holds "Two".
        QCOMPARE(view->currentIndex().row(), 1);
        QWidget* editor = QApplication::focusWidget();
        QVERIFY(view->isAncestorOf(editor));
        // Typing replaces "Two" instead of adding to it, as the comparison below shows. The Tab
        // that follows both commits the cell and leaves the table, without stopping at the blank
        // row.
        QTest::keyClicks(editor, QStringLiteral("Three"));
        QTest::keyClick(editor, Qt::Key_Tab);
        QVERIFY2(categories->isAncestorOf(QApplication::focusWidget()),
                 QApplication::focusWidget()->metaObject()->className());
        QCOMPARE(split(shown.model(paneforms::kTransformerAliases).value()),
                 (QList<QString>{"One", "Three"}));
        // Back again with Shift+Tab, and on to the field before.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(view->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == view);
        // One press is enough in this direction too: the table is a single stop, whatever its
        // number of rows.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), name);
    }

    // A number field takes digits only, within what its settings allow, and says why a number
    // outside the range is refused.
    void numberFieldRefusesText_data()
    {
        QTest::addColumn<QVariantList>("settings"); // minimum, maximum, whole numbers, decimals
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message"); // empty: valid
        // An invalid QVariant stands for a setting that is left out. This one allows whole numbers
        // from 1 to 10.
        const QVariantList repeat{1.0, 10.0, true, QVariant()};
        const QVariantList free{QVariant(), QVariant(), false, QVariant()};
        QTest::newRow("letters are not taken") << free << "12ab" << "12" << "";
        QTest::newRow("decimal number") << free << "-3.25" << "-3.25" << "";
        QTest::newRow("within the range") << repeat << "7" << "7" << "";
        QTest::newRow("below the range") << repeat << "0" << "0" << "The value must be at least 1.";
        QTest::newRow("above the range") << repeat << "11" << "11" << "The value must be at most 10.";
        // With a minimum of 1 no negative number can be valid, so the minus sign is not accepted
        // as a key. What remains is 5, which lies within the range and gives no message.
        QTest::newRow("no minus sign from 1 up") << repeat << "-5" << "5" << "";
        // The point is dropped, so the keys 2, point and 5 leave 25, which is then above the
        // maximum of 10.
        QTest::newRow("no point in whole numbers") << repeat << "2.5" << "25" << "The value must be at most 10.";
        QTest::newRow("two decimals") << QVariantList{QVariant(), QVariant(), false, 2.0} << "1.2345" << "1.23" << "";
        // A point can begin a number such as ".5", so it is accepted while typing, but on its own
        // it is not a number and is reported.
        QTest::newRow("a point alone") << free << "." << "." << "Enter a number.";
    }

    void numberFieldRefusesText()
    {
        QFETCH(QVariantList, settings);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        pd::NumberSettings number;
        // Only valid entries are written. For the others the settings keep their own default,
        // which is how a field without a limit is described.
        if (settings.at(0).isValid())
            number.realA = settings.at(0).toDouble();
        if (settings.at(1).isValid())
            number.realB = settings.at(1).toDouble();
        number.flagA = settings.at(2).toBool();
        if (settings.at(3).isValid())
            number.realD = settings.at(3).toDouble();
        pd::Form definition;
        definition.parameters.push_back(pd::Parameter(QStringLiteral("REPEAT"), QStringLiteral("Repeat"),
                                                      pd::Parameter::LiteralType{0}, number));
        Shown form(definition);
        auto* field = form.field<QRUVParameterNumber>(QStringLiteral("REPEAT"));
        QVERIFY(field);
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), typed);
        QCOMPARE(field->lineEdit()->text(), shown);
        // The value holds the text even when it is out of range, as with 11 for a maximum of 10.
        // The error is reported through isValid and the message and is not hidden by correcting
        // the value.
        QCOMPARE(form.model(QStringLiteral("REPEAT")).value(), shown);
        QCOMPARE(field->isValid(), message.isEmpty());
        QCOMPARE(field->messageLabel()->isVisible(), !message.isEmpty());
        QCOMPARE(field->messageLabel()->text(), message);
    }

    // A file or folder field browses with the file dialog its settings ask for.
    void fileFieldBrowses_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("dialog");
        QTest::newRow("file to read") << 0 << int(ModalCall::Kind::OpenFile);
        QTest::newRow("file to write") << 1 << int(ModalCall::Kind::SaveFile);
        QTest::newRow("folder") << 2 << int(ModalCall::Kind::Folder);
    }

    void fileFieldBrowses()
    {
        QFETCH(int, mode);
        QFETCH(int, dialog);
        pd::FileSettings file;
        file.numberA = mode;
        file.filters = QList<ui::core::FileFilter>{{{QStringLiteral("*.txt")}, QStringLiteral("Text Files")},
                                                   {{QStringLiteral("*")}, QStringLiteral("All Files")}};
        pd::Form definition;
        definition.parameters.push_back(pd::Parameter(QStringLiteral("SIGNATURE"), QStringLiteral("Signature File"),
                                                      pd::Parameter::LiteralType{0}, file));
        Shown form(definition);
        auto* field = form.field<QRUVParameterFile>(QStringLiteral("SIGNATURE"));
        QVERIFY(field && field->browseButton()->isVisible());
        QVERIFY(field->lineEdit()->isVisible());
        // The path already in the field is where browsing has to start, and it is compared with
        // the directory of the call further down.
        field->lineEdit()->setText(QStringLiteral("/data/old.txt"));

        const QString chosen = QStringLiteral("/data/new/signature.txt");
        ModalResponder responder;
        // Queues the reply for the kind of dialog this row expects. It must be called before the
        // click, because the click does not return while a dialog waits for its answer.
        auto answer = [&](const QString& path) {
            if (dialog == int(ModalCall::Kind::OpenFile))
                responder.chooseFileToOpen(path);
            else if (dialog == int(ModalCall::Kind::SaveFile))
                responder.chooseFileToSave(path);
            else
                responder.chooseFolder(path);
        };
        answer(chosen);
        QTest::mouseClick(field->browseButton(), Qt::LeftButton);
        QVERIFY(responder.allAnswered());
        const ModalCall& call = responder.calls().constFirst();
        QCOMPARE(call.title, QStringLiteral("Signature File"));
        QCOMPARE(call.directory, QStringLiteral("/data/old.txt"));
        // The two filters are joined in the form Qt's file dialogs take, with the patterns in
        // brackets and two semicolons between the entries. Choosing a folder has no use for them,
        // so there the text is empty.
        QCOMPARE(call.filter, mode == 2 ? QString() : QStringLiteral("Text Files (*.txt);;All Files (*)"));
        // The path is stored with the separators of the platform, so on Windows the expected value
        // has backslashes.
        QCOMPARE(form.model(QStringLiteral("SIGNATURE")).value(), QDir::toNativeSeparators(chosen));

        // Cancelled, the path stays.
        answer(QString());
        // An empty path stands for a cancelled dialog. The earlier choice has to remain, since
        // taking the empty reply as a new value would clear the field.
        QTest::mouseClick(field->browseButton(), Qt::LeftButton);
        QVERIFY(responder.allAnswered());
        QCOMPARE(form.model(QStringLiteral("SIGNATURE")).value(), QDir::toNativeSeparators(chosen));
    }
};

// Supplies main with a QApplication, which the widgets need, and runs the test class. The include
// after it brings in the generated meta-object code, which is needed here because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_MAIN(TestParamViews)
#include "tst_paramforms_views.moc"
