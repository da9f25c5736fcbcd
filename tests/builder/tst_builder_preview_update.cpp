// The builder's preview kept up to date in place: a change that keeps the form's shape
// replaces only the changed parameters' widgets, and the preview then looks and answers as a
// view built afresh over the same form; any other change builds a new view.

#include "builderpanes.h"

#include "qruvbuilderoperations.h"
#include "qruvbuilderpreviewpane.h"
#include "qruvparameter.h"
#include "qruvparameterdefinitioneditor.h"
#include "qruvqueryview.h"
#include "uiparammodelformchanges.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace buildertest;

namespace {

// The order matters. Posted events go first, as handling them can schedule deletions. Deferred
// deletes are then asked for by type, because ordinary event processing leaves those posted
// outside a running event loop waiting. The last pass handles what the first two caused, such as
// repaints. Without the middle step a replaced view would linger, and a test could not tell a kept
// view from one about to go.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Counts the paint events of the parameter widgets of a view, by name.
class FieldPaints : public QObject
{
public:
    // Takes the widgets the view has at this moment. A widget put in later has no filter and is
    // not counted, so build this after the view is complete and before the events to be counted
    // are processed. The filter sits on the parameter widgets themselves, so a paint event sent to
    // a child inside one is not counted.
    explicit FieldPaints(QRUVQueryView& view)
    {
        for (QRUVParameter* widget : view.parameterWidgets()) {
            widget->installEventFilter(this);
            m_names.insert(widget, widget->name());
        }
    }

    // A name gets an entry with its first paint, so an empty hash means that no watched widget was
    // painted at all.
    QHash<QString, int> counts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++counts[m_names.value(watched)];
        // False lets the event go on to the widget; true would swallow it, and the fields would
        // never be drawn.
        return false;
    }

private:
    QHash<const QObject*, QString> m_names;
};

void describeRows(const QFormLayout* layout, QList<QString>& rows);

// Puts names, classes, texts and states into the description but no addresses or geometry, so two
// separately built views give equal text when they show the same thing. The class name is what
// tells a text field from a checkbox of the same name.
QString describeWidget(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("-");
    QString text = widget->objectName() + QLatin1Char('<')
        + QString::fromLatin1(widget->metaObject()->className()) + QLatin1Char('>');
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        text += QLatin1Char('"') + label->text() + QLatin1Char('"');
    if (const auto* parameter = qobject_cast<const QRUVParameter*>(widget)) {
        text += QStringLiteral(" value=") + parameter->value();
        text += parameter->isEnabled() ? QStringLiteral(" enabled") : QStringLiteral(" disabled");
        text += parameter->isValid() ? QStringLiteral(" valid") : QStringLiteral(" invalid");
    }
    return text;
}

// Every row of a form view, depth first: what each holds, with the parameter widgets' values
// and states, and whether it is shown.
void describeRows(const QFormLayout* layout, QList<QString>& rows)
{
    for (int row = 0; row < layout->rowCount(); ++row) {
        QString text;
        for (QFormLayout::ItemRole role :
            { QFormLayout::LabelRole, QFormLayout::FieldRole, QFormLayout::SpanningRole }) {
            const QLayoutItem* item = layout->itemAt(row, role);
            // A cell without a widget adds nothing, but its row is still appended below, so a row
            // missing from one view shows up as a difference in the lists.
            if (!item || !item->widget())
                continue;
            text += describeWidget(item->widget());
            // Asked relative to the form's own parent, so the answer depends on whether the row
            // itself is hidden and not on whether the window is on screen.
            text += item->widget()->isVisibleTo(layout->parentWidget())
                ? QStringLiteral(" shown; ")
                : QStringLiteral(" hidden; ");
        }
        rows.append(text);
        for (QFormLayout::ItemRole role : { QFormLayout::FieldRole, QFormLayout::SpanningRole }) {
            const QLayoutItem* item = layout->itemAt(row, role);
            const QWidget* widget = item ? item->widget() : nullptr;
            const auto* parameter = qobject_cast<const QRUVParameter*>(widget);
            // The members of a group sit in a form layout on a box directly inside the group's
            // widget. The search finds boxes at any depth, so the parent check below takes just
            // this group's own; the box of a group nested within it is reached by the recursion,
            // and its rows are not listed twice at this level.
            for (const QWidget* box :
                widget ? widget->findChildren<QWidget*>() : QList<QWidget*>()) {
                if (auto* members = qobject_cast<const QFormLayout*>(box->layout());
                    members && parameter && box->parentWidget() == parameter)
                    describeRows(members, rows);
            }
        }
    }
}

// Besides the rows, checks the view's lookup by name: each widget has to be the one found under
// its name. Pointer identity is written as "itself" or "other", which makes it comparable between
// views. A widget replaced in the layout but not in the index would read "other".
QList<QString> describeView(const QRUVQueryView& view)
{
    QList<QString> rows;
    // Relies on the form layout being the first item of the content widget's layout; neither the
    // layout nor the cast is checked for null.
    const auto* top = view.contentWidget()->layout();
    describeRows(qobject_cast<const QFormLayout*>(top->itemAt(0)->layout()), rows);
    for (const QRUVParameter* widget : view.parameterWidgets()) {
        rows.append(QStringLiteral("indexed ") + widget->name() + QStringLiteral(" -> ")
            + (view.parameterNamed(widget->name()) == widget ? QStringLiteral("itself")
                                                             : QStringLiteral("other")));
    }
    return rows;
}

// What a view built afresh over the builder's form shows.
QList<QString> describeFreshView(Host& host)
{
    // A model form of its own, made from the definition alone, so values typed into the preview
    // cannot leak into the expected rows. Being declared before the window, it is destroyed after
    // the view that the window owns.
    pm::Form form(host.builder->formDefinition(), &host.context);
    QWidget window;
    auto* view = new QRUVQueryView(form, &window, nullptr, nullptr, false);
    view->setObjectName(QStringLiteral("builderPreviewView"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(view);
    window.show();
    const QList<QString> rows = describeView(*view);
    window.hide();
    return rows;
}

// The name serves as the label too, and the default is the literal 0. Giving it the name of an
// existing parameter changes that parameter's kind while its name and place stay.
pd::Parameter checkbox(const QString& name)
{
    return pd::Parameter(name, name, pd::Parameter::LiteralType { 0 }, pd::CheckboxSettings {});
}

using FormEdit = std::function<void(pd::Form&)>;

// The group is expected at index 2 of the sample form; std::get throws when another kind of
// parameter stands there. The index into the children is not checked. An edit that moves the group
// has to call this first.
pd::Parameter& member(pd::Form& form, int index)
{
    return std::get<pd::GroupSettings>(form.parameters[2].settings).children[index];
}

} // namespace

// Lets an edit function be a column of test data. The macro has to stand at global scope, outside
// the unnamed namespace that holds the alias.
Q_DECLARE_METATYPE(FormEdit)

class TestBuilderPreviewUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { qRegisterMetaType<FormEdit>(); }
    void editsThatKeepTheShapeMatchAFreshView_data();
    void editsThatKeepTheShapeMatchAFreshView();
    void shapeChangesBuildANewView_data();
    void shapeChangesBuildANewView();
    void renameUndoRedoFollowsInPlace();
    void valuesEnteredInThePreviewStartOverAsInANewView();
    void previewDefaultsReachTheReplacedField();
    void replacedFieldKeepsItsTabPlaceAndFocus_data();
    void replacedFieldKeepsItsTabPlaceAndFocus();
    void aNewViewIsPaintedOnlyAsItIsLaidOut();
    void theOutlineShowsOnlyWhileSomethingIsSelected();
};

// Each row pairs an edit with the name to select afterwards. The selection is restored together
// with the edited form, so a row that renames gives the new name: after A becomes A2, selecting
// "A" would find nothing.
void TestBuilderPreviewUpdate::editsThatKeepTheShapeMatchAFreshView_data()
{
    QTest::addColumn<FormEdit>("edit");
    QTest::addColumn<QString>("selected");
    QTest::newRow("rename first") << FormEdit([](pd::Form& f) { f.parameters[0].name = "A2"; })
                                  << QStringLiteral("A2");
    QTest::newRow("relabel last") << FormEdit([](pd::Form& f) { f.parameters[3].label = "Sea"; })
                                  << QStringLiteral("C");
    QTest::newRow("rename member")
        << FormEdit([](pd::Form& f) { member(f, 0).name = "G1X"; }) << QStringLiteral("G1X");
    // A change of kind under the same name and at the same place still counts as keeping the
    // shape.
    QTest::newRow("text becomes checkbox")
        << FormEdit([](pd::Form& f) { f.parameters[1] = checkbox("B"); }) << QStringLiteral("B");
    QTest::newRow("new default") << FormEdit([](pd::Form& f) {
        f.parameters[1].defaultValue = QVariant("other");
    }) << QStringLiteral("B");
    QTest::newRow("choice member loses a choice")
        << FormEdit([](pd::Form& f) { member(f, 1) = dropdown("G2", { "x" }); })
        << QStringLiteral("G2");
    // Two changes in one step, on either side of the untouched group, so more than one widget has
    // to be replaced in the same update.
    QTest::newRow("two parameters") << FormEdit([](pd::Form& f) {
        f.parameters[0].name = "A2";
        f.parameters[3].name = "C2";
    }) << QStringLiteral("C2");
}

void TestBuilderPreviewUpdate::editsThatKeepTheShapeMatchAFreshView()
{
    QFETCH(FormEdit, edit);
    QFETCH(QString, selected);
    Host host;
    host.builder->setForm(sampleForm(), QString());
    place(host);
    QRUVBuilderPreviewPane* pane = previewOf(host);
    // The guarded pointer turns null if the view is deleted. Comparing it right after the edit
    // shows that the pane still uses the same view; testing it after settle() shows that the view
    // was not merely waiting for a deferred delete.
    const QPointer<QRUVQueryView> view = pane->view();

    pd::Form after = host.builder->formDefinition();
    edit(after);
    host.builder->restoreState(QRUVBuilderState { after, { selected } });
    // Makes sure the edit arrived in the builder; otherwise both descriptions below could agree on
    // an unchanged form.
    QVERIFY(host.builder->formDefinition() == after);
    QCOMPARE(pane->view(), view.data());
    settle();
    QVERIFY(view);
    QCOMPARE(describeView(*view), describeFreshView(host));

    // The pane names, outlines and reports the new widgets.
    QRUVParameter* field = qobject_cast<QRUVParameter*>(pane->parameterWidget(selected));
    QVERIFY(field);
    QCOMPARE(pane->parameterAt(field), selected);
    // A field may have no separate label, so the label is looked up only where there is one.
    if (field->labelWidget())
        QCOMPARE(pane->parameterAt(field->labelWidget()), selected);
    QVERIFY(!pane->outlineRect(selected).isEmpty());
    // The click must resolve to the replaced field. If the pane still mapped the position or
    // widget to something else, the selection would change from what was restored.
    QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QCOMPARE(host.builder->selectedParameters(), QList<QString> { selected });
}

// Each of these edits must be refused as an in-place update, either because the list or nesting of
// parameters changes or because the change lies outside a single plain field.
void TestBuilderPreviewUpdate::shapeChangesBuildANewView_data()
{
    QTest::addColumn<FormEdit>("edit");
    QTest::newRow("parameter added")
        << FormEdit([](pd::Form& f) { f.parameters.push_back(text("D")); });
    QTest::newRow("parameter removed")
        << FormEdit([](pd::Form& f) { f.parameters.erase(f.parameters.begin()); });
    // The number of parameters stays the same here, but a plain field and the group trade places.
    QTest::newRow("parameters swapped kinds")
        << FormEdit([](pd::Form& f) { std::swap(f.parameters[1], f.parameters[2]); });
    // The member is copied before the erase, since erasing from the vector invalidates references
    // to its elements.
    QTest::newRow("member moved out") << FormEdit([](pd::Form& f) {
        pd::Parameter moved = member(f, 0);
        auto& members = std::get<pd::GroupSettings>(f.parameters[2].settings).children;
        members.erase(members.begin());
        f.parameters.push_back(moved);
    });
    // Relabelling a plain field keeps the view, but the same change to a group, whose widget holds
    // its members, does not.
    QTest::newRow("group relabelled")
        << FormEdit([](pd::Form& f) { f.parameters[2].label = "Gee"; });
    QTest::newRow("title") << FormEdit([](pd::Form& f) { f.title = QStringLiteral("Other"); });
}

void TestBuilderPreviewUpdate::shapeChangesBuildANewView()
{
    QFETCH(FormEdit, edit);
    Host host;
    host.builder->setForm(sampleForm(), QString());
    place(host);
    QRUVBuilderPreviewPane* pane = previewOf(host);
    const QRUVQueryView* before = pane->view();

    pd::Form after = host.builder->formDefinition();
    edit(after);
    // Has to run before restoreState(), while the model form still holds the old definition. An
    // empty optional means that the difference cannot be expressed as a set of changed parameters.
    QVERIFY(!pm::changedParameters(*host.builder->modelForm(), after).has_value());
    host.builder->restoreState(QRUVBuilderState { after, {} });
    // Compared before settle(), while the replaced view still awaits its deletion, so the new view
    // cannot have been given the old address.
    QVERIFY(pane->view() != before);
    settle();
    QCOMPARE(describeView(*pane->view()), describeFreshView(host));
}

void TestBuilderPreviewUpdate::renameUndoRedoFollowsInPlace()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    place(host);
    QRUVBuilderPreviewPane* pane = previewOf(host);
    const QPointer<QRUVQueryView> view = pane->view();
    host.builder->selectParameters({ QStringLiteral("G1") });
    QRUVParameterDefinitionEditor* editor = host.builder->definitionEditor();

    // Each round goes G1 to MEMBER, back, forward and back again, so it ends where it began. The
    // second round shows that parameters and widgets put back by undo can themselves be renamed
    // and replaced again.
    for (int round = 0; round < 2; ++round) {
        // Setting the text only fills the editor; commitChanges() turns it into the undo step that
        // the stack then takes back.
        editor->nameEdit()->setText(QStringLiteral("MEMBER"));
        host.builder->commitChanges();
        QCOMPARE(host.builder->selectedParameters(), QList<QString> { "MEMBER" });
        QVERIFY(pane->parameterWidget(QStringLiteral("MEMBER")));
        QVERIFY(!pane->parameterWidget(QStringLiteral("G1")));
        host.stack.undo();
        // Looked up before settle(): the pane must know the new names as soon as the undo returns,
        // not after further events.
        QVERIFY(pane->parameterWidget(QStringLiteral("G1")));
        QVERIFY(!pane->parameterWidget(QStringLiteral("MEMBER")));
        QCOMPARE(host.builder->selectedParameters(), QList<QString> { "G1" });
        settle();
        QCOMPARE(describeView(*view), describeFreshView(host));
        host.stack.redo();
        QVERIFY(pane->parameterWidget(QStringLiteral("MEMBER")));
        settle();
        QCOMPARE(describeView(*view), describeFreshView(host));
        host.stack.undo();
        settle();
    }
    QCOMPARE(pane->view(), view.data());
    QVERIFY(host.builder->formDefinition() == sampleForm());
    QCOMPARE(describeView(*view), describeFreshView(host));
}

// The edit touches only A, so C's widget could stay as it is with "typed" in it. A new view would
// start C from its default, so the in-place update has to reset the unchanged fields as well; C is
// expected to be empty again.
void TestBuilderPreviewUpdate::valuesEnteredInThePreviewStartOverAsInANewView()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    place(host);
    QRUVBuilderPreviewPane* pane = previewOf(host);
    qobject_cast<QRUVParameter*>(pane->parameterWidget(QStringLiteral("C")))
        ->setToValue(QStringLiteral("typed"));
    pd::Form after = host.builder->formDefinition();
    after.parameters[0].label = QStringLiteral("Ay");
    host.builder->restoreState(QRUVBuilderState { after, {} });
    settle();
    QCOMPARE(host.builder->modelForm()->parameterByName(QStringLiteral("C"))->value(), QString());
    QCOMPARE(describeView(*pane->view()), describeFreshView(host));
}

// Follows a default value the other way round, from the model form into the builder's definition
// and back into the preview. The view must stay the same while A's field shows the new value.
void TestBuilderPreviewUpdate::previewDefaultsReachTheReplacedField()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    place(host);
    QRUVBuilderPreviewPane* pane = previewOf(host);
    const QRUVQueryView* view = pane->view();
    // What "use as defaults" does: the default value set in the model form.
    QVERIFY(host.builder->modelForm()->setDefaultValue(QStringLiteral("A"), QStringLiteral("new")));
    settle();
    QCOMPARE(host.builder->formDefinition().parameters[0].defaultValue->toString(),
        QStringLiteral("new"));
    QCOMPARE(pane->view(), view);
    QCOMPARE(qobject_cast<QRUVParameter*>(pane->parameterWidget(QStringLiteral("A")))->value(),
        QStringLiteral("new"));
    QCOMPARE(describeView(*pane->view()), describeFreshView(host));
    // The replaced model parameter reports its own default values too.
    QVERIFY(
        host.builder->modelForm()->setDefaultValue(QStringLiteral("A"), QStringLiteral("again")));
    settle();
    QCOMPARE(host.builder->formDefinition().parameters[0].defaultValue->toString(),
        QStringLiteral("again"));
}

// The index counts depth first and includes the group itself: A is 0, B 1, the group 2, its
// members 3 and 4, and C 5. The same number addresses the model form and the view's widget list.
void TestBuilderPreviewUpdate::replacedFieldKeepsItsTabPlaceAndFocus_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("toCheckbox");
    QTest::newRow("first") << 0 << false;
    QTest::newRow("middle") << 1 << true;
    QTest::newRow("member") << 3 << false;
    QTest::newRow("last") << 5 << true;
}

// A dialog-like window: the view of `form`, then an OK button; the names of the parameters
// (or of the button) Tab stops at, from the window's first stop on.
QList<QString> tabStopNames(QWidget& window)
{
    QList<QString> names;
    QWidget* start = window.nextInFocusChain();
    QWidget* widget = start;
    // The focus chain is a ring, so the walk ends on returning to its start. A widget with a focus
    // proxy is passed over, because the proxy takes the focus and is counted in its own right.
    do {
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy()
            && widget->isVisibleTo(&window) && window.isAncestorOf(widget)) {
            // Tab often stops at an editor inside a parameter widget, so the nearest enclosing
            // parameter gives the name; for a group member that is the member, not the group. The
            // ancestor test above guarantees that the climb ends at the window at the latest,
            // which is the case for the OK button.
            QWidget* owner = widget;
            while (owner && !qobject_cast<QRUVParameter*>(owner) && owner != &window)
                owner = owner->parentWidget();
            names.append(owner == &window ? widget->objectName() : owner->objectName());
        }
        widget = widget->nextInFocusChain();
    } while (widget != start);
    return names;
}

void TestBuilderPreviewUpdate::replacedFieldKeepsItsTabPlaceAndFocus()
{
    QFETCH(int, index);
    QFETCH(bool, toCheckbox);
    pd::Form definition = sampleForm();
    pm::Form form(definition);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* view = new QRUVQueryView(form, &window);
    layout->addWidget(view);
    auto* ok = new QPushButton(QStringLiteral("OK"), &window);
    ok->setObjectName(QStringLiteral("ok"));
    layout->addWidget(ok);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QList<QString> before = tabStopNames(window);
    // Guards against comparing lists that are nearly empty: A, B, G1, G2, C and the button make
    // six.
    QVERIFY(before.size() >= 6);

    QRUVParameter* old = view->parameterWidgets().at(index);
    // Focus is put on the old field before the swap, so that the check further down can tell
    // whether it passed to the replacement.
    old->setFocus();
    pd::Parameter replacement = old->parameter().definition();
    if (toCheckbox)
        replacement = checkbox(replacement.name);
    else
        replacement.label = QStringLiteral("Changed");
    // The model is changed first, since the view then builds its widget from the parameter now at
    // this index. The old parameter comes back to the caller, who keeps it alive while the old
    // widget still refers to it.
    std::unique_ptr<pm::Parameter> retired(form.replaceParameter(index, replacement));
    QVERIFY(retired);
    const QRUVQueryView::RetiredWidget gone = view->replaceParameterWidget(index);
    QCOMPARE(gone.widget, old);
    // The view has let go of both, so the caller deletes them. The widgets go before the parameter
    // they were showing; the label may be null, which delete accepts.
    delete gone.label;
    delete gone.widget;
    retired.reset();
    QCoreApplication::processEvents();

    QRUVParameter* widget = view->parameterWidgets().at(index);
    QVERIFY(widget != old);
    QCOMPARE(view->parameterNamed(replacement.name), widget);
    QVERIFY(widget->isVisible());
    // Both kinds of replacement keep the name, so the list must match the earlier one entry by
    // entry; a new field left at the end of the chain would appear after "ok".
    QCOMPARE(tabStopNames(window), before);
    // The focus may rest on the parameter widget itself or on an editor within it.
    QVERIFY(QApplication::focusWidget()
        && (QApplication::focusWidget() == widget
            || widget->isAncestorOf(QApplication::focusWidget())));
    // A view built afresh over the same form stops at the same fields.
    QWidget freshWindow;
    auto* freshLayout = new QVBoxLayout(&freshWindow);
    pm::Form freshForm(form.definition());
    freshLayout->addWidget(new QRUVQueryView(freshForm, &freshWindow));
    auto* freshOk = new QPushButton(QStringLiteral("OK"), &freshWindow);
    freshOk->setObjectName(QStringLiteral("ok"));
    freshLayout->addWidget(freshOk);
    freshWindow.show();
    QCOMPARE(tabStopNames(window), tabStopNames(freshWindow));
}

void TestBuilderPreviewUpdate::aNewViewIsPaintedOnlyAsItIsLaidOut()
{
    // The view a form replaces goes later; its going repaints nothing of the new one, nor do
    // the layout passes of a new view with nothing selected. The scroll area shows or hides
    // its scroll bars after the first paint, which lays the form out and paints it once more.
    Host host;
    // The pane is placed and settled before the form is set, so the new view replaces one already
    // on screen and the first paints of the pane are over.
    place(host);
    settle();
    host.builder->setForm(sampleForm(), QString());
    QRUVBuilderPreviewPane* pane = previewOf(host);
    QVERIFY(pane->view());
    // Installed before any further event is processed, so the very first paint is counted as well.
    FieldPaints paints(*pane->view());
    for (int pass = 0; pass < 5; ++pass)
        settle();
    // Without this the loop below would pass trivially if nothing had been painted or the filter
    // had missed the widgets.
    QVERIFY(!paints.counts.isEmpty());
    for (auto it = paints.counts.cbegin(); it != paints.counts.cend(); ++it)
        QVERIFY2(it.value() <= 2, qPrintable(it.key() + QStringLiteral(" painted %1 times").arg(it.value())));

    // The form's content laid out again (a resize, a field's new size) with nothing selected.
    paints.counts.clear();
    // The event queue takes ownership of the posted event, hence no delete. A layout request makes
    // the content lay itself out again although no size has changed, so no field has a reason to
    // repaint.
    QCoreApplication::postEvent(pane->view()->contentWidget(), new QEvent(QEvent::LayoutRequest));
    for (int pass = 0; pass < 3; ++pass)
        settle();
    QVERIFY2(paints.counts.isEmpty(), qPrintable(paints.counts.keys().join(QLatin1Char(' '))));
}

void TestBuilderPreviewUpdate::theOutlineShowsOnlyWhileSomethingIsSelected()
{
    Host host;
    host.builder->setForm(sampleForm(), QString());
    place(host);
    settle();
    QRUVBuilderPreviewPane* pane = previewOf(host);
    // Grabbed after settle(), once layout and scroll bars have come to rest, because the
    // comparisons below are exact to the pixel.
    const QImage unselected = pane->grab().toImage();

    host.builder->selectParameters({ QStringLiteral("B") });
    settle();
    const QRect outline = pane->outlineRect(QStringLiteral("B"));
    QVERIFY(!outline.isEmpty());
    const QImage selected = pane->grab().toImage();
    QVERIFY(selected != unselected);

    host.builder->selectParameters({});
    settle();
    // Equal to the first image, so clearing the selection leaves no trace of the outline behind.
    QCOMPARE(pane->grab().toImage(), unselected);

    // Shown again over a new view of the form.
    host.builder->setForm(sampleForm(), QString());
    // Selected before the new view has been laid out, so the outline has to follow the field to
    // its final place to match the earlier image.
    host.builder->selectParameters({ QStringLiteral("B") });
    settle();
    QCOMPARE(pane->grab().toImage(), selected);
}

QTEST_MAIN(TestBuilderPreviewUpdate)
#include "tst_builder_preview_update.moc"
