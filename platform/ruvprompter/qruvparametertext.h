#pragma once

#include "qruvparameter.h"

class QRUVComboBox;
class QPlainTextEdit;
class QPushButton;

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

// A number: a line edit that takes only digits, a point and (where negative numbers are
// allowed) a minus sign, within the range and the decimals of the number settings
// (ui::param::model::numberRange); a number outside the range is refused with a message.
// The value is the text as typed ("12.5").
class QRUVParameterNumber : public QRUVParameterText
{
    Q_OBJECT

public:
    QRUVParameterNumber(ui::param::model::Parameter& parameter,
                        const ui::param::def::IUIContext* context, QWidget* parent);
    ~QRUVParameterNumber() override;
};

// A file or a folder: a line edit for the path and a Browse button that opens the file
// dialog of the file settings (ui::param::model::fileMode: a file to read, a file to write
// or a folder; the settings' filters; the parameter's label as caption), starting at the
// path typed. The value is the path.
class QRUVParameterFile : public QRUVParameterText
{
    Q_OBJECT

public:
    QRUVParameterFile(ui::param::model::Parameter& parameter,
                      const ui::param::def::IUIContext* context, QWidget* parent);
    ~QRUVParameterFile() override;

    QPushButton* browseButton() const { return m_browse; }
    // What the Browse button does.
    void browse();

private:
    QPushButton* m_browse = nullptr;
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
