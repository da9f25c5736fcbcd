/*
 * Drives the transformer properties pane in its two modes: as a dialog, built with true, which
 * edits package and name, and as a page of the test window, which edits aliases, categories and
 * comments. For the page a new window is made before a test, show() loads a definition through it,
 * and the small lookup helpers reach the widgets to edit. endOperation() then turns what changed
 * into one step on the window's undo stack and answers 0, or answers 1 when there is nothing to
 * commit. Undo and redo put values back into the pane without counting as edits. The rule for
 * package names is a plain function object and is tested without a pane.
 */
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QTranslator>
#include <QtTest>

#include "panefixture.h"
#include "porttestwindow.h"
#include "qruvapplicationoperationstack.h"
#include "qruvlineedit.h"
#include "qruvmodalresponder.h"
#include "qruvparameterchoice.h"
#include "qruvparameterguilinetable.h"
#include "qruvparametertext.h"
#include "qruvwidgetutil.h"
#include "ruvstringlist.h"
#include "ruxportmgrwidget.h"
#include "ruxtransformerproperties.h"
#include "uiparammodelform.h"

namespace xd = ui::xform::def;
namespace pd = ui::param::def;

namespace {

// The expected texts of the package-name rule. The first is due when the text does not have
// exactly one point, the second for a character that is not allowed. The third and fourth are
// given once per offending part: an empty part, and a part that is a single hyphen or underscore.
const QString kMessage1
    = QStringLiteral("Package should contain a publisher-uid and package-uid separated by a .");
const QString kMessage2 = QStringLiteral("Package name should only contain underscores, hyphens, "
                                         "ascii characters (A-Za-z) or numbers to "
                                         "comply with python naming conventions for modules.");
const QString kMessage3
    = QStringLiteral("Package names must have at least one character before and after a .");
const QString kMessage4 = QStringLiteral(
    "Package names must have at least one non special character before and after a .");

// In the order of the pane's list. editsAreOneStep() takes the index of a name here as its row in
// the list widget, so the two orders have to agree.
const QList<QString> kEnglishCategories { "3D", "Attributes", "Calculated Values",
    "Cartography and Reports", "Coordinates", "Data Quality", "Filters and Joins",
    "Format Specific", "Geometries", "Integrations", "Point Clouds", "Rasters", "Spatial Analysis",
    "Strings", "Web", "Workflows" };

// Shows every text of the pane's context with a prefix, as another language would.
class PrefixTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        // A null string lets Qt go on to the next translator and finally to the source text, so
        // texts of other contexts stay as they are.
        if (qstrcmp(context, "RuxTransformerProperties") != 0)
            return QString();
        return QStringLiteral("xx ") + QString::fromUtf8(sourceText);
    }
    // No file is loaded, so the base class would call this translator empty and
    // installTranslator() would answer false, which the test that installs it treats as a failure.
    bool isEmpty() const override { return false; }
};

// Null when the pane has no parameter of that name; the tests also use such a missing parameter as
// the proof that a mode does not show it.
QRUVLineEdit* lineEditOf(const RuxTransformerProperties& pane, const QString& key)
{
    QRUVParameter* field = pane.parameterNamed(key);
    return field ? field->lineEdit() : nullptr;
}

// The cast gives null for a missing parameter as well as for one of another type. The callers use
// the table directly, so they rely on the pane being a page.
QRUVParameterGuiLineTable* aliasTable(const RuxTransformerProperties& pane)
{
    return qobject_cast<QRUVParameterGuiLineTable*>(pane.parameterNamed(kTransformerAliases));
}

QListWidget* categoryList(const RuxTransformerProperties& pane)
{
    auto* field = qobject_cast<QRUVParameterListBox*>(pane.parameterNamed(kTransformerCategories));
    return field ? field->listWidget() : nullptr;
}

// Null in the dialog, and dialogLeavesTheComments() reads exactly that as the sign that there is
// no comments field.
QPlainTextEdit* commentEdit(const RuxTransformerProperties& pane)
{
    auto* field
        = qobject_cast<QRUVParameterMultiLineText*>(pane.parameterNamed(kTransformerComments));
    return field ? field->textEdit() : nullptr;
}

// The name is fixed, since the page neither shows nor writes it; paneLeavesTheName() uses it as
// the name that must not get through.
xd::TransformerInfo info(
    const QList<QString>& aliases, const QList<QString>& categories, const QList<QString>& comments)
{
    xd::TransformerInfo result;
    result.name = QStringLiteral("pub.Greeter");
    result.aliases = aliases;
    result.categories = categories;
    result.comments = comments;
    return result;
}

using panefixture::endOperation;

} // namespace

// The transformer properties pane: its form in both modes, the name and list conversions,
// the package-name rule, and, as the configuration dock's page of the test window, its edits
// as undo steps.
class TestTransformerPropertiesPane : public QObject
{
    Q_OBJECT

private:
    // No answer is queued in it anywhere here, as none of these tests expects a question.
    ModalResponder m_noDialogs;
    PortTestWindow* m_window = nullptr;
    // Borrowed from the port manager of m_window and fetched anew by init(), so it may be used
    // just between init() and cleanup().
    RuxTransformerProperties* m_pane = nullptr;

    // Goes through the window instead of calling setInfo() on the pane, because the tests also
    // read back the window's assembled definition and its undo stack.
    void show(const xd::TransformerInfo& shown)
    {
        m_window->showVersion(panefixture::withVersion({}, shown), 1);
    }

private slots:
    // Runs before every test and every data row, so the undo stack starts empty and the tests can
    // compare undoCount() with absolute numbers.
    void init()
    {
        m_window = new PortTestWindow;
        m_pane = m_window->portManager()->propertiesPane();
    }

    // QTest calls this after a failed test too, so a window with a half-made edit does not live on
    // into the next one.
    void cleanup()
    {
        delete m_window;
        m_window = nullptr;
    }

    void dialogNames_data()
    {
        QTest::addColumn<QString>("typedPackage");
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QVariant>("shownName"); // invalid: setInfo is not called
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("updatedName");

        QTest::newRow("typed") << "pub"
                               << "Greeter" << QVariant() << "pub"
                               << "Greeter"
                               << "pub.Greeter";
        // Without a package the joined name has no leading point.
        QTest::newRow("typed, no package") << ""
                                           << "Greeter" << QVariant() << ""
                                           << "Greeter"
                                           << "Greeter";
        // The package may itself hold points, so the split is at the last one: a.b.c gives a.b and
        // c, and joining them gives a.b.c again.
        QTest::newRow("split at the last point") << ""
                                                 << "" << QVariant(QStringLiteral("a.b.c")) << "a.b"
                                                 << "c"
                                                 << "a.b.c";
        QTest::newRow("ends in the point") << ""
                                           << "" << QVariant(QStringLiteral("pkg.")) << "pkg"
                                           << ""
                                           << "pkg.";
        // A name without a point says nothing about the package, so the text typed there before
        // stays, and the joined name becomes keep.Greeter.
        QTest::newRow("no point keeps the package")
            << "keep"
            << "" << QVariant(QStringLiteral("Greeter")) << "keep"
            << "Greeter"
            << "keep.Greeter";
    }

    void dialogNames()
    {
        QFETCH(QString, typedPackage);
        QFETCH(QString, typedName);
        QFETCH(QVariant, shownName);
        QFETCH(QString, package);
        QFETCH(QString, name);
        QFETCH(QString, updatedName);

        RuxTransformerProperties dialog(true);
        QRUVLineEdit* packageEdit = lineEditOf(dialog, kTransformerPackName);
        QRUVLineEdit* nameEdit = lineEditOf(dialog, kTransformerName);
        QVERIFY(packageEdit && nameEdit);
        // These are hints shown in empty fields. The row without a package checks that a hint is
        // not taken for a value: text() is empty there.
        QCOMPARE(packageEdit->defaultText(), QStringLiteral("<publisher-uid>.<package-uid>"));
        QCOMPARE(nameEdit->defaultText(), QStringLiteral("DemoGreeter"));

        QTest::keyClicks(packageEdit, typedPackage);
        QTest::keyClicks(nameEdit, typedName);
        if (shownName.isValid()) {
            xd::TransformerInfo shown;
            shown.name = shownName.toString();
            dialog.setInfo(shown);
        }
        QCOMPARE(packageEdit->text(), package);
        QCOMPARE(nameEdit->text(), name);
        xd::TransformerInfo updated;
        // A start value that no row expects, so an updateInfo() that leaves the name alone fails
        // the comparison.
        updated.name = QStringLiteral("before");
        dialog.updateInfo(updated);
        QCOMPARE(updated.name, updatedName);
    }

    // The dialog has no comments and keeps no pending edit.
    void dialogLeavesTheComments()
    {
        RuxTransformerProperties dialog(true);
        QVERIFY(!commentEdit(dialog));
        QVERIFY(!dialog.pendingOperation());
        QCOMPARE(endOperation(dialog), 1);
        dialog.setInfo(info({}, {}, { QStringLiteral("not shown") }));
        QCOMPARE(dialog.getComments(), QList<QString> {});
        // updateInfo() may write just what the dialog shows. Copying its empty comment list would
        // wipe the comments of the transformer passed in.
        xd::TransformerInfo updated = info({}, {}, { QStringLiteral("as passed") });
        dialog.updateInfo(updated);
        QCOMPARE(updated.comments, QList<QString> { "as passed" });
    }

    // As a page the pane shows no name and never writes one.
    void paneLeavesTheName()
    {
        QVERIFY(!m_pane->parameterNamed(kTransformerName));
        QVERIFY(!m_pane->parameterNamed(kTransformerPackName));
        QVERIFY(m_pane->parameterNamed(kPackageNameGrp));
        // The pane is given pub.Greeter and the structure to update has another name; the second
        // one has to survive.
        m_pane->setInfo(info({}, {}, {}));
        xd::TransformerInfo updated;
        updated.name = QStringLiteral("velmora.samples.Greeter");
        m_pane->updateInfo(updated);
        QCOMPARE(updated.name, QStringLiteral("velmora.samples.Greeter"));
    }

    void packageNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("messages");

        QTest::newRow("publisher and package") << "pub.pkg" << true << "";
        QTest::newRow("no point") << "pubpkg" << false << kMessage1;
        QTest::newRow("two points") << "a.b.c" << false << kMessage1;
        // An empty text has no point and consists of one empty part, hence one message of each
        // kind.
        QTest::newRow("empty") << "" << false << kMessage1 + kMessage3;
        // One point is the right number, so the first message is not due, but the parts on both
        // sides of it are empty.
        QTest::newRow("lone point") << "." << false << kMessage3 + kMessage3;
        // Two points make three parts, of which the middle one is empty.
        QTest::newRow("empty part") << "a..b" << false << kMessage1 + kMessage3;
        QTest::newRow("blank") << "pub.my pkg" << false << kMessage2;
        QTest::newRow("punctuation") << "pub.pkg!" << false << kMessage2;
        // In a regular expression a closing $ also matches before a last line break, so a pattern
        // ending that way would accept this text.
        QTest::newRow("last line break") << "pub.pkg\n" << false << kMessage2;
        QTest::newRow("lone hyphen") << "-.pkg" << false << kMessage4;
        QTest::newRow("lone underscores") << "_._" << false << kMessage4 + kMessage4;
        // Two hyphens pass: the fourth message is about parts of one character.
        QTest::newRow("two hyphens") << "--.pkg" << true << "";
    }

    // The reasons are appended to what the message held, without separator.
    void packageNames()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, messages);
        const PackageNameValidateFunc rule;
        // The message is passed in and out. Starting it with a text shows whether the rule appends
        // or overwrites.
        QString message = QStringLiteral("before:");
        QCOMPARE(rule(text, message), valid);
        QCOMPARE(message, QStringLiteral("before:") + messages);
    }

    void commentLines_data()
    {
        QTest::addColumn<QList<QString>>("comments");
        QTest::addColumn<QList<QString>>("shown");
        QTest::newRow("with an empty line")
            << QList<QString> { "a", "", "b" } << QList<QString> { "a", "", "b" };
        QTest::newRow("none") << QList<QString> {} << QList<QString> {};
        QTest::newRow("one empty line") << QList<QString> { QString() } << QList<QString> { QString() };
        // The backslash and the n are two characters of the text here. If encoding did not protect
        // the backslash, decoding would turn the pair into a line break.
        QTest::newRow("backslashes")
            << QList<QString> { "C:\\new", "\\n" } << QList<QString> { "C:\\new", "\\n" };
    }

    // The lines are one encoded text in the field and come back as they were, also no lines
    // and one empty line, which the field shows alike. Loading is no edit either way.
    void commentLines()
    {
        QFETCH(QList<QString>, comments);
        QFETCH(QList<QString>, shown);
        show(info({}, {}, comments));
        const QString value = m_pane->form().parameterByName(kTransformerComments)->value();
        // The stored value has to stay on one line; the line breaks between the comments exist in
        // encoded form alone.
        QVERIFY(!value.contains(QLatin1Char('\n')));
        QCOMPARE(ui::core::ruvParsableTextDecode(value), shown.join(QLatin1Char('\n')));
        QCOMPARE(m_pane->getComments(), shown);
        xd::TransformerInfo updated;
        m_pane->updateInfo(updated);
        QCOMPARE(updated.comments, shown);
        QCOMPARE(endOperation(*m_pane), 1);
    }

    // An emptied field holds no lines; Undo gives the lines back as they were.
    void emptiedCommentsAreNoLines()
    {
        // The last line is empty on purpose: an undo that rebuilt the list from trimmed text would
        // bring back one line instead of two.
        show(info({}, {}, { QStringLiteral("a"), QString() }));
        m_pane->form().parameterByName(kTransformerComments)->setValue(QString());
        QCOMPARE(m_pane->getComments(), QList<QString> {});
        QCOMPARE(endOperation(*m_pane), 0);
        m_window->operationStack()->undo();
        QCOMPARE(m_pane->getComments(), (QList<QString> { QStringLiteral("a"), QString() }));
        QCOMPARE(endOperation(*m_pane), 1);
    }

    void listsKeepTheirItems()
    {
        // An empty alias and one with quotation marks are the items most easily lost or split when
        // a list is packed into a single field value.
        const QList<QString> aliases { "Hello Transformer", "", "say \"hi\"" };
        // The second category is not among the sixteen offered. It has to be kept, or merely
        // showing a transformer and saving it would drop the entry.
        const QList<QString> categories { "Calculated Values", "Unknown Category" };
        show(info(aliases, categories, {}));
        QCOMPARE(m_pane->getAliases(), aliases);
        QCOMPARE(m_pane->getCategories(), categories);
        QCOMPARE(endOperation(*m_pane), 1);
    }

    void endOperationAnswers()
    {
        QCOMPARE(endOperation(*m_pane), 1);
        show(info({ QStringLiteral("a") }, { QStringLiteral("Web") }, { QStringLiteral("c") }));
        QCOMPARE(endOperation(*m_pane), 1);
        // With one alias loaded, row 1 is the blank row below it, so writing there adds an alias.
        aliasTable(*m_pane)->setCellData(1, 0, QStringLiteral("b"));
        QCOMPARE(endOperation(*m_pane), 0);
        QCOMPARE(m_window->operationStack()->undoCount(), 1);
        // The committed state is the new base for comparison: ending again finds no difference and
        // pushes no second step.
        QCOMPARE(endOperation(*m_pane), 1);
        QCOMPARE(m_window->operationStack()->undoCount(), 1);
        QCOMPARE(m_pane->getWarningMessage(), QString());
    }

    void reorderedAliasesAreAnEdit()
    {
        show(info({ QStringLiteral("a"), QStringLiteral("b") }, {}, {}));
        QRUVParameterGuiLineTable* table = aliasTable(*m_pane);
        // Both rows hold b until the next line is done. The aliases are the same set as before, so
        // the edit is found only if the comparison heeds the order.
        table->setCellData(0, 0, QStringLiteral("b"));
        table->setCellData(1, 0, QStringLiteral("a"));
        QCOMPARE(endOperation(*m_pane), 0);
        m_window->operationStack()->undo();
        QCOMPARE(m_pane->getAliases(), (QList<QString> { "a", "b" }));
    }

    // The values are English, the shown texts translated.
    void sixteenCategoriesInEveryLanguage()
    {
        // Needed just while the definition and the pane are built. Both keep the texts they took
        // then, so it is removed before the checks.
        PrefixTranslator translator;
        QVERIFY(QCoreApplication::installTranslator(&translator));
        const pd::Form definition = RuxTransformerProperties::formDefinition(false);
        RuxTransformerProperties pane(false);
        QCoreApplication::removeTranslator(&translator);

        // Reached by position: the second parameter of the page's form and the second child of
        // that group. The name is compared right after, so a changed layout fails there and not in
        // the choices.
        const auto& group = std::get<pd::GroupSettings>(definition.parameters.at(1).settings);
        const pd::Parameter& categories = group.children.at(1);
        QCOMPARE(categories.name, kTransformerCategories);
        QVERIFY(categories.choice.has_value() && categories.choice->choices.has_value());
        const std::vector<pd::ChoiceElement>& choices = *categories.choice->choices;
        QCOMPARE(static_cast<int>(choices.size()), 16);
        QListWidget* list = categoryList(pane);
        QVERIFY(list);
        for (int i = 0; i < 16; ++i) {
            const pd::ChoiceElement& choice = choices.at(static_cast<std::size_t>(i));
            // The value is what gets stored and must not depend on the language; the prefix may
            // appear in the display text alone.
            QCOMPARE(choice.value, QVariant(kEnglishCategories.at(i)));
            QCOMPARE(*choice.displayText, QStringLiteral("xx ") + kEnglishCategories.at(i));
            QVERIFY(!choice.textB.has_value());
            QCOMPARE(list->item(i)->text(), QStringLiteral("xx ") + kEnglishCategories.at(i));
        }
    }

    void openAliasEditIsCommitted_data()
    {
        QTest::addColumn<bool>("byUpdateInfo");
        QTest::newRow("read by updateInfo") << true;
        QTest::newRow("read by endOperation") << false;
    }

    // A cell edit still open when the definition is read (a toolbar Save takes no focus) is
    // part of what is read and of the undo step.
    void openAliasEditIsCommitted()
    {
        QFETCH(bool, byUpdateInfo);
        // The cell editor is found through the keyboard focus, which needs a window that is really
        // on the screen.
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        show(info({ QStringLiteral("a") }, {}, {}));
        QTableView* view = aliasTable(*m_pane)->tableView();
        const QModelIndex blank = view->model()->index(1, 0);
        view->setFocus();
        view->setCurrentIndex(blank); // opens the cell's editor
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        // Makes sure that the focused line edit is the cell's editor and not another field of the
        // window.
        QVERIFY(isChildWidget(view, editor));
        QTest::keyClicks(editor, QStringLiteral("typed"));

        if (byUpdateInfo) {
            QCOMPARE(
                m_window->currentTransformer().info.aliases, (QList<QString> { "a", "typed" }));
            // Reading the definition closes the editor but commits nothing, so the edit is still
            // there to be ended.
            QCOMPARE(endOperation(*m_pane), 0);
        } else {
            QCOMPARE(endOperation(*m_pane), 0);
            QCOMPARE(
                m_window->currentTransformer().info.aliases, (QList<QString> { "a", "typed" }));
        }
        m_window->operationStack()->undo();
        QCOMPARE(m_pane->getAliases(), QList<QString> { "a" });
    }

    // Edits of all three fields before focus leaves are one step; undo brings all three back
    // and shows the page, and neither undo nor redo counts as a new edit.
    void editsAreOneStep()
    {
        show(info({ QStringLiteral("a") }, { QStringLiteral("Web") }, { QStringLiteral("c") }));
        aliasTable(*m_pane)->setCellData(1, 0, QStringLiteral("b"));
        // Strings is the fifteenth name, so this checks the item at index 14.
        categoryList(*m_pane)
            ->item(kEnglishCategories.indexOf(QStringLiteral("Strings")))
            ->setCheckState(Qt::Checked);
        commentEdit(*m_pane)->setPlainText(QStringLiteral("c\nd"));

        QCOMPARE(endOperation(*m_pane), 0);
        QCOMPARE(endOperation(*m_pane), 1);
        QCOMPARE(m_window->operationStack()->undoCount(), 1);

        // The builder's page, as a press into its preview shows it: no port row selected.
        m_window->portManager()->deselectAll();
        // Any page but the pane's own, which is index 0, so that the undo has to switch back.
        m_window->configurationStack()->setCurrentIndex(2);
        // Emptied so that an entry found below can come from the undo alone.
        m_window->raiseLog.clear();
        m_window->operationStack()->undo();
        QCOMPARE(m_pane->getAliases(), QList<QString> { "a" });
        QCOMPARE(m_pane->getCategories(), QList<QString> { "Web" });
        QCOMPARE(m_pane->getComments(), QList<QString> { "c" });
        QVERIFY(m_window->raiseLog.contains(QStringLiteral("focusXformer")));
        QCOMPARE(m_window->getActiveConfigurationPane(), 0);
        QCOMPARE(endOperation(*m_pane), 1);

        m_window->operationStack()->redo();
        QCOMPARE(m_pane->getAliases(), (QList<QString> { "a", "b" }));
        // Strings stands before Web in the list, yet comes after it here: the loaded categories
        // keep their place and a newly checked one is appended.
        QCOMPARE(m_pane->getCategories(), (QList<QString> { "Web", "Strings" }));
        QCOMPARE(m_pane->getComments(), (QList<QString> { "c", "d" }));
        QCOMPARE(endOperation(*m_pane), 1);
    }
};

QTEST_MAIN(TestTransformerPropertiesPane)
#include "tst_transformerpropertiespane.moc"
