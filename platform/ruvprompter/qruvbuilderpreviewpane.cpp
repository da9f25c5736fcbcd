#include "qruvbuilderpreviewpane.h"

#include "qruvparameter.h"
#include "qruvparametergroup.h"
#include "qruvqueryview.h"
#include "uiparammodelparameter.h"

#include <QDialog>

#include <QChildEvent>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Whether the child is the widget stacked over all other children of the parent.
bool isTopChild(const QWidget& parent, const QWidget& child)
{
    const QObjectList& children = parent.children();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if ((*it)->isWidgetType())
            return *it == &child;
    }
    return false;
}

} // namespace

// Paints the outlines over the view's content; lets every mouse event through.
class QRUVBuilderPreviewPane::Outline : public QWidget
{
public:
    // As a child of the content it scrolls along with the fields, and the content coordinates from
    // outlineRect can be painted without conversion.
    Outline(QRUVBuilderPreviewPane& pane, QWidget* content)
        : QWidget(content)
        , m_pane(pane)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_pane.m_selection.isEmpty())
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor colour = m_pane.m_active ? palette().color(QPalette::Active, QPalette::Highlight)
                                        : palette().color(QPalette::Inactive, QPalette::Mid);
        QColor fill = colour;
        fill.setAlpha(m_pane.m_active ? 40 : 25);
        for (const QString& name : m_pane.m_selection) {
            const QRect area = m_pane.outlineRect(name);
            // A selected parameter that is hidden or has no widget in this view yields an empty
            // area.
            if (area.isEmpty())
                continue;
            const bool primary = name == m_pane.m_primary;
            painter.setPen(QPen(colour, primary ? 2.5 : 1.5));
            painter.setBrush(fill);
            // The inset keeps the stroke inside the area: the widest pen, 2.5, reaches 1.25 beyond
            // its line, less than the 1.5 taken off each side.
            painter.drawRoundedRect(QRectF(area).adjusted(1.5, 1.5, -1.5, -1.5), 4, 4);
        }
    }

private:
    QRUVBuilderPreviewPane& m_pane;
};

QRUVBuilderPreviewPane::QRUVBuilderPreviewPane(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BuilderPreviewPane"));
    setFocusPolicy(Qt::StrongFocus);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("builderPreviewCaption"));
    m_caption->setWordWrap(true);
    m_caption->setContentsMargins(6, 6, 6, 0);
    m_caption->hide();
    m_layout->addWidget(m_caption);
}

QRUVBuilderPreviewPane::~QRUVBuilderPreviewPane()
{
    // The views go now, with the children of this widget (retired model forms among them):
    // their widgets refer to the model form, which the owner drops next.
    for (QRUVQueryView* view : findChildren<QRUVQueryView*>(Qt::FindDirectChildrenOnly)) {
        // Cuts the destroyed handler, so the table is not edited view by view during deletion; it
        // is cleared in one go below. The views cannot be left to the base destructor, which runs
        // after the pane's own members are gone.
        view->disconnect(this);
        delete view;
    }
    m_namesByView.clear();
}

void QRUVBuilderPreviewPane::clearForm(QObject* retiredForm)
{
    if (!m_view) {
        delete retiredForm;
        return;
    }
    QRUVQueryView* view = m_view;
    m_view = nullptr;
    m_outline = nullptr;
    view->hide();
    m_layout->removeWidget(view);
    // A widget destroyed repaints the area it held in its parent, shown or not: this one is
    // gone from the screen already, and the next paint need not draw the form again.
    view->setGeometry(QRect());
    if (retiredForm)
        retiredForm->setParent(view);
    view->deleteLater();
}

void QRUVBuilderPreviewPane::showForm(ui::param::model::Form* form, QObject* retiredForm)
{
    int scrollPosition = 0;
    if (m_view)
        scrollPosition = m_view->scrollArea()->verticalScrollBar()->value();
    clearForm(retiredForm);
    if (!form)
        return;

    m_view = new QRUVQueryView(*form, this, nullptr, nullptr, false);
    m_view->setObjectName(QStringLiteral("builderPreviewView"));
    m_layout->addWidget(m_view, 1);
    // Shown and laid out now rather than on the pane's next pass, so that the view's scroll
    // bars are settled before the next paint: otherwise that paint draws the form, and the
    // scroll bars shown or hidden after it have it drawn again.
    if (isVisible()) {
        m_view->show();
        m_layout->activate();
    }
    m_namesByView[m_view];
    connect(
        m_view, &QObject::destroyed, this, [this](QObject* view) { m_namesByView.remove(view); });
    for (QRUVParameter* widget : m_view->parameterWidgets()) {
        nameWidget(widget);
        // An empty group shows its box here, so that it can be selected and filled.
        if (auto* group = qobject_cast<QRUVParameterGroup*>(widget)) {
            if (group->parameter().children().isEmpty() && group->box()) {
                group->box()->setVisible(true);
                group->box()->setMinimumHeight(group->box()->fontMetrics().height() * 3);
            }
        }
    }
    QWidget* content = m_view->contentWidget();
    m_outline = new Outline(*this, content);
    m_outline->setGeometry(content->rect());
    watch(m_view);
    updateOutline();

    // Once the new view is laid out: the old scroll position, then the primary parameter in
    // view (a new parameter may lie below it).
    QPointer<QRUVQueryView> view = m_view;
    QTimer::singleShot(0, this, [this, view, scrollPosition] {
        if (!view || view != m_view)
            return;
        if (scrollPosition > 0)
            view->scrollArea()->verticalScrollBar()->setValue(scrollPosition);
        revealPrimary();
    });
}

void QRUVBuilderPreviewPane::nameWidget(QRUVParameter* widget)
{
    QHash<const QObject*, QString>& names = m_namesByView[m_view];
    names.insert(widget, widget->name());
    if (QLabel* label = widget->labelWidget())
        names.insert(label, widget->name());
}

bool QRUVBuilderPreviewPane::replaceParameters(
    const QList<qsizetype>& indexes, const QList<QObject*>& retiredParameters)
{
    const QList<QRUVParameter*>* widgets = m_view ? &m_view->parameterWidgets() : nullptr;
    const bool fits = widgets && indexes.size() == retiredParameters.size()
        && std::all_of(indexes.begin(), indexes.end(), [widgets](qsizetype index) {
               return index >= 0 && index < widgets->size()
                   && !qobject_cast<QRUVParameterGroup*>(widgets->at(index));
           });
    if (!fits) {
        // The widgets that still show them go with the view.
        for (QObject* parameter : retiredParameters) {
            if (m_view)
                parameter->setParent(m_view);
            else
                delete parameter;
        }
        return false;
    }
    for (qsizetype position = 0; position < indexes.size(); ++position) {
        const QRUVQueryView::RetiredWidget retired
            = m_view->replaceParameterWidget(indexes.at(position));
        // Like an old view, the old widget waits for the event loop, and a press that reaches
        // it meanwhile still names its parameter.
        retiredParameters.at(position)->setParent(retired.widget);
        for (QWidget* widget :
            { static_cast<QWidget*>(retired.widget), static_cast<QWidget*>(retired.label) }) {
            if (!widget)
                continue;
            connect(widget, &QObject::destroyed, this,
                // The view's entry goes when the view does, after its children.
                [this, view = static_cast<const QObject*>(m_view.data())](QObject* gone) {
                    const auto names = m_namesByView.find(view);
                    if (names != m_namesByView.end())
                        names->remove(gone);
                });
            widget->deleteLater();
        }
        QRUVParameter* widget = m_view->parameterWidgets().at(indexes.at(position));
        nameWidget(widget);
        watch(widget);
        if (QLabel* label = widget->labelWidget())
            watch(label);
    }
    updateOutline();
    return true;
}

QSet<const ui::param::model::Parameter*> QRUVBuilderPreviewPane::touchedParameters() const
{
    QSet<const ui::param::model::Parameter*> touched;
    if (!m_view)
        return touched;
    for (const QRUVParameter* widget : m_view->parameterWidgets()) {
        if (widget->wasEdited())
            touched.insert(&widget->parameter());
    }
    return touched;
}

void QRUVBuilderPreviewPane::setCaption(const QString& text)
{
    m_caption->setText(text);
    m_caption->setVisible(!text.isEmpty());
}

QString QRUVBuilderPreviewPane::caption() const
{
    return m_caption->text();
}

void QRUVBuilderPreviewPane::setSelection(const QList<QString>& names, const QString& primary)
{
    m_selection = names;
    m_primary = primary;
    updateOutline();
    revealPrimary();
}

void QRUVBuilderPreviewPane::revealPrimary()
{
    if (!m_view || m_primary.isEmpty())
        return;
    QWidget* content = m_view->contentWidget();
    // Brings pending geometry up to date first, since outlineRect reads the widgets' current
    // positions.
    if (content->layout())
        content->layout()->activate();
    const QRect area = outlineRect(m_primary);
    if (area.isEmpty())
        return;
    QScrollBar* bar = m_view->scrollArea()->verticalScrollBar();
    const int shownHeight = m_view->scrollArea()->viewport()->height();
    int value = bar->value();
    // The bottom edge is handled first so that the top edge has the last word. With 200 pixels on
    // show from 0, an area from 150 to 249 scrolls to 50; one from 100 to 399 would scroll to 200,
    // but is then pulled back to its top at 100.
    if (area.bottom() >= value + shownHeight)
        value = area.bottom() - shownHeight + 1;
    if (area.top() < value)
        value = area.top();
    bar->setValue(value);
}

QList<QString> QRUVBuilderPreviewPane::shownNames() const
{
    QList<QString> names;
    if (!m_view)
        return names;
    for (QRUVParameter* widget : m_view->parameterWidgets()) {
        // Visibility is judged relative to the view, so fields hidden within the form are left out
        // even while the pane itself is not on screen.
        if (widget->isVisibleTo(m_view))
            names.append(widget->name());
    }
    return names;
}

void QRUVBuilderPreviewPane::keyPressEvent(QKeyEvent* event)
{
    const QList<QString> names = shownNames();
    // The index is -1 when there is no primary parameter or it is hidden; Up then starts from the
    // last name and Down from the first.
    const qsizetype current = names.indexOf(m_primary);
    qsizetype target = -1;
    switch (event->key()) {
    case Qt::Key_Up:
        target = current < 0 ? names.size() - 1 : std::max<qsizetype>(current - 1, 0);
        break;
    case Qt::Key_Down:
        target = current < 0 ? 0 : std::min<qsizetype>(current + 1, names.size() - 1);
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = names.size() - 1;
        break;
    case Qt::Key_Delete:
        emit deleteRequested();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Drops steps that lead nowhere: an empty form, or Down on the last name, where the clamp
    // gives the same name again. Of the modifiers only Shift is passed on.
    if (target >= 0 && target < names.size() && names.at(target) != m_primary)
        emit parameterStepped(names.at(target), event->modifiers() & Qt::ShiftModifier);
}

void QRUVBuilderPreviewPane::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    updateOutline();
}

void QRUVBuilderPreviewPane::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    updateOutline();
}

void QRUVBuilderPreviewPane::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    updateOutline();
}

QWidget* QRUVBuilderPreviewPane::parameterWidget(const QString& name) const
{
    return m_view ? m_view->parameterNamed(name) : nullptr;
}

QString QRUVBuilderPreviewPane::parameterAt(const QWidget* widget) const
{
    const QWidget* view = widget;
    // Climbs to the view that owns the widget, which may be a retired one still waiting for
    // deletion.
    while (view && !m_namesByView.contains(view))
        view = view->parentWidget();
    if (!view)
        return QString();
    const QHash<const QObject*, QString>& names = m_namesByView[view];
    // The nearest registered ancestor wins, so a press on a member names the member and not the
    // group around it.
    for (const QWidget* w = widget; w && w != view; w = w->parentWidget()) {
        const auto it = names.constFind(w);
        if (it != names.constEnd())
            return it.value();
    }
    return QString();
}

QRect QRUVBuilderPreviewPane::outlineRect(const QString& name) const
{
    if (!m_view)
        return QRect();
    QRUVQueryView* view = m_view;
    QRUVParameter* widget = view->parameterNamed(name);
    QWidget* content = view->contentWidget();
    if (!widget || !widget->isVisibleTo(content))
        return QRect();
    // A field at (100, 20) of 200 by 24 with a label at (10, 22) of 80 by 20 unites to (10, 20) of
    // 290 by 24; the margin of 3 makes it (7, 17) of 296 by 30.
    QRect area(widget->mapTo(content, QPoint(0, 0)), widget->size());
    if (QLabel* label = widget->labelWidget(); label && label->isVisibleTo(content))
        area = area.united(QRect(label->mapTo(content, QPoint(0, 0)), label->size()));
    return area.adjusted(-3, -3, 3, 3);
}

void QRUVBuilderPreviewPane::watch(QObject* object)
{
    object->installEventFilter(this);
    // The pane keeps the keyboard: its fields are for looking at and clicking.
    if (object->isWidgetType())
        static_cast<QWidget*>(object)->setFocusPolicy(Qt::NoFocus);
    // Covers the children that exist now; those added later arrive through the ChildAdded branch
    // of eventFilter.
    for (QObject* child : object->children()) {
        if (child->isWidgetType() && child != m_outline)
            watch(child);
    }
}

void QRUVBuilderPreviewPane::updateOutline()
{
    if (!m_outline)
        return;
    // The outline covers the whole form, and each change of it on show repaints all it covers:
    // it is hidden while nothing is selected, and raised only when something came above it.
    QWidget* content = m_outline->parentWidget();
    if (content)
        m_outline->setGeometry(content->rect());
    if (m_selection.isEmpty()) {
        m_outline->hide();
        return;
    }
    if (content && !isTopChild(*content, *m_outline))
        m_outline->raise();
    if (m_outline->isHidden())
        m_outline->show();
    else
        m_outline->update();
}

bool QRUVBuilderPreviewPane::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A press a child ignores travels on to its parents; report it once.
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->timestamp() == m_lastPressTime && press->globalPosition() == m_lastPressPosition)
            break;
        m_lastPressTime = press->timestamp();
        m_lastPressPosition = press->globalPosition();
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            setFocus(Qt::MouseFocusReason);
            emit parameterPressed(parameterAt(static_cast<QWidget*>(watched)), press->modifiers());
        }
        break;
    }
    case QEvent::ChildAdded: {
        QObject* child = static_cast<QChildEvent*>(event)->child();
        if (child->isWidgetType() && child != m_outline)
            watch(child);
        break;
    }
    case QEvent::Resize:
    case QEvent::LayoutRequest:
        if (m_outline && watched == m_outline->parentWidget())
            QTimer::singleShot(0, this, &QRUVBuilderPreviewPane::updateOutline);
        break;
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::Hide:
        if (m_outline && !m_selection.isEmpty())
            m_outline->update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
