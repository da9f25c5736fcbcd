// Validators of the parameter model: objects that judge a field's value and tell when the
// judgement changes.
//
//   StringValidateFunc     the rule: a function object judging one text, with a message
//   Validator              anything valid or invalid, with a message and validityChanged
//   StringValidator        a validator of one text (validate(text) judges and keeps it)
//   SingleStringValidator  a string validator driven by an optional StringValidateFunc and
//                          options; without AcceptEmpty the empty text is refused
//   ValidateFields         a set of validators, itself valid while all its members are
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

#include "optional.h"

namespace ui::param::model {

// A validation rule for one text. Answers whether `text` is acceptable; on refusal it
// appends its reasons to `message` (which it never clears).
class StringValidateFunc
{
public:
    virtual ~StringValidateFunc();
    virtual bool operator()(const QString& text, QString& message) const = 0;
};

// Something that is valid or not. A new validator is valid with an empty message.
class Validator : public QObject
{
    Q_OBJECT

public:
    explicit Validator(QObject* parent = nullptr);
    ~Validator() override;

    bool isValid() const { return m_valid; }
    // Why the last judgement refused; empty while valid.
    QString message() const { return m_message; }

signals:
    // Emitted when isValid() flips.
    void validityChanged(bool valid);
    // Emitted when the validity or the message changes.
    void stateChanged();

protected:
    void setState(bool valid, const QString& message);

private:
    bool m_valid = true;
    QString m_message;
};

// A validator of one text. validate() judges a text, keeps it and the outcome, and answers
// the outcome; revalidate() judges the kept text again (after the rule changed). The base
// class accepts every text; subclasses give the rule in check().
class StringValidator : public Validator
{
    Q_OBJECT

public:
    explicit StringValidator(QObject* parent = nullptr);
    ~StringValidator() override;

    bool validate(const QString& text);
    bool revalidate() { return validate(m_text); }
    // The text judged last (empty before the first judgement).
    QString text() const { return m_text; }

protected:
    // Answers whether `text` is acceptable and, when not, appends the reasons to `message`.
    virtual bool check(const QString& text, QString& message) const;

private:
    QString m_text;
};

// A string validator driven by a validation function and options.
//   - The empty text is valid with the option AcceptEmpty (the function is then not asked);
//     without it the empty text is refused with "A value is required.".
//   - Any other text is judged by the function; without a function it is valid.
// A new validator judges the empty text at once; changing the function or the options
// judges the kept text again.
class SingleStringValidator : public StringValidator
{
    Q_OBJECT

public:
    enum Option : int {
        NoOptions = 0,
        AcceptEmpty = 0x1,
    };
    using Options = int;

    explicit SingleStringValidator(QObject* parent = nullptr);
    ~SingleStringValidator() override;

    // Takes ownership of `function` (null removes the rule) and deletes the one held before.
    void setFunction(StringValidateFunc* function);
    const StringValidateFunc* function() const { return m_function.get(); }

    void setOptions(Options options);
    Options options() const { return m_options; }

    // The message given to the empty text without AcceptEmpty.
    static QString requiredMessage();

protected:
    bool check(const QString& text, QString& message) const override;

private:
    std::unique_ptr<StringValidateFunc> m_function;
    Options m_options = NoOptions;
};

// The rule of a number field: the text is a number in the C locale's form ("-12.5"), within
// the range, with no more decimals than allowed.
class NumberValidateFunc : public StringValidateFunc
{
public:
    NumberValidateFunc(bexa::dll::optional<double> minimum, bexa::dll::optional<double> maximum,
                       int decimals);
    bool operator()(const QString& text, QString& message) const override;

private:
    bexa::dll::optional<double> m_minimum;
    bexa::dll::optional<double> m_maximum;
    int m_decimals = -1;
};

// A set of validators, valid while every member is valid; its message is the first invalid
// member's message. Members are not owned: a member that is destroyed leaves the set.
// Adding null, a member already held or the set itself changes nothing. Members added later
// take part at once, and every member's changes are followed.
class ValidateFields : public Validator
{
    Q_OBJECT

public:
    explicit ValidateFields(QObject* parent = nullptr);
    ~ValidateFields() override;

    void add(Validator* validator);
    void remove(Validator* validator);
    bool contains(const Validator* validator) const;
    QList<Validator*> validators() const;
    int count() const { return static_cast<int>(m_members.size()); }

    // The messages of the invalid members, in the order they were added.
    QList<QString> invalidMessages() const;

private:
    void update();
    void forget(QObject* destroyed);

    struct Member
    {
        Validator* validator;
        QObject* object; // the same object, kept to recognise it while it is destroyed
    };
    std::vector<Member> m_members;
};

} // namespace ui::param::model
