#pragma once

#include "qruvdialog.h"

class QDialogButtonBox;
class QPushButton;
class QRUVQueryView;

// A dialog showing a form view above OK and Cancel. OK accepts and is enabled while the
// view's validated fields are valid (validators added to that set later count too); the set
// is the dialog's validated fields. The dialog becomes the view's parent.
class QRUVQueryDialog : public QRUVDialog
{
    Q_OBJECT

public:
    explicit QRUVQueryDialog(QRUVQueryView* view, QWidget* parent = nullptr);
    ~QRUVQueryDialog() override;

    QRUVQueryView* view() const { return m_view; }
    QDialogButtonBox* buttonBox() const { return m_buttons; }
    QPushButton* okButton() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRUVQueryView* m_view = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};
