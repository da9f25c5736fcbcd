// The builder's form edits: each one undo step that undo takes back exactly, the add menu,
// deleting and moving the selection, permanent parameters, and the stable form address.

#include "builderfixture.h"

#include "qruvbuilderformtree.h"
#include "qruvparameterdefinitioneditor.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace buildertest;
using Move = QRUVApplicationOperation::MoveType;

// Edits and form changes travel through the test tables as values, so their types are declared to
// Qt's meta-type system, at global scope as the macro demands.
Q_DECLARE_METATYPE(std::function<void(QRUVGuiBuilderController&)>)
Q_DECLARE_METATYPE(std::function<void(ui::param::def::Form&)>)

using Edit = std::function<void(QRUVGuiBuilderController&)>;
using FormChange = std::function<void(pd::Form&)>;

// Nearly all tests start from sampleForm, whose top list is A, B, G, C, with G a group holding G1
// and G2. Each test makes its own builder and stack, so undo counts start at zero and no test
// depends on another.
class TestBuilderController : public QObject
{
    Q_OBJECT

private slots:
    void formKeepsItsAddressAndSetFormIsNoUndoStep();
    void everyEditIsOneUndoStepUndoneExactly_data();
    void everyEditIsOneUndoStepUndoneExactly();
    void editsThatChangeNothingPushNothing();
    void stepsAreUndoneAndRedoneInTurn();
    void addMenuAddsUniquelyNamedParametersAfterTheSelection();
    void deleteRemovesTheSelectionWithItsMembersAndSelectsTheNext();
    void permanentParametersAreNeverDeletedOrMoved();
    void allowedMoves_data();
    void allowedMoves();
    void movesShiftTheSelectionAsOneBlock_data();
    void movesShiftTheSelectionAsOneBlock();
    void signalsFollowEditsAndSelection();
    void withoutAStackEditsApplyAtOnce();
    void destructorTouchesNeitherContextNorCallback();
    void assignFormMakesTheFormsEqual_data();
    void assignFormMakesTheFormsEqual();
};

void TestBuilderController::formKeepsItsAddressAndSetFormIsNoUndoStep()
{
    Host host;
    // The context hands out a pointer to the builder's form, so edits must change the contents of
    // that one object and never replace it; otherwise the context would be left with a dangling
    // pointer.
    const pd::Form* address = &host.builder->formDefinition();
    QCOMPARE(host.context.getUserParameters(), address);

    host.builder->setForm(sampleForm(), QString());
    QCOMPARE(&host.builder->formDefinition(), address);
    QCOMPARE(host.builder->formDefinition(), sampleForm());
    // Loading a form is not an edit, so there is nothing to undo back to the form before it.
    QCOMPARE(host.stack.undoCount(), 0);

    host.builder->selectParameters({ QStringLiteral("A") });
    host.builder->addParameter(pd::SettingsKind::Text);
    QCOMPARE(&host.builder->formDefinition(), address);

    pd::Form other;
    other.parameters.push_back(text(QStringLiteral("Z")));
    host.builder->setForm(other, QStringLiteral("Caption"));
    QCOMPARE(&host.builder->formDefinition(), address);
    // The context sees the new form through the pointer it already had, without being told.
    QCOMPARE(host.context.getUserParameters()->parameterNames(), QList<QString> { "Z" });
    // The selection named parameters of the form before, so loading another one clears it.
    QVERIFY(host.builder->selectedParameters().isEmpty());
    // The second setForm neither adds a step nor clears the stack.
    QCOMPARE(host.stack.undoCount(), 1); // only the add above
}

// Each row gives the selection to start from, an edit to run on the builder and the top-level
// names expected afterwards. Changes inside a group do not show in those names, which is why the
// test also compares whole forms.
void TestBuilderController::everyEditIsOneUndoStepUndoneExactly_data()
{
    QTest::addColumn<QList<QString>>("selection");
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QList<QString>>("topAfter");

    const QList<QString> none;
    // The new parameter goes right after the selected one and takes its name from its kind.
    QTest::newRow("add text after A")
        << QList<QString> { "A" }
        << Edit([](QRUVGuiBuilderController& b) { b.addParameter(pd::SettingsKind::Text); })
        << QList<QString> { "A", "TEXT", "B", "G", "C" };
    // With nothing selected there is no place to follow, so the group is appended to the top list.
    QTest::newRow("add group at the end") << none << Edit([](QRUVGuiBuilderController& b) {
        b.addParameter(pd::SettingsKind::Group);
    }) << QList<QString> { "A", "B", "G", "C", "GROUP" };
    QTest::newRow("delete B and C")
        << QList<QString> { "B", "C" }
        << Edit([](QRUVGuiBuilderController& b) { b.onDeleteSelectedParameters(); })
        << QList<QString> { "A", "G" };
    // The members G1 and G2 go with their group and do not move up into the top list.
    QTest::newRow("delete a group")
        << QList<QString> { "G" }
        << Edit([](QRUVGuiBuilderController& b) { b.onDeleteSelectedParameters(); })
        << QList<QString> { "A", "B", "C" };
    // C steps over the whole group as one entry and does not enter it: A, B, G, C becomes A, B, C,
    // G.
    QTest::newRow("move C up") << QList<QString> { "C" } << Edit([](QRUVGuiBuilderController& b) {
        b.onMoveSelectedParameters(Move::MoveUp);
    }) << QList<QString> { "A", "B", "C", "G" };
    QTest::newRow("move A to the bottom")
        << QList<QString> { "A" }
        << Edit([](QRUVGuiBuilderController& b) { b.onMoveSelectedParameters(Move::MoveBottom); })
        << QList<QString> { "B", "G", "C", "A" };
    QTest::newRow("cut G") << QList<QString> { "G" }
                           << Edit([](QRUVGuiBuilderController& b) { b.onCutSelectedParameters(); })
                           << QList<QString> { "A", "B", "C" };
    // Copying pushes no step, so the paste is the only one. The edit selects C again before
    // pasting, both to set the place and so that undo can give back the selection the row began
    // with. The name A is taken, so the copy becomes A_1.
    QTest::newRow("copy A, paste after C")
        << QList<QString> { "C" } << Edit([](QRUVGuiBuilderController& b) {
               b.selectParameters({ QStringLiteral("A") });
               b.onCopySelectedParameters();
               b.selectParameters({ QStringLiteral("C") });
               b.onPasteParameters();
           })
        << QList<QString> { "A", "B", "G", "C", "A_1" };
    QTest::newRow("rename in the configuration pane")
        << QList<QString> { "B" } << Edit([](QRUVGuiBuilderController& b) {
               // The new name is typed into the pane only; commitChanges makes sure it has reached
               // the form before the steps are counted.
               b.definitionEditor()->nameEdit()->setText(QStringLiteral("BETA"));
               b.commitChanges();
           })
        << QList<QString> { "A", "BETA", "G", "C" };
    // The top list stays as it was, so here the undo and redo comparisons carry the check on the
    // member's name.
    QTest::newRow("rename a group's member")
        << QList<QString> { "G1" } << Edit([](QRUVGuiBuilderController& b) {
               b.definitionEditor()->nameEdit()->setText(QStringLiteral("G_ONE"));
               b.commitChanges();
           })
        << QList<QString> { "A", "B", "G", "C" };
    QTest::newRow("move G1 out of its group")
        << QList<QString> { "G1" } << Edit([](QRUVGuiBuilderController& b) {
               QComboBox* groups = b.definitionEditor()->groupCombo();
               // The entry whose data is an empty string stands for no group. Choosing it puts G1
               // in the top list right after the group it left.
               groups->setCurrentIndex(groups->findData(QString()));
               b.commitChanges();
           })
        << QList<QString> { "A", "B", "G", "G1", "C" };
    QTest::newRow("put A into G") << QList<QString> {
        "A"
    } << Edit([](QRUVGuiBuilderController& b) {
        QComboBox* groups = b.definitionEditor()->groupCombo();
        // Entries of the combo box are found by the group's name in their data. The top list then
        // merely loses A.
        groups->setCurrentIndex(groups->findData(QStringLiteral("G")));
        b.commitChanges();
    }) << QList<QString> { "B", "G", "C" };
}

void TestBuilderController::everyEditIsOneUndoStepUndoneExactly()
{
    QFETCH(QList<QString>, selection);
    QFETCH(Edit, edit);
    QFETCH(QList<QString>, topAfter);

    Host host;
    host.builder->setForm(sampleForm(), QString());
    host.builder->selectParameters(selection);
    // This has to be a copy: formDefinition answers a reference to the one form that the edit is
    // about to change.
    const pd::Form before = host.builder->formDefinition();

    edit(*host.builder);
    // An edit made of several calls, such as copy and paste, still has to come out as exactly one
    // step.
    QCOMPARE(host.stack.undoCount(), 1);
    QCOMPARE(topNames(host.builder->formDefinition()), topAfter);
    const pd::Form after = host.builder->formDefinition();

    host.stack.undo();
    QVERIFY(host.builder->formDefinition() == before);
    // Undo also restores the selection, even when the edit moved it to a new parameter or deleted
    // the selected ones.
    QCOMPARE(host.builder->selectedParameters(), selection);
    host.stack.redo();
    QVERIFY(host.builder->formDefinition() == after);
}

// Renames of parameters at the top and inside a group, an addition between them: each step
// undone in turn gives back the form it followed, and redone the form it made.
void TestBuilderController::stepsAreUndoneAndRedoneInTurn()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    // The list begins with the form before any edit, so forms.at(n) is the form after n steps.
    QList<pd::Form> forms { host.builder->formDefinition() };
    // Each call makes one step: select the parameter, type the new name, commit it.
    const auto rename = [&host](const QString& from, const QString& to) {
        host.builder->selectParameters({ from });
        host.builder->definitionEditor()->nameEdit()->setText(to);
        host.builder->commitChanges();
    };
    rename(QStringLiteral("B"), QStringLiteral("BETA"));
    forms.append(host.builder->formDefinition());
    rename(QStringLiteral("G1"), QStringLiteral("G_ONE"));
    forms.append(host.builder->formDefinition());
    // The last rename left G_ONE selected, so the number lands inside the group, between G_ONE and
    // G2.
    host.builder->addParameter(pd::SettingsKind::Number);
    forms.append(host.builder->formDefinition());
    // This renames a parameter that was already renamed, so undoing it must give BETA and not the
    // first name B.
    rename(QStringLiteral("BETA"), QStringLiteral("B2"));
    forms.append(host.builder->formDefinition());
    QCOMPARE(host.stack.undoCount(), 4);
    QCOMPARE(qruvbuilder::allNames(forms.constLast()),
        (QList<QString> { "A", "B2", "G", "G_ONE", "NUMBER", "G2", "C" }));

    // Four steps leave five forms, and the last one is current, so the walk back starts at index
    // 3. The index type is signed, which lets the loop end below zero.
    for (qsizetype step = forms.size() - 2; step >= 0; --step) {
        host.stack.undo();
        QVERIFY2(host.builder->formDefinition() == forms.at(step), qPrintable(QString::number(step)));
    }
    // Redo walks forward from index 1, because index 0 is where the undos ended.
    for (qsizetype step = 1; step < forms.size(); ++step) {
        host.stack.redo();
        QVERIFY2(host.builder->formDefinition() == forms.at(step), qPrintable(QString::number(step)));
    }
}

void TestBuilderController::editsThatChangeNothingPushNothing()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    // Deleting and moving with nothing selected must be silent, without an empty step on the
    // stack.
    host.builder->onDeleteSelectedParameters();
    host.builder->onMoveSelectedParameters(Move::MoveUp);
    host.builder->selectParameters({ QStringLiteral("A") });
    // A is already first, so neither move can change the order.
    host.builder->onMoveSelectedParameters(Move::MoveUp);
    host.builder->onMoveSelectedParameters(Move::MoveTop);
    // The pane shows A unedited, so writing it back gives an equal form and must not push a step.
    host.builder->commitChanges();
    host.builder->updateParamDefFromConfigPanel();
    QCOMPARE(host.stack.undoCount(), 0);
    QVERIFY(host.builder->formDefinition() == sampleForm());
}

void TestBuilderController::addMenuAddsUniquelyNamedParametersAfterTheSelection()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    QMenu menu;
    host.builder->populateAddMenu(&menu);
    host.builder->populateAddMenu(&menu); // refilled, not doubled
    QList<QString> texts;
    for (QAction* action : menu.actions())
        texts.append(action->text());
    QCOMPARE(texts,
        (QList<QString> {
            "&Text", "&Number", "C&heckbox", "&Choice", "&List Box", "&File/Folder", "&Group" }));

    // The kinds stand in the same order as the menu's entries, so action i is expected to add
    // kinds.at(i).
    const QList<pd::SettingsKind> kinds { pd::SettingsKind::Text, pd::SettingsKind::Number,
        pd::SettingsKind::Checkbox, pd::SettingsKind::Dropdown, pd::SettingsKind::Listbox,
        pd::SettingsKind::File, pd::SettingsKind::Group };
    // G1 is the first member of G, at index 0, which makes the first addition land at index 1.
    host.builder->selectParameters({ QStringLiteral("G1") });
    for (int i = 0; i < menu.actions().size(); ++i) {
        menu.actions().at(i)->trigger();
        QCOMPARE(host.stack.undoCount(), i + 1);
        // An added parameter becomes the selection, and so the next addition follows it.
        const QString added = host.builder->primarySelection();
        const pd::Parameter* parameter
            = qruvbuilder::findParameter(host.builder->formDefinition(), added);
        QVERIFY(parameter);
        QCOMPARE(pd::settingsKind(parameter->settings), kinds.at(i));
        // Each lands inside the group, right after the one added before.
        const qruvbuilder::Location location
            = qruvbuilder::locate(const_cast<pd::Form&>(host.builder->formDefinition()), added);
        QCOMPARE(location.groupName, QStringLiteral("G"));
        // The index counts inside the group: the text, i = 0, sits at 1 behind G1, and the group
        // added last, i = 6, sits at 7.
        QCOMPARE(location.index, static_cast<std::size_t>(i + 1));
    }
    const pd::Parameter* choice
        = qruvbuilder::findParameter(host.builder->formDefinition(), QStringLiteral("CHOICE"));
    // A new choice parameter must come with its choices already present, even before the user
    // edits it.
    QVERIFY(choice && choice->choice.has_value() && choice->choice->choices.has_value());

    // A second text gets a name of its own.
    host.builder->addParameter(pd::SettingsKind::Text);
    host.builder->addParameter(pd::SettingsKind::Text);
    const QList<QString> names = qruvbuilder::allNames(host.builder->formDefinition());
    // The menu's first entry already took TEXT, so the two texts added here get the suffixes _1
    // and _2.
    QVERIFY(names.contains(QStringLiteral("TEXT_1")));
    QVERIFY(names.contains(QStringLiteral("TEXT_2")));
    // A set drops duplicates, so equal sizes prove that every name in the form is unique, members
    // of groups included.
    QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
}

void TestBuilderController::deleteRemovesTheSelectionWithItsMembersAndSelectsTheNext()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    // G1 is selected along with its own group. It must go once, as part of G, and not cause a
    // second removal or a second step.
    host.builder->selectParameters({ QStringLiteral("G"), QStringLiteral("G1") });
    host.builder->onDeleteSelectedParameters();
    QCOMPARE(topNames(host.builder->formDefinition()), (QList<QString> { "A", "B", "C" }));
    // The selection moves to the entry that followed the deleted group.
    QCOMPARE(host.builder->selectedParameters(), QList<QString> { "C" });
    QCOMPARE(host.stack.undoCount(), 1);

    host.builder->onDeleteSelectedParameters(); // C, the last: the one before follows
    QCOMPARE(host.builder->selectedParameters(), QList<QString> { "B" });

    host.builder->setForm(sampleForm(), QString());
    host.builder->selectParameters({ QStringLiteral("G1"), QStringLiteral("G2") });
    host.builder->onDeleteSelectedParameters(); // the emptied group follows
    QCOMPARE(host.builder->selectedParameters(), QList<QString> { "G" });
}

void TestBuilderController::permanentParametersAreNeverDeletedOrMoved()
{
    // The rest of the test relies on this name being in the list, so it is checked first.
    QVERIFY(
        QRUVGuiBuilderController::kPermanentParameters.contains(QStringLiteral("XFORMER_NAME")));
    Host host;
    pd::Form form;
    form.parameters.push_back(group(QStringLiteral("TRANSFORMER_GROUP"), {}));
    form.parameters.push_back(text(QStringLiteral("A")));
    std::vector<pd::Parameter> holding;
    holding.push_back(text(QStringLiteral("XFORMER_NAME")));
    // H itself has an ordinary name; what protects it is the permanent parameter among its
    // members.
    form.parameters.push_back(group(QStringLiteral("H"), std::move(holding)));
    host.builder->setForm(form, QString());

    // Selectable, but never deleted, cut or moved; nor is a group holding one.
    for (const QString& name : { QStringLiteral("TRANSFORMER_GROUP"), QStringLiteral("H") }) {
        host.builder->selectParameters({ name });
        QCOMPARE(host.builder->selectedParameters(), QList<QString> { name });
        // Zero means no direction is allowed, not even down for the group that stands first with
        // others below it.
        QCOMPARE(host.builder->allowedSelectionMoves(), 0);
        host.builder->onDeleteSelectedParameters();
        host.builder->onCutSelectedParameters();
        host.builder->onMoveSelectedParameters(Move::MoveTop);
        // The count is checked once after all three calls, and since it is zero for both names,
        // none of them pushed a step.
        QCOMPARE(host.stack.undoCount(), 0);
    }

    // Its name and group cannot be edited; its label can.
    host.builder->selectParameters({ QStringLiteral("XFORMER_NAME") });
    QRUVParameterDefinitionEditor* editor = host.builder->definitionEditor();
    // The name is locked by making the field read-only, the group by disabling its combo box,
    // while the label stays open.
    QVERIFY(editor->nameEdit()->isReadOnly());
    QVERIFY(!editor->groupCombo()->isEnabled());
    editor->labelEdit()->setText(QStringLiteral("Instance Name"));
    host.builder->commitChanges();
    // The label change is the first step in this test, so the commit worked and everything refused
    // above left no trace.
    QCOMPARE(host.stack.undoCount(), 1);
    QCOMPARE(
        qruvbuilder::findParameter(host.builder->formDefinition(), QStringLiteral("XFORMER_NAME"))
            ->label,
        QStringLiteral("Instance Name"));

    // With other parameters selected, only those are deleted.
    host.builder->selectParameters(
        { QStringLiteral("TRANSFORMER_GROUP"), QStringLiteral("A"), QStringLiteral("H") });
    // A mixed selection is not refused as a whole: A goes, while the permanent group and the group
    // holding a permanent member stay.
    host.builder->onDeleteSelectedParameters();
    QCOMPARE(
        topNames(host.builder->formDefinition()), (QList<QString> { "TRANSFORMER_GROUP", "H" }));
}

// The expected value is a set of flags. A direction is allowed when moving that way would change
// the order of the list that holds the selection.
void TestBuilderController::allowedMoves_data()
{
    QTest::addColumn<QList<QString>>("selection");
    QTest::addColumn<int>("moves");
    const int up = Move::MoveUp | Move::MoveTop;
    const int down = Move::MoveDown | Move::MoveBottom;
    QTest::newRow("nothing") << QList<QString> {} << 0;
    QTest::newRow("first") << QList<QString> { "A" } << down;
    QTest::newRow("last") << QList<QString> { "C" } << up;
    QTest::newRow("middle") << QList<QString> { "B" } << (up | down);
    QTest::newRow("block at the top") << QList<QString> { "A", "B" } << down;
    // A cannot rise, but G can still close up to it across B, so upward moves stay allowed
    // although the selection touches the top.
    QTest::newRow("gap from the top") << QList<QString> { "A", "G" } << (up | down);
    // The mirror case: C is already last, but B can still move down past G.
    QTest::newRow("gap to the bottom") << QList<QString> { "B", "C" } << (up | down);
    // With every entry selected there is nothing to move past in either direction.
    QTest::newRow("all of a list") << QList<QString> { "A", "B", "G", "C" } << 0;
    // G1 is judged within its own group: it is first there, so it may only go down past G2.
    QTest::newRow("first member") << QList<QString> { "G1" } << down;
    // Entries of different lists have no common order, so they cannot be moved together.
    QTest::newRow("members of two lists") << QList<QString> { "A", "G1" } << 0;
}

void TestBuilderController::allowedMoves()
{
    QFETCH(QList<QString>, selection);
    QFETCH(int, moves);
    Host host;
    host.builder->setForm(sampleForm(), QString());
    host.builder->selectParameters(selection);
    QCOMPARE(host.builder->allowedSelectionMoves(), moves);
}

// The selected entries end up next to each other in their old relative order, whatever gaps lay
// between them.
void TestBuilderController::movesShiftTheSelectionAsOneBlock_data()
{
    QTest::addColumn<QList<QString>>("selection");
    QTest::addColumn<int>("move");
    QTest::addColumn<QList<QString>>("order");
    // The block starts at index 2 and rises to 1, so B drops behind it.
    QTest::newRow("up") << QList<QString> { "G", "C" } << int(Move::MoveUp)
                        << QList<QString> { "A", "G", "C", "B" };
    // The first selected entry is already at the top, so the move only closes the gap: G comes up
    // beside A.
    QTest::newRow("up with a gap from the top") << QList<QString> { "A", "G" } << int(Move::MoveUp)
                                                << QList<QString> { "A", "G", "B", "C" };
    // The block's last entry goes from index 1 to 2, so G passes to the front.
    QTest::newRow("down") << QList<QString> { "A", "B" } << int(Move::MoveDown)
                          << QList<QString> { "G", "A", "B", "C" };
    QTest::newRow("top") << QList<QString> { "B", "C" } << int(Move::MoveTop)
                         << QList<QString> { "B", "C", "A", "G" };
    // A and G were apart, yet both land at the end, A still ahead of G.
    QTest::newRow("bottom") << QList<QString> { "A", "G" } << int(Move::MoveBottom)
                            << QList<QString> { "B", "C", "A", "G" };
}

void TestBuilderController::movesShiftTheSelectionAsOneBlock()
{
    QFETCH(QList<QString>, selection);
    QFETCH(int, move);
    QFETCH(QList<QString>, order);
    Host host;
    host.builder->setForm(sampleForm(), QString());
    host.builder->selectParameters(selection);
    // The table carries the move as an int, so it is cast back to the enumeration here.
    host.builder->onMoveSelectedParameters(static_cast<Move>(move));
    QCOMPARE(topNames(host.builder->formDefinition()), order);
    // Moved entries stay selected, so the same move can be repeated without selecting them again.
    QCOMPARE(host.builder->selectedParameters(), selection);
    QCOMPARE(host.stack.undoCount(), 1);
    // The group kept its members.
    const pd::Parameter* g
        = qruvbuilder::findParameter(host.builder->formDefinition(), QStringLiteral("G"));
    // Moving a group must carry its members along; the order of top-level names alone would not
    // show a loss.
    QVERIFY(g && qruvbuilder::membersOf(*g)->size() == 2);
}

void TestBuilderController::signalsFollowEditsAndSelection()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    // The spies are attached after the form is loaded, so signals from setForm are not counted.
    QSignalSpy changed(host.builder.get(), &QRUVGuiBuilderController::parametersChanged);
    QSignalSpy selection(host.builder.get(), &QRUVGuiBuilderController::selectionChanged);
    QSignalSpy primary(host.builder.get(), &QRUVGuiBuilderController::primarySelectionChanged);

    host.builder->selectParameters({ QStringLiteral("B") });
    // Selecting is no change to the form, so only the two selection signals fire.
    QCOMPARE(changed.count(), 0);
    QCOMPARE(selection.count(), 1);
    QCOMPARE(primary.count(), 1);
    QCOMPARE(primary.last().at(0).toString(), QStringLiteral("B"));

    host.builder->onMoveSelectedParameters(Move::MoveDown);
    QCOMPARE(changed.count(), 1);
    QVERIFY(primary.count() >= 2); // the allowed moves changed with the form

    host.stack.undo();
    // Undo alters the form as much as the edit did, so it has to announce it as well.
    QCOMPARE(changed.count(), 2);

    host.builder->deselectAll();
    // Clearing the selection is announced with an empty name, which listeners must be ready for.
    QCOMPARE(primary.last().at(0).toString(), QString());
    QVERIFY(host.builder->selectedParameters().isEmpty());
}

void TestBuilderController::withoutAStackEditsApplyAtOnce()
{
    QWidget window;
    TestContext context;
    // The callback is given no stack here, so the builder has to carry out the edit itself instead
    // of pushing it.
    TestCallback callback(nullptr);
    // The builder is declared last and is therefore destroyed first, while the window, context and
    // callback it was given still exist.
    QRUVGuiBuilderController builder(context, callback, window);
    builder.setForm(sampleForm(), QString());
    builder.selectParameters({ QStringLiteral("A") });
    builder.onDeleteSelectedParameters();
    QCOMPARE(topNames(builder.formDefinition()), (QList<QString> { "B", "G", "C" }));
}

void TestBuilderController::destructorTouchesNeitherContextNorCallback()
{
    // The editor's window destroys the context and the callback before the builder.
    QWidget window;
    QRUVApplicationOperationStack stack;
    auto context = std::make_unique<TestContext>();
    auto callback = std::make_unique<TestCallback>(&stack);
    auto builder = std::make_unique<QRUVGuiBuilderController>(*context, *callback, window);
    context->setForm(builder->formDefinition());
    builder->setForm(sampleForm(), QString());
    builder->selectParameters({ QStringLiteral("G2") });
    // This leaves one step on the stack, which is needed for the undo and redo after the builder
    // is gone.
    builder->addParameter(pd::SettingsKind::Text);
    // A QPointer turns null when its widget is deleted, so it can tell safely whether the panes
    // still exist.
    QPointer<QWidget> preview = builder->previewPane();
    QPointer<QWidget> configuration = builder->configurationPane();
    // The builder was constructed on references to both objects. Once they are gone, its
    // destructor must not call either of them.
    context.reset();
    callback.reset();
    builder.reset();
    // No layout took the panes over in this test, yet they must not outlive the builder.
    QVERIFY(!preview);
    QVERIFY(!configuration);
    // The builder's steps outlive it and then do nothing.
    stack.undo();
    stack.redo();
    // Clearing discards the steps themselves, which must also work without the builder.
    stack.clear();
}

QTEST_MAIN(TestBuilderController)
// Undo and redo put a form back through assignForm: the form comes out equal to the one put
// back whatever changed, and the answer says whether anything did.
void TestBuilderController::assignFormMakesTheFormsEqual_data()
{
    QTest::addColumn<FormChange>("change");
    QTest::addColumn<bool>("changes");
    // Assigning an equal form has to answer false, so that a caller can tell that nothing
    // happened.
    QTest::newRow("nothing") << FormChange([](pd::Form&) {}) << false;
    QTest::newRow("title") << FormChange([](pd::Form& f) { f.title = QStringLiteral("T"); })
                           << true;
    // Index 1 is B, an entry in the middle, so a difference past the first parameter has to be
    // noticed.
    QTest::newRow("one label") << FormChange([](pd::Form& f) { f.parameters[1].label = "X"; })
                               << true;
    // Index 2 is the group G. Its first member is changed while the group's own fields stay equal,
    // so the comparison has to reach into the members.
    QTest::newRow("a member") << FormChange([](pd::Form& f) {
        std::get<pd::GroupSettings>(f.parameters[2].settings).children[0].name = "M";
    }) << true;
    // Lists of different length, shorter here and longer in the next row, must be brought to the
    // source's length as well as its values.
    QTest::newRow("one fewer") << FormChange([](pd::Form& f) { f.parameters.pop_back(); }) << true;
    QTest::newRow("one more") << FormChange([](pd::Form& f) { f.parameters.push_back(text("D")); })
                              << true;
}

void TestBuilderController::assignFormMakesTheFormsEqual()
{
    QFETCH(FormChange, change);
    QFETCH(bool, changes);
    // Source and target start equal and only the source is changed, so the row's change is the
    // whole difference between them.
    pd::Form source = sampleForm();
    change(source);
    pd::Form target = sampleForm();
    // This call does the assignment as well as giving the answer, so the comparisons below have to
    // come after it.
    QCOMPARE(qruvbuilder::assignForm(target, source), changes);
    QVERIFY(target == source);
    QCOMPARE(qruvbuilder::allNames(target), qruvbuilder::allNames(source));
}

#include "tst_builder_controller.moc"
