#include "qruvcombobox.h"

#include "qruvlineedit.h"

QRUVComboBox::QRUVComboBox(const QString& name, QWidget* parent) : QComboBox(parent)
{
    setObjectName(name);
    setInsertPolicy(QComboBox::NoInsert);
}

QRUVComboBox::~QRUVComboBox() = default;

void QRUVComboBox::setLineEdit(QRUVLineEdit* lineEdit)
{
    if (!lineEdit)
        return;
    QComboBox::setLineEdit(lineEdit);
    m_ruvLineEdit = lineEdit;
    setInsertPolicy(QComboBox::NoInsert);
    // The default completer completes inline and ignores letter case; typed names must stay
    // exactly as typed.
    setCompleter(nullptr);
}
