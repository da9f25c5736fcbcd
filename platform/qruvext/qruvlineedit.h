#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QString>

namespace ui::param::model {
class StringValidator;
}

class QAction;

// The line edit of the RUV widgets.
//
// - A RUV validator (setRUVValidator) judges the text on every change; the line edit owns it.
//   While the text is refused, a warning sign shows at the end of the field with the
//   validator's message as its tool tip (not while the field is disabled: there is nothing
//   the user could correct), and the field carries the dynamic property "ruvInvalid" true
//   (style sheets can mark it).
// - isValid() is true without a validator.
// - The default text shows as the placeholder while the field is empty.
// - Texts are not cut short: there is no practical length limit.
// - With selectAllOnFocus the whole text is selected when the field gets the keyboard focus
//   from the keyboard (Tab, a shortcut) or from the program, so typing replaces it; a mouse
//   click places the cursor as usual.
class QRUVLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    static constexpr const char* kInvalidPropName = "ruvInvalid";

    explicit QRUVLineEdit(QWidget* parent = nullptr);
    explicit QRUVLineEdit(const QString& text, QWidget* parent = nullptr);
    ~QRUVLineEdit() override;

    // Takes ownership of `validator` (null removes validation), deletes the validator held
    // before, and judges the current text at once.
    void setRUVValidator(ui::param::model::StringValidator* validator);
    ui::param::model::StringValidator* ruvValidator() const;

    bool isValid() const;
    // The validator's message for the current text; empty while valid.
    QString validationMessage() const;
    // Judges the current text again (after the validator's rule changed).
    void revalidate();

    void setDefaultText(const QString& text) { setPlaceholderText(text); }
    QString defaultText() const { return placeholderText(); }

    void setSelectAllOnFocus(bool on) { m_selectAllOnFocus = on; }
    bool selectAllOnFocus() const { return m_selectAllOnFocus; }

signals:
    // The validator was replaced (or removed).
    void ruvValidatorChanged();
    // The text's validity or message changed.
    void validationChanged();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showValidation();
    void updateInvalidSign();

    QPointer<ui::param::model::StringValidator> m_validator;
    QAction* m_invalidSign = nullptr;
    bool m_selectAllOnFocus = false;
};
