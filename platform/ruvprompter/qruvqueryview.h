#pragma once

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace ui::param::model {
class Form;
class Parameter;
class ValidateFields;
class Validator;
} // namespace ui::param::model

class QDialog;
class QLabel;
class QFormLayout;
class QRUVFormatPrompt;
class QRUVParameter;
class QScrollArea;
class QVBoxLayout;

// The form view of a parameter model form: one widget (QRUVParameter) per parameter, each
// group a box holding its members, in form order, inside a scroll area.
//
//   - Values live in the model form: set them there (or through a widget's setToValue) and
//     the widgets show them; what the user enters is written there.
//   - With `trackValidity` the view's own ValidateFields holds the validator of every field,
//     also a validator installed later on a field's line edit; a dialog's OK button can
//     follow it (QRUVEnableWhenValid).
//   - conserveHorizontalSpace puts every label above its field, for narrow panes.
//   - The scroll area itself takes no keyboard focus: Tab goes from field to field, and the
//     area scrolls to the field that gets the focus.
//   - The format prompt and dialog are kept for the fields that ask for them; none of the
//     parameter kinds shown here does.
class QRUVQueryView : public QWidget
{
    Q_OBJECT

public:
    QRUVQueryView(ui::param::model::Form& form, QWidget* parent = nullptr,
        QRUVFormatPrompt* formatPrompt = nullptr, QDialog* dialog = nullptr,
        bool trackValidity = true);
    ~QRUVQueryView() override;

    ui::param::model::Form& form() const { return m_form; }
    QRUVFormatPrompt* formatPrompt() const { return m_formatPrompt; }
    QDialog* dialog() const { return m_dialog; }

    // The widget of the parameter named `key` (the first one, depth first in form order);
    // null when the form has none.
    QRUVParameter* parameterNamed(const QString& key) const;
    // Every parameter widget, depth first in form order.
    const QList<QRUVParameter*>& parameterWidgets() const { return m_widgets; }

    // A parameter widget taken out of the view, with its label (null when it has none).
    struct RetiredWidget
    {
        QRUVParameter* widget = nullptr;
        QLabel* label = nullptr;
    };
    // Shows the model parameter now at `index` of the form (parameters(), depth first; put
    // there by Form::replaceParameter) in a new widget in place of the widget of that index:
    // in the same rows, at the same place in the Tab chain, with the keyboard focus when the
    // old one had it. The old widget and its label are hidden, taken out of the rows and out
    // of the validated fields, and handed back for the caller to delete. Groups are never
    // replaced; nothing is (both null) when `index` names one or lies outside the form.
    RetiredWidget replaceParameterWidget(qsizetype index);

    // The view's own set of validated fields.
    ui::param::model::ValidateFields* validateFields() const { return m_validateFields; }

    // The first field, in form order, that is shown, enabled and takes the keyboard focus from
    // Tab (groups never are); null when there is none.
    QRUVParameter* firstEditableField() const;
    // Every refused field shows its message from now on (the user tried to accept the form).
    void revealValidation();

    // The size the view needs to show all its rows without scrolling.
    QSize contentSize() const;

    // Scroll bar policies of the view's scroll area. A direction switched off makes the view
    // as large as its content in that direction, for a pane that scrolls itself.
    void setVerticalScroll(Qt::ScrollBarPolicy policy);
    void setHorizontalScroll(Qt::ScrollBarPolicy policy);

    bool conserveHorizontalSpace() const { return m_conserveHorizontalSpace; }
    void setConserveHorizontalSpace(bool conserve);

    QScrollArea* scrollArea() const { return m_scrollArea; }
    QVBoxLayout* outerLayout() const { return m_outerLayout; }
    // The widget in the scroll area that holds the rows.
    QWidget* contentWidget() const { return m_content; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void addParameter(ui::param::model::Parameter& parameter, QFormLayout* layout, QWidget* parent);
    QRUVParameter* createWidget(ui::param::model::Parameter& parameter, QWidget* parent);
    // Puts the rows of `widget` into `layout` from row `row` on (-1: at the end).
    void insertRows(QRUVParameter* widget, ui::param::model::Parameter& parameter,
        QFormLayout* layout, QWidget* parent, int row);
    void followValidity(QRUVParameter* widget);
    // Points the name index at the first widget named `name`, if any.
    void reindexName(const QString& name);
    void trackValidator(ui::param::model::Validator* validator);
    void fitToContent();

    ui::param::model::Form& m_form;
    QRUVFormatPrompt* m_formatPrompt = nullptr;
    QPointer<QDialog> m_dialog;
    bool m_trackValidity = true;
    bool m_conserveHorizontalSpace = false;
    QVBoxLayout* m_outerLayout = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QWidget* m_content = nullptr;
    QList<QFormLayout*> m_formLayouts;
    QList<QRUVParameter*> m_widgets;
    // The rows each widget sits in.
    QHash<const QRUVParameter*, QFormLayout*> m_layoutOf;
    QHash<QString, QRUVParameter*> m_byName;
    ui::param::model::ValidateFields* m_validateFields = nullptr;
};
