#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace ui::param::model {
struct Choice;
class Parameter;
class Validator;
class SingleStringValidator;
} // namespace ui::param::model
namespace ui::param::def {
class IUIContext;
}

class QComboBox;
class QHBoxLayout;
class QLabel;
class QRUVLineEdit;
class QVBoxLayout;

// The widget of one parameter of a form view, over the parameter's model
// (ui::param::model::Parameter). The model holds the value: setting it there shows it here,
// and what the user enters here is written there.
//
// While the value is refused the field is marked at once (a line edit shows its warning sign,
// other fields a sign beside them, with the message as its tip); the validator's message shows
// below the field once the user has edited it, or once the message was revealed (the user
// tried to accept the form), so an untouched form is not covered in messages.
//
// Subclasses build their field in the constructor, show a value in showValue() and hand what
// the user entered to commitValue().
class QRUVParameter : public QWidget
{
    Q_OBJECT

public:
    // The style of a push button that opens a menu: its arrow centred in the margin.
    static inline const QString kMenuButtonStyleSheet = QStringLiteral(
        "QPushButton::menu-indicator { subcontrol-origin: margin; subcontrol-position: center "
        "center; max-width: 45px; }");

    // Icons of parameter entries (the icon of a choice that names a user parameter is
    // ParameterIcon).
    enum Icon {
        NoIcon = 0,
        AttributeIcon = 1,
        ConstantIcon = 2,
        ParameterIcon = 3,
    };
    // The resource path of icon number `icon`; empty for a number without an icon.
    static QString iconPath(int icon);
    static QIcon icon(Icon icon);

    QRUVParameter(ui::param::model::Parameter& parameter, const ui::param::def::IUIContext* context,
                  QWidget* parent);
    ~QRUVParameter() override;

    ui::param::model::Parameter& parameter() const { return m_parameter; }
    const ui::param::def::IUIContext* context() const { return m_context; }
    QString name() const;
    QString value() const;
    // Sets the parameter's value from text, as if it had been set on the model.
    void setToValue(const QString& text);

    // The validator of the field, or null when the field is not validated.
    virtual ui::param::model::Validator* getValidator() const;
    bool isValid() const;

    // The RUV line edit of a text field; null for other fields.
    virtual QRUVLineEdit* lineEdit() const { return nullptr; }

    // Whether the view gives the field the whole width, its label above it (tables and
    // multi-line texts), and whether the field carries its own label (check boxes).
    virtual bool wantsFullWidth() const { return false; }
    virtual bool showsOwnLabel() const { return false; }

    // The label the view shows for the field; hidden and shown with it.
    void setLabelWidget(QLabel* label);
    QLabel* labelWidget() const { return m_label; }
    // The message shown below the field while it is refused (see above for when).
    QLabel* messageLabel() const { return m_message; }
    // The sign beside a refused field that has no sign of its own; null for line edits.
    QLabel* invalidMark() const { return m_mark; }
    // Shows the message of a refused field from now on, edited or not.
    void revealValidation();
    // Whether the user has entered a value here.
    bool wasEdited() const { return m_edited; }

signals:
    // The field's validator was replaced (a text field's line edit got a new one).
    void validatorChanged(ui::param::model::Validator* validator);

protected:
    // Puts the field into the widget, above the message line.
    void setField(QWidget* field);
    // Puts a widget (a button) at the end of the field's row.
    void addBesideField(QWidget* widget);
    // Shows `value` in the field. Commits from the field are ignored meanwhile.
    virtual void showValue(const QString& value) = 0;
    // Writes what the user entered into the model.
    void commitValue(const QString& value);
    // Re-shows the model's value (after the definition changed).
    void refresh();
    // Gives the field a validator of its own that judges the model value: required unless
    // the definition makes the parameter optional.
    void useValueValidator();
    // Follows `validator` for the message line and the Invalid state; emits validatorChanged.
    void followValidator(ui::param::model::Validator* validator);
    bool showingValue() const { return m_showing; }

private:
    void onModelValueChanged(const QString& value);
    void updateMessage();
    void updateHidden();

    ui::param::model::Parameter& m_parameter;
    const ui::param::def::IUIContext* m_context;
    QVBoxLayout* m_layout = nullptr;
    QHBoxLayout* m_fieldRow = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_mark = nullptr;
    QLabel* m_label = nullptr;
    ui::param::model::SingleStringValidator* m_valueValidator = nullptr;
    QPointer<ui::param::model::Validator> m_followed;
    bool m_showing = false;
    bool m_hiddenApplied = false;
    bool m_committing = false;
    bool m_edited = false;
    bool m_revealed = false;
};

// The icon of a choice: its own image, or none.
QIcon choiceIcon(const ui::param::model::Choice& choice);
// Appends the choices to a combo box: shown text, icon, and the value under Qt::UserRole.
void addChoiceItems(QComboBox& combo, const QList<ui::param::model::Choice>& choices);
