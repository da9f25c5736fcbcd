// The builder's panes: the preview pane's view and selection by clicks, the configuration
// pane's edits, and the preview dialog answered without blocking.

#include "builderpanes.h"

#include "qruvbuilderformtree.h"
#include "qruvbuilderpreviewpane.h"
#include "qruvmodalresponder.h"
#include "qruvparameter.h"
#include "qruvparameterdefinitioneditor.h"
#include "qruvparametertext.h"
#include "qruvquerydialog.h"
#include "qruvqueryview.h"

#include "ruvsettingsmanager.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QKeySequence>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace buildertest;

namespace {

// The press lands at (4, 4) in the widget's own coordinates, near its top left corner; without a
// point QTest would click the centre. QVERIFY leaves only this helper, so with a null widget the
// failure is recorded and the click skipped, but the calling test runs on.
void clickOn(QWidget* widget, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, modifiers, QPoint(4, 4));
}

// Looks the field up afresh on each call, since an edit can rebuild the preview and a kept pointer
// would then belong to an old view. A null result means the preview has no field of that name,
// which tests also use to check a removal.
QWidget* fieldOf(Host& host, const QString& name)
{
    return previewOf(host)->parameterWidget(name);
}

// What a field of the configuration pane holds in the form: the label, name and default value
// of the first parameter, the shown text of G2's first choice.
QString formValue(const pd::Form& form, const QString& field)
{
    // Taken by position and not by name, so the result can still be read after the parameter
    // itself has been renamed.
    const pd::Parameter& first = form.parameters[0];
    if (field == QLatin1String("label"))
        return first.label;
    if (field == QLatin1String("name"))
        return first.name;
    // A missing default value and an empty one both come out as an empty string here, so this
    // helper can't tell the two apart.
    if (field == QLatin1String("default"))
        return first.defaultValue.has_value() ? first.defaultValue->toString() : QString();
    const pd::Parameter* g2 = qruvbuilder::findParameter(form, QStringLiteral("G2"));
    // Every other field name ends up here. The form must contain G2 with at least one choice. A
    // choice without a shown text gives an empty string.
    return g2->choice->choices->at(0).displayText.value_or(QString());
}

// Types `text` into a field of the configuration pane as a user does, leaving it open.
void typeInto(QRUVParameterDefinitionEditor* editor, const QString& field, const QString& text)
{
    // Stays null for the table cell, whose line edit exists only once editing has begun. The
    // window must be active before the call, or no widget gets the focus.
    QWidget* target = nullptr;
    if (field == QLatin1String("label"))
        target = editor->labelEdit();
    else if (field == QLatin1String("name"))
        target = editor->nameEdit();
    else if (field == QLatin1String("default"))
        target = editor->defaultValueEdit();
    // Selecting everything first makes the typed text replace the old content instead of being
    // added to it.
    if (target) {
        target->setFocus();
        static_cast<QLineEdit*>(target)->selectAll();
    } else {
        // editItem() opens a line edit over the cell and gives it the focus, so the focus widget
        // is the only handle needed to reach it. Column 1 holds the shown text, column 0 the
        // value.
        QTableWidget* table = editor->choicesTable();
        table->setFocus();
        table->setCurrentCell(0, 1);
        table->editItem(table->item(0, 1));
        target = QApplication::focusWidget();
        static_cast<QLineEdit*>(target)->selectAll();
    }
    // No Enter follows and the focus stays put, so the edit is still open on return. That is the
    // state the callers want to test.
    QTest::keyClicks(target, text);
}

} // namespace

// QtTest runs the private slots in the order declared, initTestCase() first. A slot ending in
// _data fills a table, and the slot it is named after runs once per row. Each test builds its own
// Host, so no form, selection or undo stack carries over from one to the next.
class TestBuilderPanes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void previewShowsTheFormAndFollowsEdits();
    void clicksSelectAndModifiersExtend();
    void configurationPaneEditsAreUndoSteps();
    void refusedNamesKeepTheOldName_data();
    void refusedNamesKeepTheOldName();
    void choicesAreEditedInTheirTable();
    void kindChangesAreUndoable();
    void choiceDefaultValueOffersTheChoices();
    void everyKindOfTheAddMenuHasItsEditor();
    void previewDialogIsAnsweredWithoutBlocking();
    void previewDefaultsBecomeUndoableDefaultValues();
    void defaultValueFromThePaneFollowsUndo();
    void holderUndoRestoresNoDefaultExactly_data();
    void holderUndoRestoresNoDefaultExactly();
    void previewSelectsFromTheKeyboard_data();
    void previewSelectsFromTheKeyboard();
    void selectedParameterScrollsIntoView_data();
    void selectedParameterScrollsIntoView();
    void typedEditsAreNotLost_data();
    void typedEditsAreNotLost();
};

void TestBuilderPanes::initTestCase()
{
    // The preview dialog keeps its size in the settings: a scratch file for this program.
    QStandardPaths::setTestModeEnabled(true);
    // Test mode has to be on before the path is asked for, otherwise the file removed could be the
    // user's own settings. The result of remove() is ignored because on a first run there is no
    // file yet.
    QFile::remove(ui::core::SettingsManager::instance()->applicationSettingsPath(
        QCoreApplication::applicationName()));
}

void TestBuilderPanes::previewShowsTheFormAndFollowsEdits()
{
    Host host;
    host.builder->setForm(sampleForm(), QStringLiteral("Parameters of Greeter"));
    QRUVBuilderPreviewPane* pane = previewOf(host);
    QVERIFY(pane && pane->view());
    QCOMPARE(pane->caption(), QStringLiteral("Parameters of Greeter"));
    // The list mixes top-level parameters with G1 and G2, which lie inside G, so lookup by name
    // has to reach into groups. The name is passed as the message to show which field was absent.
    for (const char* name : {"A", "B", "G", "G1", "G2", "C"})
        QVERIFY2(fieldOf(host, QString::fromLatin1(name)), name);
    QCOMPARE(host.builder->modelForm()->parameterByName(QStringLiteral("B"))->value(),
             QStringLiteral("bee"));

    // No event loop runs between the steps and the lookups below, so the preview has to answer for
    // the changed form at once, both after the add and after its undo.
    host.builder->selectParameters({QStringLiteral("C")});
    host.builder->addParameter(pd::SettingsKind::Group);
    QVERIFY(fieldOf(host, QStringLiteral("GROUP")));
    host.stack.undo();
    QVERIFY(!fieldOf(host, QStringLiteral("GROUP")));
    // Widgets handed to deleteLater() normally wait for an event loop, which this test never
    // enters. Sending the events here destroys them while the host still exists, so trouble in
    // their destruction shows up in this test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // old views go
}

void TestBuilderPanes::clicksSelectAndModifiersExtend()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    place(host);
    // Created after setForm(), so it records only what the clicks cause. Reading last() further
    // down needs at least one signal, which the click on B has to send.
    QSignalSpy primary(host.builder.get(), &QRUVGuiBuilderController::primarySelectionChanged);

    auto* b = qobject_cast<QRUVParameter*>(fieldOf(host, QStringLiteral("B")));
    QVERIFY(b && b->labelWidget());
    clickOn(b->labelWidget());
    QCOMPARE(host.builder->selectedParameters(), QList<QString>{"B"});
    QCOMPARE(primary.last().at(0).toString(), QStringLiteral("B"));
    QCOMPARE(host.builder->definitionEditor()->shownName(), QStringLiteral("B"));
    QVERIFY(!previewOf(host)->outlineRect(QStringLiteral("B")).isEmpty());

    // A press inside a group's member selects the member, not the group.
    clickOn(fieldOf(host, QStringLiteral("G1")), Qt::ControlModifier);
    // The list comes in the form's order, while the primary selection is the parameter clicked
    // last.
    QCOMPARE(host.builder->selectedParameters(), (QList<QString>{"B", "G1"}));
    QCOMPARE(host.builder->primarySelection(), QStringLiteral("G1"));

    clickOn(fieldOf(host, QStringLiteral("G1")), Qt::ControlModifier);  // off again
    QCOMPARE(host.builder->selectedParameters(), QList<QString>{"B"});

    // The run counts group members in the order they appear in the form: from B it passes G, G1
    // and G2 and ends at C. Switching G1 off just before has left B as the start of the run.
    clickOn(fieldOf(host, QStringLiteral("C")), Qt::ShiftModifier);  // the run from B
    QCOMPARE(host.builder->selectedParameters(),
             (QList<QString>{"B", "G", "G1", "G2", "C"}));

    clickOn(fieldOf(host, QStringLiteral("A")));
    QCOMPARE(host.builder->selectedParameters(), QList<QString>{"A"});
    // Selecting is no edit: after five clicks the undo stack is still empty.
    QCOMPARE(host.stack.undoCount(), 0);

    // A click while a field of the configuration pane is being edited: the edit is taken
    // (the preview is rebuilt on the way) and the click still selects.
    QLineEdit* label = host.builder->definitionEditor()->labelEdit();
    // Key focus needs an active window. The label field shows A's label because A was selected
    // last, and setFocus() does not select its text, so typing adds to it: "A" becomes "A
    // changed".
    host.window.activateWindow();
    label->setFocus();
    QTest::keyClicks(label, QStringLiteral(" changed"));
    // The widget is looked up before the click, so it belongs to the preview as it was before the
    // edit. Taking the edit replaces that preview, and the selection still has to reach C in the
    // new one.
    clickOn(fieldOf(host, QStringLiteral("C")));
    QCOMPARE(host.stack.undoCount(), 1);
    QCOMPARE(host.builder->formDefinition().parameters[0].label, QStringLiteral("A changed"));
    QCOMPARE(host.builder->selectedParameters(), QList<QString>{"C"});
}

void TestBuilderPanes::configurationPaneEditsAreUndoSteps()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    place(host);
    host.builder->selectParameters({QStringLiteral("A")});
    QRUVParameterDefinitionEditor* editor = host.builder->definitionEditor();

    // Typing a label and leaving the field is one step.
    editor->labelEdit()->setFocus();
    editor->labelEdit()->selectAll();
    QTest::keyClicks(editor->labelEdit(), QStringLiteral("First value"));
    // Enter finishes the edit, and the count has to stay at one: finishing the field and later
    // leaving it must not each record a step.
    QTest::keyClick(editor->labelEdit(), Qt::Key_Return);
    QCOMPARE(host.stack.undoCount(), 1);
    QCOMPARE(host.builder->formDefinition().parameters[0].label, QStringLiteral("First value"));
    QCOMPARE(qobject_cast<QRUVParameter*>(fieldOf(host, QStringLiteral("A")))->labelWidget()->text()
                 .contains(QStringLiteral("First value")),
             true);

    // A rename keeps the renamed parameter selected.
    editor->nameEdit()->setText(QStringLiteral("FIRST"));
    // setText() does not make the line edit report a finished edit, so the new name is merely
    // pending until commitChanges() reads the fields.
    host.builder->commitChanges();
    QCOMPARE(host.stack.undoCount(), 2);
    QCOMPARE(host.builder->selectedParameters(), QList<QString>{"FIRST"});

    // A pending edit is committed before the selection moves on.
    editor->defaultValueEdit()->setText(QStringLiteral("hello"));
    // selectParameters() has to commit first, while the pane still shows the renamed parameter;
    // once the pane shows C, "hello" would be lost or land on the wrong parameter.
    host.builder->selectParameters({QStringLiteral("C")});
    QCOMPARE(host.stack.undoCount(), 3);
    QCOMPARE(host.builder->formDefinition().parameters[0].defaultValue.value().toString(),
             QStringLiteral("hello"));

    // Takes back the default value, the name and the label, in that order. Comparing whole forms
    // also checks that the default value is absent again and not just empty.
    host.stack.undo();
    host.stack.undo();
    host.stack.undo();
    QVERIFY(host.builder->formDefinition() == sampleForm());
}

void TestBuilderPanes::refusedNamesKeepTheOldName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << QString() << QStringLiteral("A parameter needs a name.");
    QTest::newRow("blank") << QStringLiteral("   ") << QStringLiteral("A parameter needs a name.");
    // G1 lies inside the group G while the renamed parameter B is at the top level, so names have
    // to be unique across the whole form and not just among neighbours.
    QTest::newRow("taken") << QStringLiteral("G1")
                           << QStringLiteral("Another parameter is already named \"G1\".");
}

void TestBuilderPanes::refusedNamesKeepTheOldName()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    Host host;
    host.builder->setForm(sampleForm(), QString());
    host.builder->selectParameters({QStringLiteral("B")});
    QRUVParameterDefinitionEditor* editor = host.builder->definitionEditor();
    // Both fields are changed before a single commit. A refused name must not hold back the label:
    // the label is taken, the name field goes back to B, and the two together make one step.
    editor->nameEdit()->setText(name);
    editor->labelEdit()->setText(QStringLiteral("Kept"));
    host.builder->commitChanges();
    QCOMPARE(editor->nameMessage(), message);
    QCOMPARE(editor->nameEdit()->text(), QStringLiteral("B"));
    QCOMPARE(host.builder->formDefinition().parameters[1].name, QStringLiteral("B"));
    QCOMPARE(host.builder->formDefinition().parameters[1].label, QStringLiteral("Kept"));
    QCOMPARE(host.stack.undoCount(), 1);
}

void TestBuilderPanes::choicesAreEditedInTheirTable()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    host.builder->selectParameters({QStringLiteral("G2")});
    QRUVParameterDefinitionEditor* editor = host.builder->definitionEditor();
    QTableWidget* table = editor->choicesTable();
    // isHidden() looks at the widget's own flag, so this holds whether or not the window is on
    // screen; isVisible() would need a shown window.
    QVERIFY(!table->isHidden());
    QCOMPARE(table->rowCount(), 2);
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("Y"));

    // Editing a cell is one step; the other choice is kept exactly.
    table->item(0, 1)->setText(QStringLiteral("Ex"));
    QCOMPARE(host.stack.undoCount(), 1);
    // This pointer leads into the builder's own form, so it is good only until the next edit. It
    // is fetched again after the rows have been added and removed.
    const pd::Parameter* g2 = qruvbuilder::findParameter(host.builder->formDefinition(), QStringLiteral("G2"));
    const std::vector<pd::ChoiceElement>& choices = *g2->choice->choices;
    QCOMPARE(choices.size(), std::size_t(2));
    QCOMPARE(choices[0].displayText.value(), QStringLiteral("Ex"));
    // Rebuilding the choice list from the table must give back the untouched row with the same
    // value and shown text, not a converted copy.
    QVERIFY(choices[1] == pd::ChoiceElement(QStringLiteral("y"), QStringLiteral("Y")));

    // An added row counts once it holds text; a removed one is one step.
    editor->addChoiceButton()->click();
    // The table has three rows now but the form still has two choices, so the empty row is no step
    // yet. Writing its value in column 0 makes it the second step.
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(host.stack.undoCount(), 1);
    table->setItem(2, 0, new QTableWidgetItem(QStringLiteral("z")));
    QCOMPARE(host.stack.undoCount(), 2);
    table->selectRow(0);
    editor->removeChoiceButton()->click();
    QCOMPARE(host.stack.undoCount(), 3);
    // Removing row 0 from x, y, z style rows shifts the rest up: the second choice stays as entry
    // 0 and the added "z" moves from entry 2 to entry 1.
    g2 = qruvbuilder::findParameter(host.builder->formDefinition(), QStringLiteral("G2"));
    QCOMPARE(g2->choice->choices->size(), std::size_t(2));
    QCOMPARE(g2->choice->choices->at(1).value.toString(), QStringLiteral("z"));

    host.stack.undo();
    host.stack.undo();
    host.stack.undo();
    QVERIFY(host.builder->formDefinition() == sampleForm());
    // The table has to follow the undo steps as well as the form does, going back from its edited
    // rows to the two it started with.
    QCOMPARE(editor->choicesTable()->rowCount(), 2);
}

void TestBuilderPanes::kindChangesAreUndoable()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    host.builder->selectParameters({QStringLiteral("A")});
    QRUVParameterDefinitionEditor* editor = host.builder->definitionEditor();
    // The widget around the table is what gets hidden for a kind without choices. A child's own
    // isHidden() stays false when only its parent is hidden, so the parent has to be asked.
    QVERIFY(editor->choicesTable()->parentWidget()->isHidden());
    QComboBox* kind = editor->kindCombo();
    // The combo box keeps each kind as item data, so the entry is found by kind and not by its
    // text or position. The change counts once commitChanges() has run.
    kind->setCurrentIndex(kind->findData(static_cast<int>(pd::SettingsKind::Listbox)));
    host.builder->commitChanges();
    const pd::Parameter& a = host.builder->formDefinition().parameters[0];
    QCOMPARE(pd::settingsKind(a.settings), pd::SettingsKind::Listbox);
    // The change of kind must also supply the choice part, which a text parameter does without and
    // the choices table edits. The undo below has to take it away again for the forms to be equal.
    QVERIFY(a.choice.has_value());
    QVERIFY(!editor->choicesTable()->parentWidget()->isHidden());
    host.stack.undo();
    QVERIFY(host.builder->formDefinition() == sampleForm());

    // A group with members keeps its kind.
    host.builder->selectParameters({QStringLiteral("G")});
    // With the combo box disabled, G can't become a kind that has no place for its members G1 and
    // G2.
    QVERIFY(!editor->kindCombo()->isEnabled());
}

void TestBuilderPanes::choiceDefaultValueOffersTheChoices()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    place(host);
    host.builder->selectParameters({QStringLiteral("G2")});
    QRUVParameterDefinitionEditor* editor = host.builder->definitionEditor();
    QComboBox* combo = editor->defaultValueCombo();
    QVERIFY(combo->isVisible());
    // For a parameter with choices, defaultValueEdit() returns the line edit inside the combo box,
    // so code that types a default value needs no separate case for it.
    QCOMPARE(editor->defaultValueEdit(), combo->lineEdit());
    QCOMPARE(combo->count(), 2);
    QCOMPARE(combo->itemText(1), QStringLiteral("Y"));

    // Choosing one puts its value in the field; taking it is one step.
    combo->setFocus();
    // Alt+Down opens the list as a user would. The list may appear a moment later, hence the wait
    // before keys are sent to its view.
    QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(combo->view()->isVisible());
    QTest::keyClick(combo->view(), Qt::Key_Down);
    QTest::keyClick(combo->view(), Qt::Key_Return);
    // The list shows "Y" but the field takes the choice's value "y", which is what the default
    // value has to hold.
    QCOMPARE(editor->defaultValueText(), QStringLiteral("y"));
    const pd::Parameter* g2 = qruvbuilder::findParameter(host.builder->formDefinition(), QStringLiteral("G2"));
    QCOMPARE(g2->defaultValue.value().toString(), QStringLiteral("y"));
    QCOMPARE(host.stack.undoCount(), 1);

    // A choice added in the table is offered at once.
    editor->addChoiceButton()->click();
    editor->choicesTable()->setItem(2, 0, new QTableWidgetItem(QStringLiteral("z")));
    // The new choice has no shown text, so the list offers its value "z". Refilling the list must
    // leave the default value already in the field alone.
    QCOMPARE(combo->count(), 3);
    QCOMPARE(combo->itemText(2), QStringLiteral("z"));
    QCOMPARE(editor->defaultValueText(), QStringLiteral("y"));

    // A text parameter's default value is a plain field.
    host.builder->selectParameters({QStringLiteral("A")});
    QVERIFY(!combo->isVisible());
    QVERIFY(editor->defaultValueEdit()->isVisible());
    // The getter now returns another widget than before, so a pointer to the default value field
    // must not be kept across a change of selection.
    QVERIFY(editor->defaultValueEdit() != combo->lineEdit());
}

void TestBuilderPanes::everyKindOfTheAddMenuHasItsEditor()
{
    // Kinds without an editor of their own are shown as a text field; the menu offers none.
    Host host;
    host.builder->setForm(sampleForm(), QString());
    QMenu menu;
    host.builder->populateAddMenu(&menu);
    QVERIFY(!menu.actions().isEmpty());
    // Each entry adds a parameter and makes it the primary selection, which is how the test learns
    // its name. The added parameters pile up in the form, so names made for later ones must avoid
    // those already there.
    for (QAction* entry : menu.actions()) {
        entry->trigger();
        const QString added = host.builder->primarySelection();
        const pd::Parameter* definition = qruvbuilder::findParameter(host.builder->formDefinition(), added);
        QVERIFY2(definition, qPrintable(entry->objectName()));
        QWidget* field = fieldOf(host, added);
        QVERIFY2(field, qPrintable(added));
        const bool isText = pd::settingsKind(definition->settings) == pd::SettingsKind::Text;
        // The class name is compared exactly instead of by a cast: a field derived from
        // QRUVParameterText counts as a proper editor, and only the plain text field is refused
        // for a kind that is not text.
        QVERIFY2(isText || qstrcmp(field->metaObject()->className(), "QRUVParameterText") != 0,
                 qPrintable(entry->objectName()));
    }
    // Numbers and files get their own fields.
    QVERIFY(qobject_cast<QRUVParameterNumber*>(fieldOf(host, QStringLiteral("NUMBER"))));
    QVERIFY(qobject_cast<QRUVParameterFile*>(fieldOf(host, QStringLiteral("FILE"))));
}

void TestBuilderPanes::previewDialogIsAnsweredWithoutBlocking()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    // showPreview() works on a context of its own and not on the host's, so the context has to be
    // given the form first.
    TestContext previewContext;
    previewContext.setForm(host.builder->formDefinition());

    QString title;
    bool promptShown = false;
    bool hiddenLeftOut = false;
    {
    // The inner block ends the responder's life before the last showPreview() below, which has to
    // run without one.
    ModalResponder responder;
    // This only registers the answer; the function runs later, inside showPreview(), while the
    // dialog is up. The variables captured by reference are declared outside the block so they can
    // be checked after it.
    responder.runDialog([&](QDialog& dialog) {
        title = dialog.windowTitle();
        auto* queryDialog = qobject_cast<QRUVQueryDialog*>(&dialog);
        if (!queryDialog)
            return int(QDialog::Rejected);
        promptShown = dialog.findChild<QLabel*>(QStringLiteral("builderPreviewPrompt")) != nullptr;
        // A parameter named as hidden has no field in the dialog, so its lookup gives null. A is
        // tested too, or an empty view would pass as well.
        hiddenLeftOut = !queryDialog->view()->parameterNamed(QStringLiteral("G1"))
                        && queryDialog->view()->parameterNamed(QStringLiteral("A"));
        // A value is entered before cancelling, so the checks below show that changed values are
        // dropped, not merely that there was nothing to take.
        queryDialog->view()->parameterNamed(QStringLiteral("A"))->setToValue(QStringLiteral("typed"));
        dialog.reject();
        return dialog.result();
    });
    host.builder->showPreview(previewContext, QString(), QStringLiteral("Try it"),
                              {QStringLiteral("G1")});
    QVERIFY(responder.allAnswered());
    }
    // The title passed in was empty, so the dialog made its own from the context.
    QCOMPARE(title, QStringLiteral("Parameter Preview - demo.Greeter"));
    QVERIFY(promptShown);
    QVERIFY(hiddenLeftOut);
    // Cancelled: nothing becomes a default.
    QCOMPARE(host.callback.defaultsCalls, 0);
    QCOMPARE(host.stack.undoCount(), 0);

    // Without a responder, on the offscreen platform, the dialog is answered as cancelled.
    host.builder->showPreview(previewContext, QStringLiteral("Preview"), QString(), {});
    QCOMPARE(host.callback.defaultsCalls, 0);
}

void TestBuilderPanes::previewDefaultsBecomeUndoableDefaultValues()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    TestContext previewContext;
    previewContext.setForm(host.builder->formDefinition());

    ModalResponder responder;
    responder.runDialog([](QDialog& dialog) {
        auto* queryDialog = qobject_cast<QRUVQueryDialog*>(&dialog);
        queryDialog->view()->parameterNamed(QStringLiteral("A"))->setToValue(QStringLiteral("alpha"));
        queryDialog->view()->parameterNamed(QStringLiteral("G1"))->setToValue(QStringLiteral("g"));
        // Pressing the dialog's own button sets its result, which the function passes on;
        // returning a fixed code would leave the button untested.
        dialog.findChild<QPushButton*>(QStringLiteral("useAsDefaultsButton"))->click();
        return dialog.result();
    });
    host.builder->showPreview(previewContext, QString(), QString(), {});
    QVERIFY(responder.allAnswered());
    // Two values were changed, yet the callback runs once and one step is recorded, so a single
    // undo takes back both.
    QCOMPARE(host.callback.defaultsCalls, 1);
    QCOMPARE(host.callback.lastSecondNames, (QList<QString>{"A", "G1"}));  // only what changed
    QCOMPARE(host.stack.undoCount(), 1);

    const pd::Form& form = host.builder->formDefinition();
    QCOMPARE(form.parameters[0].defaultValue.value().toString(), QStringLiteral("alpha"));
    QCOMPARE(qruvbuilder::findParameter(form, QStringLiteral("G1"))->defaultValue.value().toString(),
             QStringLiteral("g"));

    host.stack.undo();
    QVERIFY(host.builder->formDefinition() == sampleForm());
    host.stack.redo();
    QCOMPARE(host.builder->formDefinition().parameters[0].defaultValue.value().toString(),
             QStringLiteral("alpha"));
    // The preview pane shows the new default once it has been rebuilt.
    QTRY_COMPARE(host.builder->modelForm()->parameterByName(QStringLiteral("A"))->value(),
                 QStringLiteral("alpha"));
}

void TestBuilderPanes::defaultValueFromThePaneFollowsUndo()
{
    // What the preview's defaults step does with the configuration pane when it shows one of
    // the parameters: set the field, then take the pane's values without a step of its own.
    Host host;
    host.builder->setForm(sampleForm(), QString());
    host.builder->selectParameters({QStringLiteral("B")});
    QRUVParameterDefinitionEditor* editor = host.builder->definitionEditor();
    // The field is set from code here, which alone leaves it pending like any other unfinished
    // edit.
    editor->setDefaultValue(QStringLiteral("new"));
    host.builder->updateParamDefFromConfigPanel();
    QCOMPARE(host.stack.undoCount(), 0);
    QCOMPARE(host.builder->formDefinition().parameters[1].defaultValue.value().toString(),
             QStringLiteral("new"));
    // The value has to arrive in two places: the builder's form and the definition held by the
    // model form the preview is using.
    QCOMPARE(host.builder->modelForm()->parameterByName(QStringLiteral("B"))->definition()
                 .defaultValue.value().toString(),
             QStringLiteral("new"));
    // Nothing is left pending for a commit.
    host.builder->commitChanges();
    // Had the pane still taken the field for changed, this commit would have recorded a second,
    // spurious step.
    QCOMPARE(host.stack.undoCount(), 0);
}

void TestBuilderPanes::holderUndoRestoresNoDefaultExactly_data()
{
    // What the configuration pane shows while the preview's defaults are applied and undone
    // through the holder, and whether the step also writes into the pane.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("paneTold");
    QTest::newRow("nothing selected") << QString() << false;
    QTest::newRow("pane shows a changed parameter") << QStringLiteral("G1") << true;
    QTest::newRow("pane shows it, step writes only the holder") << QStringLiteral("G1") << false;
    // C is not among the parameters written to, so the pane is never told anything in this row. It
    // checks that a pane showing something else stays out of the way.
    QTest::newRow("pane shows another parameter") << QStringLiteral("C") << true;
}

void TestBuilderPanes::holderUndoRestoresNoDefaultExactly()
{
    QFETCH(QString, shown);
    QFETCH(bool, paneTold);
    Host host;
    host.builder->setForm(sampleForm(), QString());
    if (!shown.isEmpty())
        host.builder->selectParameters({shown});
    QRUVParameterDefinitionEditor* editor = host.builder->definitionEditor();
    // The builder's holder always holds the form the preview shows (modelForm()).
    const pd::Form sample = sampleForm();
    // A, G1 have no default value; B has one.
    const QMap<QString, QString> entered{{QStringLiteral("A"), QStringLiteral("alpha")},
                                         {QStringLiteral("B"), QStringLiteral("")},
                                         {QStringLiteral("G1"), QStringLiteral("g one")}};
    // With false it writes the entered values, with true it puts back what the sample form had.
    // Both ways go straight to the model form and not through the undo stack, as a step owned by
    // someone else would.
    auto writeDefaults = [&](bool undo) {
        const QString paneName = editor->hasDefinition() ? editor->shownName() : QString();
        for (pm::Parameter* parameter : host.builder->modelForm()->parameters()) {
            const QString name = parameter->name();
            if (!entered.contains(name))
                continue;
            QString text = entered.value(name);
            if (undo) {
                const pd::Parameter* original = qruvbuilder::findParameter(sample, name);
                // B had a default value, so its text is set again. A and G1 had none and must be
                // cleared: setting an empty text would leave them with an empty default value, and
                // the form would no longer equal the sample.
                if (original->defaultValue.has_value()) {
                    text = original->defaultValue->toString();
                    host.builder->modelForm()->setDefaultValue(name, text);
                } else {
                    text.clear();
                    host.builder->modelForm()->clearDefaultValue(name);
                }
            } else {
                host.builder->modelForm()->setDefaultValue(name, text);
            }
            // The pane is written to only when it shows the very parameter at hand; otherwise the
            // text would go to whichever parameter it does show.
            if (paneTold && paneName == name) {
                editor->setDefaultValue(text);
                host.builder->updateParamDefFromConfigPanel();
            }
        }
    };

    writeDefaults(false);
    const pd::Form& form = host.builder->formDefinition();
    QCOMPARE(form.parameters[0].defaultValue.value().toString(), QStringLiteral("alpha"));
    // value() throws when nothing is held, so this checks two things: B has a default value, and
    // that value is empty.
    QCOMPARE(form.parameters[1].defaultValue.value().toString(), QString());
    QCOMPARE(qruvbuilder::findParameter(form, QStringLiteral("G1"))->defaultValue.value().toString(),
             QStringLiteral("g one"));
    // This also runs for the row that writes only to the holder, so the pane has to pick up the
    // new value without being told.
    if (shown == QStringLiteral("G1"))
        QCOMPARE(editor->defaultValueText(), QStringLiteral("g one"));
    // The preview is rebuilt in between: the holder then holds another form.
    QTRY_COMPARE(host.builder->modelForm()->parameterByName(QStringLiteral("A"))->value(),
                 QStringLiteral("alpha"));

    writeDefaults(true);
    QVERIFY(host.builder->formDefinition() == sampleForm());
    // Checked on the model form apart from the builder's form, since clearing has to reach both.
    QVERIFY(!host.builder->modelForm()->parameterByName(QStringLiteral("G1"))->hasDefaultValue());
    if (shown == QStringLiteral("G1"))
        QCOMPARE(editor->defaultValueText(), QString());
    // None of this was a step of the builder, and nothing is left pending in the pane.
    host.builder->commitChanges();
    QCOMPARE(host.stack.undoCount(), 0);
    QVERIFY(host.builder->formDefinition() == sampleForm());
    // The rebuild comes later through the event loop, so the test waits until the new model form
    // has no default value for A either.
    QTRY_VERIFY(!host.builder->modelForm()->parameterByName(QStringLiteral("A"))->hasDefaultValue());
}

void TestBuilderPanes::previewSelectsFromTheKeyboard_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");  // key sequences, separated by blanks
    QTest::addColumn<QList<QString>>("selection");
    QTest::addColumn<QList<QString>>("names");  // the form's top-level names afterwards
    const QList<QString> all{"A", "B", "G", "C"};
    QTest::newRow("down") << "A" << "Down" << QList<QString>{"B"} << all;
    // Down steps through the form in shown order, so from B it goes to G and then inside to G1,
    // not on to C.
    QTest::newRow("down into a group") << "B" << "Down Down" << QList<QString>{"G1"} << all;
    QTest::newRow("up at the top stays") << "A" << "Up" << QList<QString>{"A"} << all;
    QTest::newRow("shift extends") << "A" << "Shift+Down Shift+Down" << QList<QString>{"A", "B", "G"} << all;
    // The selection grows and shrinks around its starting point C: the first Up gives G2 and C,
    // the second G1, G2 and C, and the Down takes G1 off again.
    QTest::newRow("shift back") << "C" << "Shift+Up Shift+Up Shift+Down" << QList<QString>{"G2", "C"} << all;
    QTest::newRow("end") << "A" << "End" << QList<QString>{"C"} << all;
    QTest::newRow("delete") << "B" << "Delete" << QList<QString>{"G"} << QList<QString>{"A", "G", "C"};
    // Two parameters go at once, A and B, and the selection moves to the one that followed them,
    // G.
    QTest::newRow("shift then delete") << "A" << "Shift+Down Delete" << QList<QString>{"G"} << QList<QString>{"G", "C"};
}

void TestBuilderPanes::previewSelectsFromTheKeyboard()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QList<QString>, selection);
    QFETCH(QList<QString>, names);
    Host host;
    host.builder->setForm(sampleForm(), QString());
    place(host);
    host.window.activateWindow();
    // Without an active window no widget has the focus, and the keys below would have nowhere to
    // go.
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    // A click selects and gives the pane the keyboard.
    clickOn(qobject_cast<QRUVParameter*>(fieldOf(host, start))->labelWidget());
    QCOMPARE(QApplication::focusWidget(), host.builder->previewPane());
    for (const QString& key : keys.split(QLatin1Char(' '))) {
        // Each piece is one key with its modifiers, so only the first combination of the parsed
        // sequence is used. "Shift+Down Delete" is sent as two separate presses.
        const QKeyCombination combination = QKeySequence::fromString(key)[0];
        // The keys go to whatever has the focus at that moment and not straight to the pane. If
        // rebuilding the preview after a Delete lost the focus, the next key would miss.
        QTest::keyClick(QApplication::focusWidget(), combination.key(), combination.keyboardModifiers());
    }
    QCOMPARE(host.builder->selectedParameters(), selection);
    QCOMPARE(topNames(host.builder->formDefinition()), names);
    QCOMPARE(QApplication::focusWidget(), host.builder->previewPane());
}

void TestBuilderPanes::selectedParameterScrollsIntoView_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("select the last") << "select last";
    QTest::newRow("add after the last") << "add";
    QTest::newRow("back to the first") << "select first";
    QTest::newRow("down from the keyboard") << "keys";
}

void TestBuilderPanes::selectedParameterScrollsIntoView()
{
    QFETCH(QString, how);
    pd::Form form;
    // Makes P0 to P29, enough that the form has to scroll to bring its last parameters into view.
    for (int i = 0; i < 30; ++i)
        form.parameters.push_back(text(QStringLiteral("P%1").arg(i)));
    Host host;
    host.builder->setForm(form, QString());
    place(host);
    host.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    QRUVBuilderPreviewPane* pane = previewOf(host);
    // Every row starts from the bottom of the form. For "select last" this is the whole test;
    // "select first" then has to scroll all the way back up.
    host.builder->selectParameters({QStringLiteral("P29")});
    if (how == QLatin1String("add"))
        host.builder->addParameter(pd::SettingsKind::Text);
    else if (how == QLatin1String("select first"))
        host.builder->selectParameters({QStringLiteral("P0")});
    else if (how == QLatin1String("keys")) {
        host.builder->selectParameters({QStringLiteral("P10")});
        // Twelve presses from P10 lead to P22, one step at a time, so the view has to keep up with
        // each move.
        pane->setFocus();
        for (int i = 0; i < 12; ++i)
            QTest::keyClick(pane, Qt::Key_Down);
    }
    // Read after the command has run: for "add" this is the new parameter's name, which the test
    // does not know beforehand.
    const QString primary = host.builder->primarySelection();
    QVERIFY(!primary.isEmpty());
    // The whole outline lies within the part of the form on show.
    auto shownWhole = [&] {
        QScrollArea* area = pane->view()->scrollArea();
        // The outline is measured on the whole form, the viewport only on the part shown.
        // Subtracting the scroll position brings them together: an outline 700 down with the form
        // scrolled by 500 lies at 200 in the viewport.
        const QRect outline = pane->outlineRect(primary)
                                  .translated(0, -area->verticalScrollBar()->value());
        return !outline.isEmpty() && area->viewport()->rect().contains(outline);
    };
    // Layout and scrolling may need a turn of the event loop, so the check is repeated until it
    // holds or the time runs out.
    QTRY_VERIFY(shownWhole());
}

void TestBuilderPanes::typedEditsAreNotLost_data()
{
    // Text typed in a field and not finished (no Enter, no click elsewhere), then a command
    // that takes no focus: the toolbar's Undo or Redo, the preview, the host's save.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("command");
    QTest::newRow("label, undo") << "label" << "undo";
    QTest::newRow("name, undo") << "name" << "undo";
    QTest::newRow("choice cell, undo") << "choice" << "undo";
    QTest::newRow("default value, redo") << "default" << "redo";
    QTest::newRow("label, preview") << "label" << "preview";
    QTest::newRow("default value, preview") << "default" << "preview";
    QTest::newRow("name, save") << "name" << "save";
}

void TestBuilderPanes::typedEditsAreNotLost()
{
    QFETCH(QString, field);
    QFETCH(QString, command);
    Host host;
    host.builder->setForm(sampleForm(), QString());
    place(host);
    host.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&host.window));
    // Only G2 has choices to type into; the other fields are all tried on A, the first parameter,
    // which is where formValue() looks.
    const QString shown = field == QLatin1String("choice") ? QStringLiteral("G2") : QStringLiteral("A");
    host.builder->selectParameters({shown});
    QRUVParameterDefinitionEditor* editor = host.builder->definitionEditor();
    // Leaves one undone step on the stack, so that the redo command has something it could wrongly
    // bring back over the typed text.
    if (command == QLatin1String("redo")) {
        // An earlier step waits for redo.
        editor->labelEdit()->setText(QStringLiteral("earlier"));
        host.builder->commitChanges();
        host.stack.undo();
        QCOMPARE(host.stack.redoCount(), 1);
    }
    // A copy and not a reference, because the builder's form changes below and this has to stay as
    // it was before typing.
    const pd::Form before = host.builder->formDefinition();
    const QString typed = field == QLatin1String("name") ? QStringLiteral("RENAMED") : QStringLiteral("typed");
    typeInto(editor, field, typed);

    if (command == QLatin1String("undo")) {
        // The open edit has to be committed first and then undone. The redo count of one shows it
        // became a step of its own, and redoing it brings the typed text back.
        host.stack.undo();  // takes back exactly the typed edit
        QVERIFY(host.builder->formDefinition() == before);
        QCOMPARE(host.stack.redoCount(), 1);
        host.stack.redo();
        QCOMPARE(formValue(host.builder->formDefinition(), field), typed);
    } else if (command == QLatin1String("redo")) {
        // Recording the typed edit as a new step discards the undone one, so the redo itself then
        // finds nothing to do. One step remains, the typed edit.
        host.stack.redo();  // the typed edit is recorded; what waited for redo is gone
        QCOMPARE(formValue(host.builder->formDefinition(), field), typed);
        QCOMPARE(host.stack.redoCount(), 0);
        QCOMPARE(host.stack.undoCount(), 1);
    } else if (command == QLatin1String("preview")) {
        TestContext previewContext;
        // The context gets its form before showPreview() runs, yet the dialog must show the typed
        // text, so showPreview() has to take the open edit and pass it on.
        previewContext.setForm(host.builder->formDefinition());
        QString seen;
        ModalResponder responder;
        responder.runDialog([&](QDialog& dialog) {
            QRUVParameter* a = qobject_cast<QRUVQueryDialog*>(&dialog)->view()->parameterNamed(QStringLiteral("A"));
            // A typed default value shows up as the field's starting value, a typed label as the
            // text beside it.
            seen = field == QLatin1String("label") ? a->labelWidget()->text() : a->value();
            dialog.reject();
            return dialog.result();
        });
        host.builder->showPreview(previewContext, QString(), QString(), {});
        QVERIFY(responder.allAnswered());
        QCOMPARE(seen, typed);
        QCOMPARE(formValue(host.builder->formDefinition(), field), typed);
    } else {
        // The field still has the focus and no Enter was pressed, so this call alone has to bring
        // the typed name into the form.
        host.builder->commitChanges();  // what a host calls before it saves
        QCOMPARE(formValue(host.builder->formDefinition(), field), typed);
    }
}

// Supplies main() with a QApplication, which the widgets need. The include after it brings in the
// moc output, required because the class with Q_OBJECT is defined in a source file and not in a
// header.
QTEST_MAIN(TestBuilderPanes)
#include "tst_builder_panes.moc"
