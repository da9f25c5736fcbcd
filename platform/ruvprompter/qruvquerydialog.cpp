/*
 * Stacks a form view over an OK and Cancel row and ties OK to the validity of the view's fields.
 * The constructor does the wiring once; the view may be null, so the methods that use it test it
 * first. Sizing goes through loadSettings, which works out a size from contentSize before a stored
 * one is loaded. While OK is disabled, keyPressEvent and eventFilter both lead to the view's
 * revealValidation.
 */
#include "qruvquerydialog.h"

#include "qruvenablewhenvalid.h"
#include "qruvparameter.h"
#include "qruvqueryview.h"
#include "uiparammodelform.h"
#include "uiparammodelvalidator.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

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
    okButton()->installEventFilter(this);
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

// The constructor copies the form's title to the window title, so a titled form has a context even
// when nobody names one.
QString QRUVQueryDialog::sizeSettingsContext() const
{
    if (!m_sizeContext.isEmpty())
        return m_sizeContext;
    return objectName().isEmpty() ? windowTitle() : objectName();
}

// Widths compete while heights add up: a 400 x 300 form, 180 x 30 buttons, margins of 10 and
// spacing 6 give 420 x 356.
QSize QRUVQueryDialog::contentSize() const
{
    const QMargins margins = layout()->contentsMargins();
    const QSize buttons = m_buttons->sizeHint();
    QSize form = m_view ? m_view->contentSize() : QSize(0, 0);
    // A box layout can report -1 when the style has no uniform spacing; the clamp keeps that out
    // of the sum.
    const int spacing = m_view ? std::max(0, layout()->spacing()) : 0;
    return QSize(std::max(form.width(), buttons.width()) + margins.left() + margins.right(),
                 form.height() + spacing + buttons.height() + margins.top() + margins.bottom());
}

void QRUVQueryDialog::loadSettings()
{
    if (!defaultSize().isValid()) {
        // An invalid limit means no cap. Otherwise the cap is applied last, after the minimum size
        // hint.
        const QSize limit = maximumRuvDialogSize(pos(), false);
        const QSize wanted = contentSize().expandedTo(minimumSizeHint());
        resize(limit.isValid() ? wanted.boundedTo(limit) : wanted);
    }
    loadSizeSettings(sizeSettingsContext());
}

void QRUVQueryDialog::saveSettings()
{
    saveSizeSettings(sizeSettingsContext());
}

void QRUVQueryDialog::showEvent(QShowEvent* event)
{
    // Handing the view to the dialog again (setParent) hides it; the dialog shows it.
    if (m_view && m_view->parentWidget() == this && m_view->isHidden())
        m_view->show();
    QRUVDialog::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window.
    // Together with the flag, this leaves the focus where the user put it on later shows.
    if (!m_focusPlaced && !event->spontaneous()) {
        m_focusPlaced = true;
        focusFirstField();
    }
}

void QRUVQueryDialog::focusFirstField()
{
    if (!m_view)
        return;
    // With the Tab reason a line edit selects its text, so typing replaces the value.
    if (QRUVParameter* field = m_view->firstEditableField())
        field->setFocus(Qt::TabFocusReason);
}

// Enter arrives here only if the focused widget left it unhandled, so a line break typed in a
// multi-line editor reveals nothing.
void QRUVQueryDialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && m_view && !okButton()->isEnabled())
        m_view->revealValidation();
    QRUVDialog::keyPressEvent(event);
}

bool QRUVQueryDialog::eventFilter(QObject* watched, QEvent* event)
{
    // A disabled button gets no click, but its filters see the press.
    if (watched == okButton() && event->type() == QEvent::MouseButtonPress
        && !okButton()->isEnabled() && m_view)
        m_view->revealValidation();
    return QRUVDialog::eventFilter(watched, event);
}
