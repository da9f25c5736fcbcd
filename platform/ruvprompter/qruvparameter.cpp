/*
 * Ties one parameter's field to its model in both directions and shows whether the value is
 * accepted. User input enters through commitValue, which writes the model, while a change of the
 * model comes back through onModelValueChanged and showValue. Two flags keep these paths from
 * feeding each other: m_showing drops commits while a value is being shown, and m_committing stops
 * the field from being rewritten while the user's own value is stored. The followed validator
 * drives updateMessage, which sets the message, the sign beside the field and the model's Invalid
 * flag.
 */
#include "qruvparameter.h"

#include "qruvwidgetutil.h"
#include "uiparammodelparameter.h"
#include "uiparammodelsettings.h"
#include "uiparammodelvalidator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace pm = ui::param::model;

namespace {

// The message below a field. Its text wraps; it asks for the height its lines take at its
// width, so that the rows around it make room instead of squeezing it.
class MessageLabel : public QLabel
{
public:
    using QLabel::QLabel;

    // Visibility is asked relative to the parent, so the height is right even before the window is
    // shown. A hidden message needs 0 and takes no room. The minimum is set only when it differs,
    // so a resize that leaves the height unchanged starts no further layout pass.
    void fitHeight()
    {
        const int needed = isVisibleTo(parentWidget()) ? heightForWidth(width()) : 0;
        if (needed >= 0 && minimumHeight() != needed)
            setMinimumHeight(needed);
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fitHeight();
    }
};

} // namespace

QString QRUVParameter::iconPath(int icon)
{
    switch (icon) {
    case ParameterIcon:
        return QStringLiteral(":/images/rux_add_parameter.png");
    // Numbers without an image, such as ConstantIcon (2), end here, and icon() turns the empty
    // path into a null QIcon.
    default:
        return QString();
    }
}

QIcon QRUVParameter::icon(Icon icon)
{
    const QString path = iconPath(icon);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

QRUVParameter::QRUVParameter(pm::Parameter& parameter, const ui::param::def::IUIContext* context,
                             QWidget* parent)
    : QWidget(parent)
    , m_parameter(parameter)
    , m_context(context)
{
    setObjectName(parameter.name());
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    m_fieldRow = new QHBoxLayout;
    m_fieldRow->setContentsMargins(0, 0, 0, 0);
    m_layout->addLayout(m_fieldRow);
    m_message = new MessageLabel(this);
    m_message->setObjectName(QStringLiteral("validationMessage"));
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setVisible(false);
    m_layout->addWidget(m_message);
    connect(&parameter, &pm::Parameter::valueChanged, this, &QRUVParameter::onModelValueChanged);
    connect(&parameter, &pm::Parameter::hiddenChanged, this, &QRUVParameter::updateHidden);
    // Applies a hidden state the model already has, since hiddenChanged reports only later
    // changes.
    updateHidden();
}

QRUVParameter::~QRUVParameter() = default;

QString QRUVParameter::name() const
{
    return m_parameter.name();
}

QString QRUVParameter::value() const
{
    return m_parameter.value();
}

void QRUVParameter::setToValue(const QString& text)
{
    m_parameter.setValue(text);
}

pm::Validator* QRUVParameter::getValidator() const
{
    return m_valueValidator;
}

bool QRUVParameter::isValid() const
{
    const pm::Validator* validator = getValidator();
    return !validator || validator->isValid();
}

void QRUVParameter::setLabelWidget(QLabel* label)
{
    m_label = label;
    // The constructor may have hidden the parameter before there was a label, so the label catches
    // up here. It is never shown explicitly.
    if (m_label && m_hiddenApplied)
        m_label->setVisible(false);
}

void QRUVParameter::setField(QWidget* field)
{
    m_fieldRow->insertWidget(0, field, 1);
    setFocusProxy(field);
}

void QRUVParameter::addBesideField(QWidget* widget)
{
    // Inserting at the sign's index keeps the sign last: with the field at 0 and the sign at 1,
    // the button goes to 1 and the sign moves to 2.
    m_fieldRow->insertWidget(m_mark ? m_fieldRow->indexOf(m_mark) : m_fieldRow->count(), widget);
}

void QRUVParameter::revealValidation()
{
    if (m_revealed)
        return;
    m_revealed = true;
    updateMessage();
}

void QRUVParameter::commitValue(const QString& value)
{
    // Setting a field's value in code can fire the same signals as typing. Such echoes must not
    // count as an edit or be written back.
    if (m_showing)
        return;
    const bool firstEdit = !m_edited;
    m_edited = true;
    m_committing = true;
    m_parameter.setValue(value);
    m_committing = false;
    // Judges what the model holds after the write, whether or not setValue reported a change.
    if (m_valueValidator)
        m_valueValidator->validate(m_parameter.value());
    // The first edit can leave the validator's state as it was, so no stateChanged need arrive,
    // yet m_edited now allows the message to show.
    if (firstEdit)
        updateMessage();
}

void QRUVParameter::refresh()
{
    m_showing = true;
    showValue(m_parameter.value());
    m_showing = false;
}

void QRUVParameter::onModelValueChanged(const QString& value)
{
    // Rewriting the field during the user's own commit could disturb what is being typed, such as
    // the cursor position.
    if (!m_committing) {
        m_showing = true;
        showValue(value);
        m_showing = false;
    }
    if (m_valueValidator)
        m_valueValidator->validate(value);
}

void QRUVParameter::useValueValidator()
{
    m_valueValidator = new pm::SingleStringValidator(this);
    if (!pm::isRequired(m_parameter.definition()))
        m_valueValidator->setOptions(pm::SingleStringValidator::AcceptEmpty);
    // Validated before it is followed, so that the first updateMessage already sees the verdict on
    // the current value.
    m_valueValidator->validate(m_parameter.value());
    followValidator(m_valueValidator);
}

void QRUVParameter::followValidator(pm::Validator* validator)
{
    // m_followed is a QPointer and turns null when its validator is deleted, so a validator that
    // is already gone is skipped. Dropping the old connections keeps a replaced validator from
    // updating the message.
    if (m_followed)
        disconnect(m_followed, nullptr, this, nullptr);
    m_followed = validator;
    if (validator)
        connect(validator, &pm::Validator::stateChanged, this, &QRUVParameter::updateMessage);
    updateMessage();
    emit validatorChanged(validator);
}

// An untouched field with a refused value gets the sign and the Invalid flag at once, but its
// message stays hidden until m_edited or m_revealed is set.
void QRUVParameter::updateMessage()
{
    const bool invalid = m_followed && !m_followed->isValid();
    const QString message = invalid ? m_followed->message() : QString();
    m_message->setText(message);
    m_message->setVisible(invalid && (m_edited || m_revealed));
    // A new text or visibility does not always resize the label, so the height is fitted here too.
    // The cast holds because the constructor creates m_message as a MessageLabel.
    static_cast<MessageLabel*>(m_message)->fitHeight();
    // A line edit draws its own sign.
    if (invalid && !m_mark && !lineEdit()) {
        // Created on the first refusal and then kept; later calls only change its tip and
        // visibility.
        m_mark = new QLabel(this);
        m_mark->setObjectName(QStringLiteral("invalidMark"));
        const int extent = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
        m_mark->setPixmap(
            sharedStandardIcon(QStyle::SP_MessageBoxWarning, this).pixmap(extent, extent));
        m_fieldRow->addWidget(m_mark, 0, Qt::AlignTop);
    }
    if (m_mark) {
        m_mark->setToolTip(message);
        m_mark->setVisible(invalid);
    }
    m_parameter.setStateFlag(pm::Parameter::Invalid, invalid);
}

// Only a hidden parameter hides its widgets explicitly, so an unhidden one simply follows its
// parent when that is shown.
void QRUVParameter::updateHidden()
{
    const bool hidden = m_parameter.hidden();
    // A parameter that starts out visible returns here, as both sides are false, so
    // setVisible(true) is not called during construction.
    if (hidden == m_hiddenApplied)
        return;
    m_hiddenApplied = hidden;
    setVisible(!hidden);
    if (m_label)
        m_label->setVisible(!hidden);
}

QIcon choiceIcon(const pm::Choice& choice)
{
    return choice.iconPath.isEmpty() ? QIcon() : QIcon(choice.iconPath);
}

// Appends without clearing, so a caller that refills a combo box clears it first. The first item
// added to an empty box without placeholder text moves the current index from -1 to 0, which emits
// currentIndexChanged.
void addChoiceItems(QComboBox& combo, const QList<pm::Choice>& choices)
{
    for (const pm::Choice& choice : choices)
        combo.addItem(choiceIcon(choice), choice.shownText, choice.value);
}
