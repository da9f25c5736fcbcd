/*
 * Builds a scrolling page of widgets from a form's parameters and keeps its lookups in step when
 * one widget is swapped for another. The constructor walks the parameter tree through
 * addParameter, which picks a widget class by kind, puts its rows into a form layout and descends
 * into groups. The list m_widgets, the name index m_byName, the layout map m_layoutOf and the
 * validator set m_validateFields describe the same widgets, so replaceParameterWidget has to
 * update them together. Layout requests from the content pass through eventFilter into
 * fitToContent, which adjusts the scroll area's minimum size to the scroll bar policies.
 */
#include "qruvqueryview.h"

#include "qruvparameterchoice.h"
#include "qruvparametergroup.h"
#include "qruvparameterguilinetable.h"
#include "qruvparametertext.h"
#include "uiparammodelform.h"
#include "uiparammodelsettings.h"
#include "uiparammodelvalidator.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace pm = ui::param::model;
namespace pd = ui::param::def;

QRUVQueryView::QRUVQueryView(pm::Form& form, QWidget* parent, QRUVFormatPrompt* formatPrompt,
    QDialog* dialog, bool trackValidity)
    : QWidget(parent)
    , m_form(form)
    , m_formatPrompt(formatPrompt)
    , m_dialog(dialog)
    , m_trackValidity(trackValidity)
{
    // The validator set must exist before the parameters are added, because followValidity puts
    // each widget's validator into it.
    m_validateFields = new pm::ValidateFields(this);

    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("queryViewScrollArea"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // Without this the scroll area itself would be a Tab stop in front of the fields.
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_outerLayout->addWidget(m_scrollArea);

    // Created without a parent: setWidget below hands the content to the scroll area, which then
    // owns it.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("queryViewContent"));
    auto* contentLayout = new QVBoxLayout(m_content);
    auto* topLayout = new QFormLayout;
    topLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_formLayouts.append(topLayout);
    contentLayout->addLayout(topLayout);
    contentLayout->addStretch(1);
    for (pm::Parameter* parameter : form.topLevelParameters())
        addParameter(*parameter, topLayout, m_content);
    // The scroll area fits the content to its viewport: the size setWidget first gives a
    // content never resized (its size hint) would lay the whole form out for nothing.
    m_content->resize(m_content->size());
    m_scrollArea->setWidget(m_content);
    m_content->installEventFilter(this);
}

QRUVQueryView::~QRUVQueryView() = default;

// The caller's parent owns the new widget. The kind is read on each call, so a parameter whose
// kind has changed gets a widget of another class when it is replaced.
QRUVParameter* QRUVQueryView::createWidget(pm::Parameter& parameter, QWidget* parent)
{
    const pd::IUIContext* context = m_form.context();
    const pd::Parameter& definition = parameter.definition();
    switch (parameter.kind()) {
    case pd::SettingsKind::Group:
        return new QRUVParameterGroup(parameter, context, parent);
    case pd::SettingsKind::Table:
        return new QRUVParameterGuiLineTable(parameter, context, parent);
    case pd::SettingsKind::Listbox:
        return new QRUVParameterListBox(parameter, context, parent);
    case pd::SettingsKind::Dropdown:
        return new QRUVParameterChoice(parameter, context, parent);
    case pd::SettingsKind::Checkbox:
        return new QRUVParameterCheckBox(parameter, context, parent);
    case pd::SettingsKind::Number:
        return new QRUVParameterNumber(parameter, context, parent);
    case pd::SettingsKind::File:
        return new QRUVParameterFile(parameter, context, parent);
    case pd::SettingsKind::Text:
        if (pm::isMultiLineText(definition))
            return new QRUVParameterMultiLineText(parameter, context, parent);
        return new QRUVParameterText(parameter, context, parent);
    default:
        // Kinds without a widget of their own are edited as their value text.
        return new QRUVParameterText(parameter, context, parent);
    }
}

// Appends the parameter and then, depth first, its descendants, so a group comes before its
// members in m_widgets. replaceParameterWidget uses one index for both m_widgets and the form's
// parameters(), so the two orders have to agree.
void QRUVQueryView::addParameter(pm::Parameter& parameter, QFormLayout* layout, QWidget* parent)
{
    QRUVParameter* widget = createWidget(parameter, parent);
    m_widgets.append(widget);
    // With duplicate names the first widget added keeps the name; reindexName follows the same
    // rule.
    if (!m_byName.contains(parameter.name()))
        m_byName.insert(parameter.name(), widget);
    insertRows(widget, parameter, layout, parent, -1);
    followValidity(widget);

    if (auto* group = qobject_cast<QRUVParameterGroup*>(widget)) {
        QFormLayout* members = group->memberLayout();
        members->setRowWrapPolicy(
            m_conserveHorizontalSpace ? QFormLayout::WrapAllRows : QFormLayout::DontWrapRows);
        m_formLayouts.append(members);
        for (pm::Parameter* child : parameter.children())
            addParameter(*child, members, group->box());
    }
}

// A row of -1 appends. A widget that shows its own label takes one row and gets no QLabel; a
// full-width widget takes two. Inserted at row 3, its label lands in row 3 and the widget in row
// 4, while an ordinary field shares row 3 with its label.
void QRUVQueryView::insertRows(
    QRUVParameter* widget, pm::Parameter& parameter, QFormLayout* layout, QWidget* parent, int row)
{
    m_layoutOf.insert(widget, layout);
    if (widget->showsOwnLabel()) {
        layout->insertRow(row, widget);
        return;
    }
    auto* label = new QLabel(parameter.label(), parent);
    label->setObjectName(parameter.name() + QStringLiteral("_label"));
    label->setBuddy(widget);
    if (widget->wantsFullWidth()) {
        layout->insertRow(row, label);
        layout->insertRow(row < 0 ? -1 : row + 1, widget);
    } else {
        layout->insertRow(row, label, widget);
    }
    widget->setLabelWidget(label);
}

// Tracks the validator the widget has now and, through the signal, one it gets later. With
// tracking off, nothing is added to m_validateFields here.
void QRUVQueryView::followValidity(QRUVParameter* widget)
{
    if (!m_trackValidity)
        return;
    trackValidator(widget->getValidator());
    connect(widget, &QRUVParameter::validatorChanged, this, &QRUVQueryView::trackValidator);
}

namespace {

// An object counts as within itself; a null object is within nothing.
bool isWithin(const QObject* object, const QObject* root)
{
    for (; object; object = object->parent()) {
        if (object == root)
            return true;
    }
    return false;
}

// The widgets of `root` and its descendants that Tab stops at, in the order of the focus chain
// (which runs through a widget's descendants after it).
QList<QWidget*> tabStopsWithin(QWidget* root)
{
    QList<QWidget*> stops;
    QWidget* widget = root;
    do {
        // A widget with a focus proxy is passed over because the focus goes to the proxy, which is
        // listed itself if it lies inside the root.
        if ((widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy())
            stops.append(widget);
        widget = widget->nextInFocusChain();
    } while (widget != root && root->isAncestorOf(widget));
    return stops;
}

// The widget right before `widget` and its descendants in the focus chain, passing over
// widgets that hand their focus on; null when there is none.
QWidget* chainedBefore(QWidget* widget)
{
    // The focus chain is a ring, so arriving back at the widget means that nothing outside it
    // qualified.
    for (QWidget* before = widget->previousInFocusChain(); before != widget;
         before = before->previousInFocusChain()) {
        if (!widget->isAncestorOf(before) && !before->focusProxy())
            return before;
    }
    return nullptr;
}

// Moves `stops` in this order right behind `anchor` in the focus chain.
void chainAfter(QWidget* anchor, const QList<QWidget*>& stops)
{
    if (!anchor || stops.isEmpty())
        return;
    // Only widgets that take the focus are chained; the anchor does for that moment.
    const Qt::FocusPolicy policy = anchor->focusPolicy();
    if (policy == Qt::NoFocus)
        anchor->setFocusPolicy(Qt::TabFocus);
    QWidget* previous = anchor;
    // Each stop becomes the anchor of the next: anchor A with stops x and y gives the order A, x,
    // y. Chaining them all to A would reverse them.
    for (QWidget* stop : stops) {
        QWidget::setTabOrder(previous, stop);
        previous = stop;
    }
    if (policy == Qt::NoFocus)
        anchor->setFocusPolicy(policy);
}

} // namespace

// Puts a newly made widget in the place of the one at this index: same rows, same Tab position,
// same slot in m_widgets. The old widget and its label come back hidden and out of the layout but
// not deleted, still children of their former parent. An index out of range returns an empty
// result.
QRUVQueryView::RetiredWidget QRUVQueryView::replaceParameterWidget(qsizetype index)
{
    if (index < 0 || index >= m_widgets.size() || index >= m_form.parameters().size())
        return {};
    QRUVParameter* old = m_widgets.at(index);
    pm::Parameter& parameter = *m_form.parameters().at(index);
    // Groups are refused because their members' widgets live inside the group's box and would go
    // with it.
    if (qobject_cast<QRUVParameterGroup*>(old) || parameter.isGroup())
        return {};

    QFormLayout* layout = m_layoutOf.take(old);
    QWidget* parent = old->parentWidget();
    QLabel* oldLabel = old->labelWidget();
    // The rows the old widget takes: its own, and above it its label's when that has a row of
    // its own.
    int row = -1;
    QFormLayout::ItemRole role;
    layout->getWidgetPosition(old, &row, &role);
    // For a full-width widget in row 5 with its label in row 4, firstRow becomes 4 and both rows
    // are taken. A label beside its widget reports the same row, so only that one goes.
    int firstRow = row;
    if (oldLabel) {
        int labelRow = -1;
        layout->getWidgetPosition(oldLabel, &labelRow, &role);
        if (labelRow >= 0)
            firstRow = std::min(firstRow, labelRow);
    }
    QWidget* anchor = chainedBefore(old);
    // Read before the old widget is hidden, since hiding a focused widget moves the focus
    // elsewhere.
    QWidget* focused = QApplication::focusWidget();
    const bool hadFocus = focused && (focused == old || old->isAncestorOf(focused));

    // Goes from the bottom up, so that taking a row does not shift one still to be taken. takeRow
    // leaves the widgets alive and hands over the layout items, which have to be deleted here.
    for (int taken = row; taken >= firstRow; --taken) {
        const QFormLayout::TakeRowResult result = layout->takeRow(taken);
        delete result.labelItem;
        delete result.fieldItem;
    }
    old->hide();
    if (oldLabel)
        oldLabel->hide();
    if (m_trackValidity) {
        // The old widget may outlive this call; while connected, a later validator change in it
        // would enter the set again.
        disconnect(old, &QRUVParameter::validatorChanged, this, &QRUVQueryView::trackValidator);
        for (pm::Validator* validator : m_validateFields->validators()) {
            // Ownership decides: a validator goes when its chain of parents leads to the old
            // widget.
            if (isWithin(validator, old))
                m_validateFields->remove(validator);
        }
    }

    QRUVParameter* widget = createWidget(parameter, parent);
    m_widgets[index] = widget;
    insertRows(widget, parameter, layout, parent, firstRow);
    followValidity(widget);
    // Widgets made inside a shown parent wait to be shown. Showing one lays out the rows
    // around it at once; they are laid out once, later, for both.
    if (!parameter.hidden()) {
        QLayout* rows = m_content->layout();
        // Null for a top-level parameter, whose parent's layout is the one already held in rows.
        QLayout* groupRows = parent != m_content ? parent->layout() : nullptr;
        rows->setEnabled(false);
        if (groupRows)
            groupRows->setEnabled(false);
        widget->show();
        if (QLabel* label = widget->labelWidget())
            label->show();
        rows->setEnabled(true);
        if (groupRows)
            groupRows->setEnabled(true);
    }

    // A new widget joins the end of the focus chain: its Tab stops take the old one's place.
    QList<QWidget*> stops = tabStopsWithin(widget);
    // The label is a sibling of the widget, not a descendant, so tabStopsWithin cannot find it.
    if (QLabel* label = widget->labelWidget(); label && (label->focusPolicy() & Qt::TabFocus))
        stops.append(label);
    chainAfter(anchor, stops);
    if (hadFocus)
        widget->setFocus(Qt::OtherFocusReason);

    const QString oldName = old->name();
    // Clearing the object names keeps a search by name from finding the retired widgets instead of
    // the new ones.
    old->setObjectName(QString());
    if (oldLabel)
        oldLabel->setObjectName(QString());
    // After a rename from A to B both entries are rebuilt: A passes to another widget still using
    // that name or disappears, and B goes to the first widget bearing it.
    reindexName(oldName);
    if (parameter.name() != oldName)
        reindexName(parameter.name());
    return { old, oldLabel };
}

void QRUVQueryView::reindexName(const QString& name)
{
    m_byName.remove(name);
    for (QRUVParameter* widget : m_widgets) {
        if (widget->parameter().name() == name) {
            m_byName.insert(name, widget);
            return;
        }
    }
}

QRUVParameter* QRUVQueryView::parameterNamed(const QString& key) const
{
    return m_byName.value(key, nullptr);
}

// Visibility is asked relative to the view, so this also works before the view is shown. The
// result is the parameter widget, even where a proxy inside it takes the focus.
QRUVParameter* QRUVQueryView::firstEditableField() const
{
    for (QRUVParameter* widget : m_widgets) {
        if (qobject_cast<QRUVParameterGroup*>(widget) || !widget->isVisibleTo(this)
            || !widget->isEnabled())
            continue;
        QWidget* focus = widget->focusProxy() ? widget->focusProxy() : widget;
        while (focus->focusProxy())
            focus = focus->focusProxy();
        if (focus->focusPolicy() & Qt::TabFocus)
            return widget;
    }
    return nullptr;
}

void QRUVQueryView::revealValidation()
{
    for (QRUVParameter* widget : m_widgets)
        widget->revealValidation();
}

// Uses the content's own size hint because a scroll area's hint is capped. The width leaves room
// for a vertical scroll bar. For a content hint of 400 by 900, no frame, a bar of 15 and an outer
// layout asking 30 more in height than the scroll area, the height is 930 and the width 415,
// unless the outer layout wants more.
QSize QRUVQueryView::contentSize() const
{
    const int frame = 2 * m_scrollArea->frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollArea);
    const QSize content = m_content->sizeHint();
    // Whatever the outer layout holds besides the scroll area (a prompt above the form).
    const QSize around = m_outerLayout->sizeHint() - m_scrollArea->sizeHint();
    return QSize(std::max(content.width() + frame + scrollBar, m_outerLayout->sizeHint().width()),
        content.height() + frame + std::max(0, around.height()));
}

void QRUVQueryView::trackValidator(pm::Validator* validator)
{
    m_validateFields->add(validator);
}

void QRUVQueryView::setVerticalScroll(Qt::ScrollBarPolicy policy)
{
    m_scrollArea->setVerticalScrollBarPolicy(policy);
    // The minimum size depends on the policy, so it is refitted at once instead of at the next
    // layout request.
    fitToContent();
}

void QRUVQueryView::setHorizontalScroll(Qt::ScrollBarPolicy policy)
{
    m_scrollArea->setHorizontalScrollBarPolicy(policy);
    fitToContent();
}

// Wrapping puts each label above its field. The list holds the top layout and those of the groups,
// so nested rows change too.
void QRUVQueryView::setConserveHorizontalSpace(bool conserve)
{
    m_conserveHorizontalSpace = conserve;
    for (QFormLayout* layout : m_formLayouts)
        layout->setRowWrapPolicy(conserve ? QFormLayout::WrapAllRows : QFormLayout::DontWrapRows);
}

bool QRUVQueryView::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed; passing it on lets the content's layout still do its work.
    if (watched == m_content && event->type() == QEvent::LayoutRequest)
        fitToContent();
    return QWidget::eventFilter(watched, event);
}

// With a scroll bar switched off the scroll area asks for the content's whole size in that
// direction, so the rows are never cut off.
void QRUVQueryView::fitToContent()
{
    const int frame = 2 * m_scrollArea->frameWidth();
    if (m_scrollArea->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        m_scrollArea->setMinimumHeight(m_content->sizeHint().height() + frame);
    else
        m_scrollArea->setMinimumHeight(0);
    // The width uses the minimum size hint, since fields can shrink that far, while the height
    // above uses the full hint. Any other policy resets the minimum to 0, so the area can become
    // smaller than its content and scroll.
    if (m_scrollArea->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        m_scrollArea->setMinimumWidth(m_content->minimumSizeHint().width() + frame);
    else
        m_scrollArea->setMinimumWidth(0);
}
