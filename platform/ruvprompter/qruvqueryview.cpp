/*
 * Builds a widget for each model parameter, lays them out as form rows in a scroll area and keeps
 * the lists through which later calls reach them. The constructor walks the top-level parameters;
 * addParameter creates, registers and labels a widget, then recurses into a group's children. With
 * tracking on, the validators are gathered in m_validateFields on the way. The form is held by
 * reference, so it must stay alive while the view uses it. Later layout changes in the content
 * come back through the event filter to fitToContent.
 */
#include "qruvqueryview.h"

#include "qruvparameterchoice.h"
#include "qruvparametergroup.h"
#include "qruvparameterguilinetable.h"
#include "qruvparametertext.h"
#include "uiparammodelform.h"
#include "uiparammodelsettings.h"
#include "uiparammodelvalidator.h"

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
    // Must exist before the rows are built, because addParameter already hands validators to it
    // during construction.
    m_validateFields = new pm::ValidateFields(this);

    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("queryViewScrollArea"));
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    m_outerLayout->addWidget(m_scrollArea);

    // Created without a parent; setWidget below passes ownership to the scroll area.
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("queryViewContent"));
    auto* contentLayout = new QVBoxLayout(m_content);
    auto* topLayout = new QFormLayout;
    topLayout->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_formLayouts.append(topLayout);
    contentLayout->addLayout(topLayout);
    // The stretch takes the spare height, so a short form stays at the top instead of spreading
    // its rows.
    contentLayout->addStretch(1);
    for (pm::Parameter* parameter : form.topLevelParameters())
        addParameter(*parameter, topLayout, m_content);
    m_scrollArea->setWidget(m_content);
    m_content->installEventFilter(this);
}

QRUVQueryView::~QRUVQueryView() = default;

// The kind alone picks the class, except for Text, where the definition decides between one line
// and several.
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

void QRUVQueryView::addParameter(pm::Parameter& parameter, QFormLayout* layout, QWidget* parent)
{
    QRUVParameter* widget = createWidget(parameter, parent);
    m_widgets.append(widget);
    // QHash::insert would replace an earlier entry, so this test is what keeps the first of two
    // equal names. The second still gets its row and its place in m_widgets.
    if (!m_byName.contains(parameter.name()))
        m_byName.insert(parameter.name(), widget);

    if (widget->showsOwnLabel()) {
        layout->addRow(widget);
    } else {
        auto* label = new QLabel(parameter.label(), parent);
        label->setObjectName(parameter.name() + QStringLiteral("_label"));
        // The buddy lets a mnemonic in the label move the focus to the field.
        label->setBuddy(widget);
        if (widget->wantsFullWidth()) {
            layout->addRow(label);
            layout->addRow(widget);
        } else {
            layout->addRow(label, widget);
        }
        widget->setLabelWidget(label);
    }

    if (m_trackValidity) {
        // The widget is already built when the connection is made, so the validator it has by now
        // must be added by hand; the signal brings later ones.
        trackValidator(widget->getValidator());
        connect(widget, &QRUVParameter::validatorChanged, this, &QRUVQueryView::trackValidator);
    }

    // The group was appended before its children, which gives the depth-first order: a group G
    // holding A and B, followed by C, is listed as G, A, B, C. Children get the group's box as
    // parent, because their rows lie in its member layout.
    if (auto* group = qobject_cast<QRUVParameterGroup*>(widget)) {
        QFormLayout* members = group->memberLayout();
        members->setRowWrapPolicy(m_conserveHorizontalSpace ? QFormLayout::WrapAllRows
                                                            : QFormLayout::DontWrapRows);
        m_formLayouts.append(members);
        for (pm::Parameter* child : parameter.children())
            addParameter(*child, members, group->box());
    }
}

QRUVParameter* QRUVQueryView::parameterNamed(const QString& key) const
{
    return m_byName.value(key, nullptr);
}

QRUVParameter* QRUVQueryView::firstEditableField() const
{
    // isVisibleTo asks whether the field would show if the view did, so the answer also holds
    // before the view is on screen.
    for (QRUVParameter* widget : m_widgets) {
        if (qobject_cast<QRUVParameterGroup*>(widget) || !widget->isVisibleTo(this)
            || !widget->isEnabled())
            continue;
        // The policy that counts is that of the widget which finally receives the focus, so the
        // proxy chain is followed to its end. The outer field is returned, since setFocus on it
        // follows the same chain.
        QWidget* focus = widget->focusProxy() ? widget->focusProxy() : widget;
        while (focus->focusProxy())
            focus = focus->focusProxy();
        // TabFocus is one bit of the policy: StrongFocus and WheelFocus contain it and pass,
        // ClickFocus and NoFocus do not.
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

// Room for a vertical scroll bar is included, so that one appearing does not squeeze the rows.
// With a 300 x 500 content, no frame, a 16 pixel bar and a narrower prompt taking 46 pixels with
// its spacing, the result is 316 x 546.
QSize QRUVQueryView::contentSize() const
{
    const int frame = 2 * m_scrollArea->frameWidth();
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_scrollArea);
    // Taken from the content itself, because a scroll area limits its own size hint and would
    // report too little for a long form.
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
    // The policy has to be set first: fitToContent reads it back from the scroll area.
    m_scrollArea->setVerticalScrollBarPolicy(policy);
    fitToContent();
}

void QRUVQueryView::setHorizontalScroll(Qt::ScrollBarPolicy policy)
{
    m_scrollArea->setHorizontalScrollBarPolicy(policy);
    fitToContent();
}

void QRUVQueryView::setConserveHorizontalSpace(bool conserve)
{
    m_conserveHorizontalSpace = conserve;
    // The list holds the top layout and the member layout of each group, so nested rows switch
    // too.
    for (QFormLayout* layout : m_formLayouts)
        layout->setRowWrapPolicy(conserve ? QFormLayout::WrapAllRows : QFormLayout::DontWrapRows);
}

// The content receives a LayoutRequest when its rows change size, appear or vanish, which can make
// the minimum set earlier wrong. The event is only observed and still goes on to the content.
bool QRUVQueryView::eventFilter(QObject* watched, QEvent* event)
{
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
    // The width only has to cover the content's minimum, as fields can shrink sideways, whereas
    // the height above takes the full hint. Resetting to 0 drops an earlier floor once the bar is
    // allowed again.
    if (m_scrollArea->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff)
        m_scrollArea->setMinimumWidth(m_content->minimumSizeHint().width() + frame);
    else
        m_scrollArea->setMinimumWidth(0);
}
