// File > New: the New Transformer dialog and the template the new transformer is built from.

#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "constants.h"
#include "documenttestsupport.h"
#include "editortestsupport.h"
#include "qruvcombobox.h"
#include "qruvguibuildercontroller.h"
#include "qruvlineedit.h"
#include "qruvparameter.h"
#include "qruvparameterchoice.h"
#include "qruvquerydialog.h"
#include "ruxeditorversionselector.h"
#include "ruxportmgrwidget.h"
#include "ruxtransformerproperties.h"
#include "ruxtransformertemplate.h"
#include "standardgroups.h"
#include "uiparammodelvalidator.h"
#include "xformtemplates.h"

using namespace documenttest;
using namespace editortest;
using Kind = ModalCall::Kind;
namespace pd = ui::param::def;

namespace {

const QString kNameKey = kTransformerName;

QAction* newAction(const RuxEditorWindow& window)
{
    return window.findChild<QAction*>(QStringLiteral("FileNew"));
}


// The text is typed key by key, so the field goes through the same editing and validation as under
// a user's hands. Selecting everything first makes the typing replace the old content. An empty
// text sends no keys, so the field then keeps what it held, and a key without a field is passed
// over.
void typeInto(QRUVQueryView& view, const QString& key, const QString& text)
{
    if (QRUVParameter* field = view.parameterNamed(key)) {
        field->lineEdit()->setFocus();
        field->lineEdit()->selectAll();
        QTest::keyClicks(field->lineEdit(), text);
    }
}

// Ticks the category shown as `category` (none when empty).
void tickCategory(QRUVQueryView& view, const QString& category)
{
    // The cast gives null when the field is missing or is not a list box; in both cases nothing is
    // ticked.
    auto* field = qobject_cast<QRUVParameterListBox*>(view.parameterNamed(kTransformerCategories));
    if (!field || category.isEmpty())
        return;
    // Only an item whose whole text matches counts. A category that is not in the list leaves
    // everything unticked, and OK then stays off as it does for an empty category.
    const QList<QListWidgetItem*> items = field->listWidget()->findItems(category, Qt::MatchExactly);
    if (!items.isEmpty())
        items.first()->setCheckState(Qt::Checked);
}

// Answers the New Transformer dialog as a user does: types the package and the name, ticks a
// category (at least one is required) and clicks OK, which does nothing while OK is off; then
// it cancels.
std::function<int(QDialog&)> fillNewDialog(const QString& package, const QString& name,
                                           bool* okEnabled = nullptr,
                                           const QString& category = QStringLiteral("Strings"))
{
    // The lambda runs later, when the dialog opens, so it holds its own copies of the strings. Of
    // okEnabled it copies only the pointer: the caller's bool has to live until the dialog has
    // closed.
    return [=](QDialog& dialog) {
        // The cast is unchecked, so this answer may be queued only where the next dialog is a
        // QRUVQueryDialog.
        auto& query = static_cast<QRUVQueryDialog&>(dialog);
        typeInto(*query.view(), kTransformerPackName, package);
        typeInto(*query.view(), kNameKey, name);
        tickCategory(*query.view(), category);
        // This is read before the click, while the dialog is still open with the typed values in
        // it.
        if (okEnabled)
            *okEnabled = query.okButton()->isEnabled();
        QTest::mouseClick(query.okButton(), Qt::LeftButton);
        // An accepted dialog has hidden itself by now. One that is still visible refused the
        // click, and it has to be closed here or its modal run would not end.
        if (query.isVisible())
            query.reject();
        return query.result();
    };
}

} // namespace

class TestEditorNewTransformer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void executionInstructionsAreTheTemplates();
    void moduleName_data();
    void moduleName();
    void onlyTheSymbolLineDependsOnTheName();
    void templateVersion();

    void stateAfterNew();
    void newFromTheStartPageAsksNothing();
    void stopPoints_data();
    void stopPoints();
    void dialogFillsTheInformation();
    void okFollowsTheFields_data();
    void okFollowsTheFields();

private:
    // Holds the copies of the example files that the tests open, so the originals are not touched.
    QTemporaryDir m_dir;
};

void TestEditorNewTransformer::initTestCase()
{
    useOwnSettingsFolder();
    QVERIFY(m_dir.isValid());
}

void TestEditorNewTransformer::init()
{
    clearSettings();
}

void TestEditorNewTransformer::executionInstructionsAreTheTemplates()
{
    QList<QString> expected = QString::fromUtf8(readFile(QStringLiteral(VELMORA_EDITOR_TESTDATA_DIR
                                                                        "/new-transformer-template.txt")))
                                  .split(QLatin1Char('\n'));
    // Splitting a text that ends in a line break leaves an empty last entry: "a\nb\n" gives "a",
    // "b" and "". Without this the list would have one entry more than the template.
    expected.removeLast();  // the file's last line break
    QCOMPARE(expected.size(), 30);
    QCOMPARE(ruxeditor::newTransformerVersion(QStringLiteral("pub.pkg.My-Greeter")).executionTemplate,
             expected);
}

// The module name is the part after the last point, in lower case, with the hyphen dropped:
// "pub.pkg.My-Greeter" gives "mygreeter". Digits, underscores and non-ASCII letters stay. Nothing
// after the last point gives an empty name and no error.
void TestEditorNewTransformer::moduleName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("module");
    QTest::newRow("package and name") << "pub.pkg.My-Greeter" << "mygreeter";
    QTest::newRow("no package") << "Greeter" << "greeter";
    QTest::newRow("ends in a point") << "pub.pkg." << "";
    QTest::newRow("digits and underscores stay") << "pub.pkg.Greeter_2-x" << "greeter_2x";
    QTest::newRow("non-ASCII capital") << QString::fromUtf8("pub.pkg.Ärger") << QString::fromUtf8("ärger");
    QTest::newRow("empty") << "" << "";
}

void TestEditorNewTransformer::moduleName()
{
    QFETCH(QString, name);
    QFETCH(QString, module);
    QCOMPARE(ruxeditor::transformerModuleName(name), module);
    // Index 13, the fourteenth line, is where the module name goes in. For an empty name the line
    // still stands, as "    SYMBOL_NAME ruv_.transformer.TransformerImpl".
    QCOMPARE(ruxeditor::newTransformerVersion(name).executionTemplate.at(13),
             QStringLiteral("    SYMBOL_NAME ruv_") + module
                 + QStringLiteral(".transformer.TransformerImpl"));
}

void TestEditorNewTransformer::onlyTheSymbolLineDependsOnTheName()
{
    ui::xform::def::TransformerVersion first = ruxeditor::newTransformerVersion(QStringLiteral("a.b.One"));
    ui::xform::def::TransformerVersion second = ruxeditor::newTransformerVersion(QStringLiteral("Two"));
    QVERIFY(first.executionTemplate.at(13) != second.executionTemplate.at(13));
    // With the one line that differs taken out of both, comparing the whole versions proves that
    // the name reaches no other field. A line added to the template above this one would shift the
    // index here and in the other tests that use 13.
    first.executionTemplate.removeAt(13);
    second.executionTemplate.removeAt(13);
    QCOMPARE(first, second);
}

void TestEditorNewTransformer::templateVersion()
{
    const ui::xform::def::TransformerVersion version =
        ruxeditor::newTransformerVersion(QStringLiteral("a.b.C"));
    QCOMPARE(version.version, 1);
    // The heading is 32 equals signs, " Version 1 " with a blank on each side, and 40 equals
    // signs, 83 characters in all.
    QCOMPARE(version.comments,
             QList<QString>{QString(32, QLatin1Char('=')) + " Version 1 " + QString(40, QLatin1Char('='))});
    QCOMPARE(version.changeLog, QList<QString>{"Initial version of transformer"});
    // These fields must be absent, which is not the same as present and empty. stateAfterNew()
    // depends on the difference for the upgrade warning.
    QVERIFY(!version.form.title.has_value());
    QVERIFY(!version.upgradeWarning.has_value());
    QVERIFY(!version.featureHolding.has_value());
    QVERIFY(!version.upgradeProperties.has_value());
    QVERIFY(!version.deprecated.has_value());
    QVERIFY(!version.auxText.has_value());
    QVERIFY(!version.auxIndex.has_value());

    // The form: the transformer's name, group processing, one starter parameter, the output
    // attribute's name.
    const std::vector<pd::Parameter>& parameters = version.form.parameters;
    // The size is checked first because a failed QCOMPARE leaves the test, which keeps the at()
    // calls below within range. The cast gives both sides the same type, as QCOMPARE needs.
    QCOMPARE(parameters.size(), size_t(4));
    pd::GroupSettings nameGroup;
    nameGroup.children.push_back(ui::xform::def::transformerNameParameterDef());
    QCOMPARE(parameters.at(0), pd::Parameter(QStringLiteral("TRANSFORMER_GROUP"), QString(),
                                             pd::Parameter::LiteralType{0}, nameGroup));
    QCOMPARE(parameters.at(1), pd::createGroupProcessingGroup());
    pd::Parameter firstName(QStringLiteral("___XF_FIRST_NAME"), QStringLiteral("First Name"),
                            pd::Parameter::LiteralType{0}, pd::TextSettings{},
                            QVariant(QStringLiteral("World")));
    // This has to be set before the parameter goes into the group: push_back() stores a copy, and
    // later changes to firstName would not reach it.
    firstName.supportedValueTypes = pd::Parameter::SupportedValueTypes::fromInt(3);
    pd::GroupSettings parametersGroup;
    parametersGroup.children.push_back(firstName);
    QCOMPARE(parameters.at(2), pd::Parameter(QStringLiteral("PARAMETERS_GROUP"), QStringLiteral("Parameters"),
                                             pd::Parameter::LiteralType{0}, parametersGroup));
    QCOMPARE(parameters.at(3), pd::createOutputAttributeNameGroup());
    // The first name listed is that of the parameter inside the first group, not
    // "TRANSFORMER_GROUP", the name of the group itself.
    QCOMPARE(version.form.parameterNames().value(0), QStringLiteral("XFORMER_NAME"));

    // The ports: one input without a name, "Output" and "<REJECTED>".
    QCOMPARE(version.inputPorts, std::vector<ui::xform::def::InputPort>(1));
    QCOMPARE(version.outputPorts.size(), size_t(2));
    const ui::xform::def::OutputPort& output = version.outputPorts.at(0);
    QCOMPARE(output.name, QStringLiteral("Output"));
    QVERIFY(!output.displayName.has_value() && !output.description.has_value()
            && !output.conditionalFlag.has_value());
    QVERIFY(output.preservesAttributes.empty());
    QCOMPARE(output.attributes.size(), size_t(1));
    ui::xform::def::OutputPort::Attribute attributeName;
    // The attribute's name is held as this reference text and not as a finished name, so the
    // expected value has to contain the "$(...)" form unchanged.
    attributeName.name = pd::constantValue(QStringLiteral("$(OUTPUT_ATTRIBUTE_NAME)"));
    QCOMPARE(output.attributes.at(0), attributeName);
    const ui::xform::def::OutputPort& rejected = version.outputPorts.at(1);
    QCOMPARE(rejected.name, QStringLiteral("<REJECTED>"));
    QVERIFY(rejected.preservesAttributes.empty());
    // The expected attributes come from the same kind of shared definition as the groups above, so
    // this checks that the port uses them and not what they contain.
    QCOMPARE(rejected.attributes, ui::xform::def::createRejectedAttributesAdded());
}

void TestEditorNewTransformer::stateAfterNew()
{
    RuxEditorWindow window;
    QVERIFY(showOnMainPage(window));
    window.activateWindow();
    // A widget gets the keyboard focus only in an active window, so the focus check further down
    // would fail without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QVERIFY(openQuietly(window, copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path())));
    // Starting from an opened and changed file gives New something to clear. A leftover path, undo
    // step or version would show up in the checks below.
    makeAChange(window);

    ui::xform::def::TransformerInfo info = infoNamed(QStringLiteral("pub.pkg.My-Greeter"));
    info.categories = {QStringLiteral("Strings")};
    info.aliases = {QStringLiteral("Hello")};
    // The call goes past the action, its questions and its dialog, and replaces the changed
    // document at once.
    window.createNewTransformer(info);
    QVERIFY(!window.isStartpageActive());
    QCOMPARE(window.filePath(), QString());
    QCOMPARE(window.transformer().info, info);
    QCOMPARE(window.transformer().versions.size(), 1);
    QCOMPARE(window.transformer().versions.at(0), ruxeditor::newTransformerVersion(info.name));
    QCOMPARE(window.currentVersion(), 1);
    QCOMPARE(window.versionSelector()->comboBox()->count(), 1);
    QCOMPARE(window.versionSelector()->comboBox()->itemText(0), QStringLiteral("1 (Latest version)"));
    // The panes are compared with the stored definition, so the test notices when the window takes
    // in the new transformer but still shows the old one.
    QCOMPARE(window.builderController()->formDefinition(), window.transformer().versions.at(0).form);
    QCOMPARE(window.portManager()->outputPorts(), window.transformer().versions.at(0).outputPorts);
    QVERIFY(window.portManager()->selectedPorts(false).isEmpty());
    // The focus may arrive only after further events, so the check is repeated for a while. Focus
    // on a child of the port manager counts too.
    QTRY_VERIFY(window.portManager()->hasFocus()
                || window.portManager()->isAncestorOf(QApplication::focusWidget()));
    // The change made before New must not be undoable in the new document, although the document
    // itself counts as unsaved.
    QCOMPARE(window.operationStack()->undoCount(), 0);
    QVERIFY(!window.saveAction()->getSaveStatus());
    QVERIFY(window.saveAction()->isEnabled());
    QVERIFY(window.isUnsaved());
    QCOMPARE(window.windowTitle(), QStringLiteral("RUV Velmora - pub.pkg.My-Greeter"));
    // The panes give back what the new definition holds, but that they always store a
    // warning.
    ui::xform::def::Transformer shown = window.transformer();
    // The template leaves the warning unset, while the panes give back an empty one. Only this
    // copy is adjusted, so every other field still has to match exactly.
    shown.versions[0].upgradeWarning = QString();
    QCOMPARE(window.currentTransformer(), shown);

    // Save goes the Save As road.
    ModalResponder responder;
    // The new document has no path, so Save has to ask for one. The empty answer cancels it and
    // nothing is written.
    responder.chooseFileToSave(QString());
    window.findChild<QAction*>(QStringLiteral("FileSave"))->trigger();
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().at(0).kind, Kind::SaveFile);
    QCOMPARE(responder.calls().at(0).directory, QString());
}

void TestEditorNewTransformer::newFromTheStartPageAsksNothing()
{
    RuxEditorWindow window;
    bool showsTheProperties = false;
    ModalResponder responder;
    // The lambda holds references to local variables. That works because trigger() returns only
    // after the modal dialog has finished, while they still exist.
    responder.runDialog([&](QDialog& dialog) {
        // The view is looked at before fillNewDialog() runs, since that closes the dialog. It must
        // be the properties widget and a direct child of the dialog.
        const auto& query = static_cast<QRUVQueryDialog&>(dialog);
        showsTheProperties = qobject_cast<RuxTransformerProperties*>(query.view())
                             && query.view()->parentWidget() == &dialog;
        return fillNewDialog(QStringLiteral("pub.pkg"), QStringLiteral("Greeter"))(dialog);
    });
    newAction(window)->trigger();
    QVERIFY(responder.allAnswered());
    QVERIFY(showsTheProperties);
    // A single call means that the dialog came up at once, with no question about unsaved changes
    // before it.
    QCOMPARE(responder.calls().size(), 1);
    const ModalCall& call = responder.calls().at(0);
    QCOMPARE(call.kind, Kind::Dialog);
    QCOMPARE(call.title, QStringLiteral("New Transformer"));
    QCOMPARE(call.parent, nullptr);
    QVERIFY(!window.isStartpageActive());
    QCOMPARE(window.currentVersion(), 1);
    QVERIFY(!window.saveAction()->getSaveStatus());
}

// The rows follow the order in which New can be stopped: by the pane's error, then by the question
// about the changes, then in the dialog.
void TestEditorNewTransformer::stopPoints_data()
{
    QTest::addColumn<QString>("stop");
    QTest::newRow("pane errors") << "gate";
    QTest::newRow("question cancelled") << "question";
    QTest::newRow("dialog cancelled") << "dialog";
}

void TestEditorNewTransformer::stopPoints()
{
    QFETCH(QString, stop);
    RuxEditorWindow window;
    QVERIFY(openQuietly(window, copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path())));
    makeAChange(window);
    // The pane is installed in every row, but only the "gate" row gives it a warning. In the
    // others it must let New go on to the question.
    EditingPane* pane = installEditingPane(window);
    // The snapshot is taken after the change and the pane are in place, so a difference at the end
    // can come only from New.
    const DocumentState before = DocumentState::of(window);

    ModalResponder responder;
    QList<Kind> kinds;
    if (stop == QLatin1String("gate")) {
        pane->warning = QStringLiteral("Not right.");
        responder.answerWarning();
        kinds = {Kind::Warning};
    } else if (stop == QLatin1String("question")) {
        responder.answerYesNoCancel(QMessageBox::Cancel);
        kinds = {Kind::YesNoCancelQuestion};
    } else {
        // No agrees to lose the changes, so New goes on to its dialog, which is then cancelled.
        responder.answerYesNoCancel(QMessageBox::No).rejectDialog();
        kinds = {Kind::YesNoCancelQuestion, Kind::Dialog};
    }
    newAction(window)->trigger();
    QVERIFY(responder.allAnswered());
    // The kinds are compared as a list, which checks both how many dialogs came up and their
    // order. In the last row the question has to come before the dialog.
    QList<Kind> seen;
    for (const ModalCall& call : responder.calls())
        seen.append(call.kind);
    QCOMPARE(seen, kinds);
    if (stop == QLatin1String("question")) {
        QCOMPARE(
            responder.calls().at(0).text,
            unsavedQuestionText(QStringLiteral("Your changes will be lost when creating a new transformer."),
                                QStringLiteral("velmora.samples.Greeter")));
    }
    // This holds for the last row too: answering No must not discard anything by itself. The old
    // document has to stay whole, changes included, until the dialog is accepted.
    QVERIFY(DocumentState::of(window) == before);
}

void TestEditorNewTransformer::dialogFillsTheInformation()
{
    RuxEditorWindow window;
    ModalResponder responder;
    // The category is left at its default, "Strings", because OK would stay off without one and no
    // transformer would be made.
    responder.runDialog(fillNewDialog(QStringLiteral("pub.pkg"), QStringLiteral("My-Greeter")));
    newAction(window)->trigger();
    QVERIFY(responder.allAnswered());
    // The two fields are joined with a point, and the full name then feeds the module name:
    // "My-Greeter" ends up as "mygreeter" in the line checked next.
    QCOMPARE(window.transformer().info.name, QStringLiteral("pub.pkg.My-Greeter"));
    QCOMPARE(window.transformer().versions.at(0).executionTemplate.at(13),
             QStringLiteral("    SYMBOL_NAME ruv_mygreeter.transformer.TransformerImpl"));
    QVERIFY(window.transformer().info.comments.isEmpty());
    QCOMPARE(window.windowTitle(), QStringLiteral("RUV Velmora - pub.pkg.My-Greeter"));
}

// The package may be left out, but one that is given needs exactly two parts: "pub.pkg" passes,
// "pubpkg" and "pub.pkg.x" do not. A blank inside a part, or a part that is only "-", is refused
// as well. The name and a category are required.
void TestEditorNewTransformer::okFollowsTheFields_data()
{
    QTest::addColumn<QString>("package");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("category");
    QTest::addColumn<bool>("ok");
    QTest::newRow("package and name") << "pub.pkg" << "Greeter" << "Strings" << true;
    QTest::newRow("no package") << "" << "Greeter" << "Strings" << true;
    QTest::newRow("no name") << "pub.pkg" << "" << "Strings" << false;
    QTest::newRow("no category") << "pub.pkg" << "Greeter" << "" << false;
    QTest::newRow("one part") << "pubpkg" << "Greeter" << "Strings" << false;
    QTest::newRow("three parts") << "pub.pkg.x" << "Greeter" << "Strings" << false;
    QTest::newRow("blank") << "pub.p kg" << "Greeter" << "Strings" << false;
    QTest::newRow("special part") << "pub.-" << "Greeter" << "Strings" << false;
}

void TestEditorNewTransformer::okFollowsTheFields()
{
    QFETCH(QString, package);
    QFETCH(QString, name);
    QFETCH(QString, category);
    QFETCH(bool, ok);
    RuxEditorWindow window;
    bool okEnabled = false;
    QString packageMessage;
    ModalResponder responder;
    responder.runDialog([&](QDialog& dialog) {
        const int result = fillNewDialog(package, name, &okEnabled, category)(dialog);
        const auto& query = static_cast<QRUVQueryDialog&>(dialog);
        // The message is read after the dialog has closed but inside the callback, where the
        // dialog and its fields still exist. It is copied out because they may be gone once
        // trigger() returns.
        packageMessage =
            query.view()->parameterNamed(kTransformerPackName)->lineEdit()->ruvValidator()->message();
        return result;
    });
    newAction(window)->trigger();
    QVERIFY(responder.allAnswered());
    QCOMPARE(okEnabled, ok);
    // An accepted dialog leaves the start page for the new transformer. A refused one was
    // cancelled by fillNewDialog(), so the start page stays.
    QCOMPARE(window.isStartpageActive(), !ok);
    // A row that fails with both a name and a category can fail only because of its package, as
    // "pubpkg" does, and the package field must then show a message. In the "no name" row the
    // package is fine, so its message must be empty although OK is off.
    const bool packageRefused = !ok && !name.isEmpty() && !category.isEmpty();
    QCOMPARE(!packageMessage.isEmpty(), packageRefused);
}

QTEST_MAIN(TestEditorNewTransformer)
#include "tst_editor_newtransformer.moc"
