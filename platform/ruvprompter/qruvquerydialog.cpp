#include "qruvquerydialog.h"

#include "qruvenablewhenvalid.h"
#include "qruvqueryview.h"
#include "uiparammodelform.h"
#include "uiparammodelvalidator.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

QRUVQueryDialog::QRUVQueryDialog(QRUVQueryView* view, QWidget* parent)
    : QRUVDialog(parent)
    , m_view(view)
{
    auto* layout = new QVBoxLayout(this);
    if (view) {
        layout->addWidget(view);
        if (view->form().title().has_value())
            setWindowTitle(*view->form().title());
    }
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(m_buttons);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (view) {
        new QRUVEnableWhenValid(okButton(), view->validateFields());
        setValidatedFields(view->validateFields());
    }
}

QRUVQueryDialog::~QRUVQueryDialog() = default;

QPushButton* QRUVQueryDialog::okButton() const
{
    return m_buttons->button(QDialogButtonBox::Ok);
}

void QRUVQueryDialog::showEvent(QShowEvent* event)
{
    // Handing the view to the dialog again (setParent) hides it; the dialog shows it.
    if (m_view && m_view->parentWidget() == this && m_view->isHidden())
        m_view->show();
    QRUVDialog::showEvent(event);
}
