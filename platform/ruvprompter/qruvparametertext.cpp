/*
 * Edits text, number, file and multi-line parameters, converting between the stored value and the
 * text shown for it. In the single-line classes everything goes through one line edit: typing,
 * picking a choice and browsing all change its text, and textChanged commits the converted value.
 * QRUVParameterText sets up the edit, the choices and a first validator; the number and file
 * classes run after it and add a stricter validator or a browse button. The multi-line class
 * follows the same pattern with its own editor.
 */
#include "qruvparametertext.h"

#include "qruvcombobox.h"
#include "qruvlineedit.h"
#include "qruvselectfile.h"
#include "uiparammodelparameter.h"
#include "uiparammodelsettings.h"
#include "uiparammodelvalidator.h"

#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace pm = ui::param::model;

// ---- QRUVParameterText --------------------------------------------------------------------

QRUVParameterText::QRUVParameterText(pm::Parameter& parameter,
                                     const ui::param::def::IUIContext* context, QWidget* parent)
    : QRUVParameter(parameter, context, parent)
{
    const ui::param::def::Parameter& definition = parameter.definition();
    // Made without a parent because its owner depends on the branch below: the combo box takes it
    // over in setLineEdit, otherwise this widget does.
    m_lineEdit = new QRUVLineEdit;
    m_lineEdit->setObjectName(parameter.name() + QStringLiteral("_lineEdit"));
    m_lineEdit->setClearButtonEnabled(pm::hasClearButton(definition));
    if (definition.choice.has_value()) {
        m_combo = new QRUVComboBox(parameter.name() + QStringLiteral("_comboBox"), this);
        m_combo->setLineEdit(m_lineEdit);
        fillChoices();
        // activated fires for a user's choice, not for index changes made in code such as
        // fillChoices. The combo box itself puts the entry's display text into the edit; this
        // replaces it with the entry's data, and the edit's textChanged then commits it.
        connect(m_combo, &QComboBox::activated, this, [this](int index) {
            m_lineEdit->setText(m_combo->itemData(index).toString());
        });
        setField(m_combo);
    } else {
        m_lineEdit->setParent(this);
        setField(m_lineEdit);
    }

    auto* validator = new pm::SingleStringValidator;
    // An optional parameter may be left empty; a required one keeps the validator's default
    // options.
    if (!pm::isRequired(definition))
        validator->setOptions(pm::SingleStringValidator::AcceptEmpty);
    m_lineEdit->setRUVValidator(validator);
    // Runs before textChanged is connected, so showing the initial value does not commit it.
    refresh();
    // The first validator is followed by hand because ruvValidatorChanged is connected only below;
    // later replacements, such as the number class's, come through that signal.
    followValidator(m_lineEdit->ruvValidator());

    connect(m_lineEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The constructor's argument hides the parameter() method, hence the explicit this.
        commitValue(pm::valueOfShownText(this->parameter().definition(), text));
    });
    connect(m_lineEdit, &QRUVLineEdit::ruvValidatorChanged, this,
            [this] { followValidator(m_lineEdit->ruvValidator()); });
    connect(&parameter, &pm::Parameter::definitionChanged, this, [this] {
        // Whether there is a combo box is settled at construction, so choices added later to a
        // plain field do not appear. refresh() follows the refill because the same value may have
        // a different shown text among the new choices.
        if (m_combo) {
            fillChoices();
            refresh();
        }
    });
}

QRUVParameterText::~QRUVParameterText() = default;

pm::Validator* QRUVParameterText::getValidator() const
{
    return m_lineEdit->ruvValidator();
}

void QRUVParameterText::showValue(const QString& value)
{
    // If this changes the text, textChanged fires and the value converted back from it goes to
    // commitValue.
    m_lineEdit->setText(pm::shownTextOfValue(parameter().definition(), value));
}

void QRUVParameterText::fillChoices()
{
    // Refilling the combo box overwrites the edit's text, so the text is saved and put back.
    // Signals are blocked until the method returns; otherwise the passing texts would be committed
    // as values.
    const QString text = m_lineEdit->text();
    const QSignalBlocker blockEdit(m_lineEdit);
    m_combo->clear();
    addChoiceItems(*m_combo, pm::choicesOf(parameter().definition(), context()));
    // Adding entries to an empty combo box selects the first one. Index -1 undoes that but also
    // clears the edit, so the saved text has to be restored after it.
    m_combo->setCurrentIndex(-1);
    m_lineEdit->setText(text);
}

// ---- QRUVParameterNumber ------------------------------------------------------------------

QRUVParameterNumber::QRUVParameterNumber(pm::Parameter& parameter,
                                         const ui::param::def::IUIContext* context, QWidget* parent)
    : QRUVParameterText(parameter, context, parent)
{
    const pm::NumberRange range = pm::numberRange(parameter.definition());
    // What may be typed at all: a number in the making. Whether it is a number within the
    // range is the validator's to say, with a message.
    const QString sign = range.minimum.has_value() && *range.minimum >= 0 ? QString()
                                                                           : QStringLiteral("-?");
    // Negative decimals allow any number of places, and 0 leaves the fraction out, so no decimal
    // point can be typed. With 2, the texts "3.", "3.1" and "3.14" can be typed but "3.141"
    // cannot.
    QString fraction;
    if (range.decimals < 0)
        fraction = QStringLiteral("(\\.\\d*)?");
    else if (range.decimals > 0)
        fraction = QStringLiteral("(\\.\\d{0,%1})?").arg(range.decimals);
    // The minus sign is left out only when there is a minimum of 0 or more. Every part is
    // optional, so an empty field or a lone "-" can stand while the user is typing.
    const QRegularExpression typable(QStringLiteral("\\s*%1\\d*%2\\s*").arg(sign, fraction));
    lineEdit()->setValidator(new QRegularExpressionValidator(typable, lineEdit()));

    auto* validator = new pm::SingleStringValidator;
    validator->setFunction(new pm::NumberValidateFunc(range.minimum, range.maximum, range.decimals));
    // Repeated from the base constructor because the new validator replaces the one that held the
    // option.
    if (!pm::isRequired(parameter.definition()))
        validator->setOptions(pm::SingleStringValidator::AcceptEmpty);
    lineEdit()->setRUVValidator(validator);
}

QRUVParameterNumber::~QRUVParameterNumber() = default;

// ---- QRUVParameterFile --------------------------------------------------------------------

QRUVParameterFile::QRUVParameterFile(pm::Parameter& parameter,
                                     const ui::param::def::IUIContext* context, QWidget* parent)
    : QRUVParameterText(parameter, context, parent)
{
    m_browse = new QPushButton(tr("Browse..."), this);
    m_browse->setObjectName(parameter.name() + QStringLiteral("_browse"));
    m_browse->setToolTip(pm::fileMode(parameter.definition()) == pm::FileMode::Folder
                             ? tr("Choose a folder")
                             : tr("Choose a file"));
    addBesideField(m_browse);
    connect(m_browse, &QPushButton::clicked, this, &QRUVParameterFile::browse);
}

QRUVParameterFile::~QRUVParameterFile() = default;

void QRUVParameterFile::browse()
{
    const ui::param::def::Parameter& definition = parameter().definition();
    // The dialogs receive the current text, without surrounding spaces, alongside the caption.
    const QString typed = lineEdit()->text().trimmed();
    const QString caption = definition.label.isEmpty() ? definition.name : definition.label;
    QString chosen;
    switch (pm::fileMode(definition)) {
    case pm::FileMode::Folder:
        chosen = QRUVSelectFolder(window(), caption, typed);
        break;
    case pm::FileMode::Save:
        chosen = QRUVSelectFileToSave(window(), caption, typed, pm::fileDialogFilter(definition));
        break;
    case pm::FileMode::Open:
        chosen = QRUVSelectFileToOpen(window(), caption, typed, pm::fileDialogFilter(definition));
        break;
    }
    // No choice made: the text and the value stay as they were.
    if (chosen.isEmpty())
        return;
    // Setting the text commits the path just as typing would. On Windows, "C:/data/a.csv" is
    // entered with backslashes.
    lineEdit()->setText(QDir::toNativeSeparators(chosen));
}

// ---- QRUVParameterMultiLineText -----------------------------------------------------------

QRUVParameterMultiLineText::QRUVParameterMultiLineText(pm::Parameter& parameter,
                                                       const ui::param::def::IUIContext* context,
                                                       QWidget* parent)
    : QRUVParameter(parameter, context, parent)
{
    m_edit = new QPlainTextEdit(this);
    m_edit->setObjectName(parameter.name() + QStringLiteral("_textEdit"));
    // Tab moves on to the next field instead of entering a tab character.
    m_edit->setTabChangesFocus(true);
    setField(m_edit);
    useValueValidator();
    refresh();
    // Connected after refresh(), so the initial text is not committed.
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        commitValue(pm::valueOfShownText(this->parameter().definition(), m_edit->toPlainText()));
    });
}

QRUVParameterMultiLineText::~QRUVParameterMultiLineText() = default;

void QRUVParameterMultiLineText::showValue(const QString& value)
{
    // setPlainText also discards the undo history and resets the cursor, and its textChanged
    // signal leads back to commitValue.
    m_edit->setPlainText(pm::shownTextOfValue(parameter().definition(), value));
}
