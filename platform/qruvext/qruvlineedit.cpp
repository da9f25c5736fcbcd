/*
 * Passes each text change to the validator, if one is held, and shows the verdict on the field.
 * The validator's stateChanged signal leads to showValidation(), which refreshes the warning sign
 * and the style property and then emits validationChanged(). The sign also depends on the enabled
 * state, so changeEvent() refreshes it without judging the text again.
 */
#include "qruvlineedit.h"

#include "qruvwidgetutil.h"
#include "uiparammodelvalidator.h"

#include <QAction>
#include <QEvent>
#include <QFocusEvent>
#include <QStyle>

#include <limits>

QRUVLineEdit::QRUVLineEdit(QWidget* parent) : QRUVLineEdit(QString(), parent) {}

QRUVLineEdit::QRUVLineEdit(const QString& text, QWidget* parent) : QLineEdit(parent)
{
    // Must come before setText(): QLineEdit's default limit of 32767 characters would cut a longer
    // initial text.
    setMaxLength(std::numeric_limits<int>::max());
    setText(text);
    // The sign is added while the text is refused and removed otherwise: the line edit keeps
    // the button of an added action on show whatever the action's visibility.
    m_invalidSign = new QAction(sharedStandardIcon(QStyle::SP_MessageBoxWarning, this), QString(), this);
    m_invalidSign->setObjectName(QStringLiteral("invalidSign"));
    connect(this, &QLineEdit::textChanged, this, [this](const QString& current) {
        if (m_validator)
            m_validator->validate(current);
    });
}

QRUVLineEdit::~QRUVLineEdit() = default;

void QRUVLineEdit::setRUVValidator(ui::param::model::StringValidator* validator)
{
    // Without this return, passing the held validator again would delete it below and then use it.
    if (validator == m_validator)
        return;
    ui::param::model::StringValidator* previous = m_validator;
    if (previous) {
        // Disconnected first, so nothing the old validator emits while being deleted reaches this
        // field.
        disconnect(previous, nullptr, this, nullptr);
        delete previous;
    }
    m_validator = validator;
    if (validator) {
        validator->setParent(this);
        connect(validator, &ui::param::model::Validator::stateChanged, this,
                &QRUVLineEdit::showValidation);
        validator->validate(text());
    }
    // Called directly because with a null validator no signal arrives to clear the old sign and
    // property.
    showValidation();
    emit ruvValidatorChanged();
}

ui::param::model::StringValidator* QRUVLineEdit::ruvValidator() const
{
    return m_validator;
}

bool QRUVLineEdit::isValid() const
{
    return !m_validator || m_validator->isValid();
}

QString QRUVLineEdit::validationMessage() const
{
    return m_validator ? m_validator->message() : QString();
}

void QRUVLineEdit::revalidate()
{
    if (m_validator)
        m_validator->validate(text());
}

void QRUVLineEdit::showValidation()
{
    const bool valid = isValid();
    updateInvalidSign();
    // An unset property reads as false, so a field that starts out valid is not polished again.
    if (property(kInvalidPropName).toBool() != !valid) {
        setProperty(kInvalidPropName, !valid);
        // Style sheet rules that select on a property are not re-evaluated when it changes;
        // polishing again applies them.
        style()->unpolish(this);
        style()->polish(this);
    }
    emit validationChanged();
}

void QRUVLineEdit::updateInvalidSign()
{
    m_invalidSign->setToolTip(validationMessage());
    const bool wanted = !isValid() && isEnabled();
    const bool shown = actions().contains(m_invalidSign);
    if (wanted && !shown)
        addAction(m_invalidSign, QLineEdit::TrailingPosition);
    else if (!wanted && shown)
        removeAction(m_invalidSign);
}

void QRUVLineEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateInvalidSign();
}

void QRUVLineEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (m_selectAllOnFocus && event->reason() != Qt::MouseFocusReason)
        selectAll();
}
