// The builder's preview pane: the form view of the form being built, with the selected
// parameters outlined. A press on a parameter (its field or its label) reports the parameter
// with the keyboard modifiers held; the press still reaches the field.
//
// The pane is one stop of the Tab order and keeps the keyboard focus itself (its fields take
// none): Up and Down report the parameter before or after the primary one (Home and End the
// first and the last), with the modifiers held, as a press on it would; Delete asks for the
// selection to be deleted. The primary parameter is scrolled fully into view.
#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

class QLabel;
class QRUVParameter;
class QRUVQueryView;
class QVBoxLayout;

namespace ui::param::model {
class Form;
class Parameter;
} // namespace ui::param::model

class QRUVBuilderPreviewPane : public QWidget
{
    Q_OBJECT

public:
    explicit QRUVBuilderPreviewPane(QWidget* parent = nullptr);
    ~QRUVBuilderPreviewPane() override;

    // Shows a new view over `form` (not owned; it must outlive the view, that is until the
    // next showForm or clearForm); null shows nothing. The view shown before is hidden at once
    // and deleted once control returns to the event loop, because the event being handled
    // may still be on its way to one of its fields; `retiredForm`, the model form that view
    // showed, is deleted with it.
    void showForm(ui::param::model::Form* form, QObject* retiredForm = nullptr);
    void clearForm(QObject* retiredForm = nullptr);
    // Shows, in the view on show, the model parameters that now stand at `indexes` of its form
    // (Form::replaceParameter, depth first) in new widgets in place of the old ones; the
    // outline follows. The old widgets go as showForm's old view does; each of
    // `retiredParameters` (the model parameters replaced, in the order of `indexes`) is
    // deleted with the widget that showed it. False, with nothing replaced, when there is no
    // view or an index names a group; the retired parameters then go with the view.
    bool replaceParameters(
        const QList<qsizetype>& indexes, const QList<QObject*>& retiredParameters);
    // The model parameters whose fields the user has changed in the view on show.
    QSet<const ui::param::model::Parameter*> touchedParameters() const;
    QRUVQueryView* view() const { return m_view; }

    // A text above the form; hidden when empty.
    void setCaption(const QString& text);
    QString caption() const;

    // The parameters outlined, and the primary one among them (outlined more strongly).
    void setSelection(const QList<QString>& names, const QString& primary);
    QList<QString> selection() const { return m_selection; }

    // Inactive, the outline takes a muted colour.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // The widget of the parameter named `name` in the view; null when it shows none.
    QWidget* parameterWidget(const QString& name) const;
    // The name of the parameter whose field or label holds `widget`; empty when none does.
    QString parameterAt(const QWidget* widget) const;
    // The area the outline of `name` covers, in the view's content coordinates.
    QRect outlineRect(const QString& name) const;

signals:
    // A mouse press on the parameter `name` (empty: beside every parameter).
    void parameterPressed(const QString& name, Qt::KeyboardModifiers modifiers);
    // A key moved from the primary parameter to `name` (Shift held: extend the selection).
    void parameterStepped(const QString& name, Qt::KeyboardModifiers modifiers);
    // Delete was pressed in the pane.
    void deleteRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    class Outline;

    void watch(QObject* object);
    // Enters the parameter widget and its label in the name map of the view on show.
    void nameWidget(QRUVParameter* widget);
    void updateOutline();
    // Scrolls the view so that the primary parameter's outline is wholly on show (its top
    // when it is taller than the view).
    void revealPrimary();
    // The parameters on show, in form order.
    QList<QString> shownNames() const;

    QVBoxLayout* m_layout = nullptr;
    QLabel* m_caption = nullptr;
    QPointer<QRUVQueryView> m_view;
    QPointer<Outline> m_outline;
    // Per view, its parameter widgets and their labels. A retired view keeps its entries until
    // it is destroyed: a press that arrives there while it waits names the same parameters.
    QHash<const QObject*, QHash<const QObject*, QString>> m_namesByView;
    QList<QString> m_selection;
    QString m_primary;
    bool m_active = false;
    quint64 m_lastPressTime = 0;
    QPointF m_lastPressPosition;
};
