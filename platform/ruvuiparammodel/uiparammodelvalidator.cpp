/*
 * Judges field texts and combines the results into one state for a set of fields. A string
 * validator passes its text to check(), which may call an exchangeable function, and the result
 * goes through setState(), the one place that emits signals. ValidateFields listens to its
 * members' stateChanged and takes over the first failure, so a change in one field travels up by
 * signal. Since it is a validator itself, it can be a member of another set.
 */
#include "uiparammodelvalidator.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace ui::param::model {

StringValidateFunc::~StringValidateFunc() = default;

// ---- Validator ----------------------------------------------------------------------------

Validator::Validator(QObject* parent) : QObject(parent) {}

Validator::~Validator() = default;

void Validator::setState(bool valid, const QString& message)
{
    // A valid state never carries a message, so text passed along with a valid result is dropped.
    const QString shown = valid ? QString() : message;
    if (valid == m_valid && shown == m_message)
        return;
    // Both members are stored before any signal, so slots see a consistent state. A new message on
    // a state that stays invalid emits stateChanged alone; a flip emits validityChanged first,
    // then stateChanged.
    const bool flipped = valid != m_valid;
    m_valid = valid;
    m_message = shown;
    if (flipped)
        emit validityChanged(m_valid);
    emit stateChanged();
}

// ---- StringValidator ----------------------------------------------------------------------

StringValidator::StringValidator(QObject* parent) : Validator(parent) {}

StringValidator::~StringValidator() = default;

bool StringValidator::validate(const QString& text)
{
    m_text = text;
    // Starts empty because the checks append to the message instead of replacing it.
    QString message;
    const bool valid = check(text, message);
    setState(valid, message);
    return valid;
}

bool StringValidator::check(const QString&, QString&) const
{
    return true;
}

// ---- SingleStringValidator ----------------------------------------------------------------

SingleStringValidator::SingleStringValidator(QObject* parent) : StringValidator(parent)
{
    revalidate();
}

SingleStringValidator::~SingleStringValidator() = default;

void SingleStringValidator::setFunction(StringValidateFunc* function)
{
    // The validator owns the function, and reset() deletes the previous one. Without this test,
    // passing the current function again would delete the object that is then kept. Null removes
    // the function, leaving only the rule for empty text.
    if (function == m_function.get())
        return;
    m_function.reset(function);
    revalidate();
}

void SingleStringValidator::setOptions(Options options)
{
    m_options = options;
    revalidate();
}

QString SingleStringValidator::requiredMessage()
{
    return QCoreApplication::translate("ui::param::model::SingleStringValidator",
                                       "A value is required.");
}

bool SingleStringValidator::check(const QString& text, QString& message) const
{
    // Empty text is decided here and never reaches the function. A text of blanks is not empty, so
    // the function has to judge it.
    if (text.isEmpty()) {
        if (m_options & AcceptEmpty)
            return true;
        message += requiredMessage();
        return false;
    }
    if (!m_function)
        return true;
    return (*m_function)(text, message);
}

// ---- ValidateFields -----------------------------------------------------------------------

ValidateFields::ValidateFields(QObject* parent) : Validator(parent) {}

ValidateFields::~ValidateFields() = default;

void ValidateFields::add(Validator* validator)
{
    // Refuses null, the set itself and duplicates. A set that was its own member would react to
    // its own stateChanged.
    if (!validator || validator == this || contains(validator))
        return;
    // The same object is stored twice, as a Validator and as a QObject, because forget() can
    // compare only the QObject address.
    m_members.push_back({validator, validator});
    connect(validator, &Validator::stateChanged, this, &ValidateFields::update);
    connect(validator, &QObject::destroyed, this, &ValidateFields::forget);
    update();
}

void ValidateFields::remove(Validator* validator)
{
    const auto it = std::find_if(m_members.begin(), m_members.end(),
                                 [validator](const Member& m) { return m.validator == validator; });
    // A validator that is not a member is left before its pointer is used for anything but
    // comparison.
    if (it == m_members.end())
        return;
    m_members.erase(it);
    // Drops both connections made in add(), so a removed validator can no longer trigger update()
    // or forget().
    disconnect(validator, nullptr, this, nullptr);
    update();
}

bool ValidateFields::contains(const Validator* validator) const
{
    return std::any_of(m_members.begin(), m_members.end(),
                       [validator](const Member& m) { return m.validator == validator; });
}

QList<Validator*> ValidateFields::validators() const
{
    QList<Validator*> members;
    for (const Member& member : m_members)
        members.append(member.validator);
    return members;
}

QList<QString> ValidateFields::invalidMessages() const
{
    QList<QString> messages;
    for (const Member& member : m_members) {
        if (!member.validator->isValid())
            messages.append(member.validator->message());
    }
    return messages;
}

void ValidateFields::update()
{
    // Members are asked in the order they were added, so the earliest invalid one supplies the
    // message. A set without members is valid.
    for (const Member& member : m_members) {
        if (!member.validator->isValid()) {
            setState(false, member.validator->message());
            return;
        }
    }
    setState(true, QString());
}

// Called from the member's QObject destructor: only its QObject address may be used.
void ValidateFields::forget(QObject* destroyed)
{
    const auto it = std::find_if(m_members.begin(), m_members.end(),
                                 [destroyed](const Member& m) { return m.object == destroyed; });
    if (it == m_members.end())
        return;
    // No disconnect is needed, as Qt drops the connections of a destroyed object. The state is
    // then worked out again: if the only invalid member is gone, the set becomes valid.
    m_members.erase(it);
    update();
}

// ---- NumberValidateFunc ---------------------------------------------------------------------

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("ui::param::model::NumberValidateFunc", text);
}

} // namespace

NumberValidateFunc::NumberValidateFunc(bexa::dll::optional<double> minimum,
                                       bexa::dll::optional<double> maximum, int decimals)
    : m_minimum(minimum)
    , m_maximum(maximum)
    , m_decimals(decimals)
{
}

bool NumberValidateFunc::operator()(const QString& text, QString& message) const
{
    // Accepts "5", "-5", "5." and ".5", but not "+5", "1e3", "1,5" or a lone "-". Blanks around
    // the number are trimmed first.
    static const QRegularExpression kNumber(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
    const QString trimmed = text.trimmed();
    if (!kNumber.match(trimmed).hasMatch()) {
        message += m_decimals == 0 ? tr("Enter a whole number.") : tr("Enter a number.");
        return false;
    }
    const qsizetype point = trimmed.indexOf(QLatin1Char('.'));
    // Counts the characters after the point, trailing zeros included: "1.250" has 5 - 1 - 1 = 3
    // decimals. "5." has none and so passes as a whole number, while "5.0" does not.
    const qsizetype decimals = point < 0 ? 0 : trimmed.size() - point - 1;
    if (m_decimals >= 0 && decimals > m_decimals) {
        message += m_decimals == 0 ? tr("Enter a whole number.")
                                   : tr("Use at most %1 decimals.").arg(m_decimals);
        return false;
    }
    // The C locale reads the point as the decimal sign whatever the user's locale, matching the
    // pattern above. Both limits are inclusive: with a minimum of 2, "2" passes and "1.9" fails.
    const double value = QLocale::c().toDouble(trimmed);
    if (m_minimum.has_value() && value < *m_minimum) {
        message += tr("The value must be at least %1.").arg(QLocale::c().toString(*m_minimum));
        return false;
    }
    if (m_maximum.has_value() && value > *m_maximum) {
        message += tr("The value must be at most %1.").arg(QLocale::c().toString(*m_maximum));
        return false;
    }
    return true;
}

} // namespace ui::param::model
