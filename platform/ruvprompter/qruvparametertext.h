#pragma once

#include "qruvparameter.h"

class QRUVComboBox;
class QPlainTextEdit;

// A single-line text field: a RUV line edit, inside an editable combo box when the parameter
// offers choices (choosing one puts its value in the field; any text may still be typed).
// The line edit validates the text: a value is required unless the parameter is optional.
// Replacing the line edit's validator (setRUVValidator) replaces the field's validator.
class QRUVParameterText : public QRUVParameter
{
    Q_OBJECT

public:
    QRUVParameterText(ui::param::model::Parameter& parameter,
                      const ui::param::def::IUIContext* context, QWidget* parent);
    ~QRUVParameterText() override;

    ui::param::model::Validator* getValidator() const override;
    QRUVLineEdit* lineEdit() const override { return m_lineEdit; }
    // The combo box of a text with choices; null otherwise.
    QRUVComboBox* comboBox() const { return m_combo; }

protected:
    void showValue(const QString& value) override;

private:
    void fillChoices();

    QRUVLineEdit* m_lineEdit = nullptr;
    QRUVComboBox* m_combo = nullptr;
};

// A text of several lines. With literal type 1 the value is the text encoded into one line
// (ui::core::ruvParsableTextEncode); the field shows and edits it decoded.
class QRUVParameterMultiLineText : public QRUVParameter
{
    Q_OBJECT

public:
    QRUVParameterMultiLineText(ui::param::model::Parameter& parameter,
                               const ui::param::def::IUIContext* context, QWidget* parent);
    ~QRUVParameterMultiLineText() override;

    QPlainTextEdit* textEdit() const { return m_edit; }
    bool wantsFullWidth() const override { return true; }

protected:
    void showValue(const QString& value) override;

private:
    QPlainTextEdit* m_edit = nullptr;
};
