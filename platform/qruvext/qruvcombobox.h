#pragma once

#include <QComboBox>
#include <QString>

class QRUVLineEdit;

// The combo box of the RUV widgets, named at construction (its object name).
//
// An editable combo box gets its line edit through setLineEdit(QRUVLineEdit*), so it offers
// the RUV validation of its text. Typed text stays as typed: no item is added when the user
// presses Enter and nothing is completed inline.
class QRUVComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit QRUVComboBox(const QString& name, QWidget* parent = nullptr);
    ~QRUVComboBox() override;

    // Makes the combo box editable with `lineEdit`, which it takes over.
    void setLineEdit(QRUVLineEdit* lineEdit);
    // The RUV line edit given to setLineEdit; null otherwise.
    QRUVLineEdit* ruvLineEdit() const { return m_ruvLineEdit; }

private:
    QRUVLineEdit* m_ruvLineEdit = nullptr;
};
