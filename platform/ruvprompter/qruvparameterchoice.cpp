/*
 * Implements three fields that offer a parameter's predefined values: a combo box, a list of
 * tickable entries and a check box. Each constructor builds the control, shows the model's value
 * with refresh() and connects the control's change signal to commitValue(). The combo and list
 * refill themselves when the definition changes and then call refresh(), since refilling discards
 * the shown state. In both, m_choiceCount separates the offered entries at the front from extra
 * ones that showValue() adds for unknown values.
 */
#include "qruvparameterchoice.h"

#include "qruvcombobox.h"
#include "qruvlineedit.h"
#include "uiparammodelparameter.h"
#include "uiparammodelsettings.h"
#include "uiparammodelvalidator.h"

#include <QCheckBox>
#include <QListWidget>

namespace pm = ui::param::model;

namespace {
constexpr int kValueRole = Qt::UserRole;
constexpr int kVisibleListRows = 8;
} // namespace

// ---- QRUVParameterChoice ------------------------------------------------------------------

QRUVParameterChoice::QRUVParameterChoice(pm::Parameter& parameter,
                                         const ui::param::def::IUIContext* context, QWidget* parent)
    : QRUVParameter(parameter, context, parent)
{
    m_combo = new QRUVComboBox(parameter.name() + QStringLiteral("_comboBox"), this);
    // Two modes follow from this test. With a line edit, its text is the value and its validator
    // judges it; without one, the current entry's data is the value and the base class validator
    // is used.
    if (pm::acceptsFreeText(parameter.definition())) {
        m_lineEdit = new QRUVLineEdit;
        // The combo box takes ownership of the line edit, which is why it was created without a
        // parent.
        m_combo->setLineEdit(m_lineEdit);
        auto* validator = new pm::SingleStringValidator;
        if (!pm::isRequired(parameter.definition()))
            validator->setOptions(pm::SingleStringValidator::AcceptEmpty);
        m_lineEdit->setRUVValidator(validator);
    }
    setField(m_combo);
    fillChoices();
    if (m_lineEdit) {
        refresh();
        followValidator(m_lineEdit->ruvValidator());
        connect(m_lineEdit, &QLineEdit::textChanged, this, [this](const QString& text) { commitValue(text); });
        connect(m_combo, &QComboBox::activated, this, [this](int index) {
            // Choosing an entry puts its shown text into the line edit; this replaces it with the
            // entry's value. A choice shown as "Eight" with the value "8" ends as "8", which is
            // committed through textChanged.
            m_lineEdit->setText(m_combo->itemData(index, kValueRole).toString());
        });
        // A new validator on the line edit must be followed in place of the old one, or the
        // message would go on reflecting the old verdict.
        connect(m_lineEdit, &QRUVLineEdit::ruvValidatorChanged, this,
                [this] { followValidator(m_lineEdit->ruvValidator()); });
    } else {
        useValueValidator();
        refresh();
        connect(m_combo, &QComboBox::currentIndexChanged, this, [this](int index) {
            // Index -1 means that no entry is current, which is no choice by the user, so the
            // model keeps its value.
            if (index >= 0)
                commitValue(m_combo->itemData(index, kValueRole).toString());
        });
    }
    connect(&parameter, &pm::Parameter::definitionChanged, this, [this] {
        fillChoices();
        refresh();
    });
}

QRUVParameterChoice::~QRUVParameterChoice() = default;

pm::Validator* QRUVParameterChoice::getValidator() const
{
    // With a line edit the base class has no validator of its own, so isValid() has to be answered
    // by the one on the line edit.
    return m_lineEdit ? m_lineEdit->ruvValidator() : QRUVParameter::getValidator();
}

void QRUVParameterChoice::fillChoices()
{
    // Clearing and filling move the current index, as the first entry added becomes current.
    // Unblocked, that would commit a choice nobody made.
    const QSignalBlocker block(m_combo);
    const QString text = m_lineEdit ? m_lineEdit->text() : QString();
    m_combo->clear();
    addChoiceItems(*m_combo, pm::choicesOf(parameter().definition(), context()));
    m_choiceCount = m_combo->count();
    if (m_lineEdit) {
        // Deselecting empties the line edit, so the saved text can be put back only after it.
        m_combo->setCurrentIndex(-1);
        m_lineEdit->setText(text);
    }
}

void QRUVParameterChoice::showValue(const QString& value)
{
    if (m_lineEdit) {
        m_lineEdit->setText(value);
        return;
    }
    // An extra entry belongs to the value shown before; the new value brings its own.
    while (m_combo->count() > m_choiceCount)
        m_combo->removeItem(m_combo->count() - 1);
    int index = m_combo->findData(value, kValueRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An empty value that is not among the choices gets no extra entry; the index stays -1 and the
    // box shows no selection.
    if (index < 0 && !value.isEmpty()) {
        m_combo->addItem(value, value);
        index = m_combo->count() - 1;
    }
    m_combo->setCurrentIndex(index);
}

// ---- QRUVParameterListBox -----------------------------------------------------------------

QRUVParameterListBox::QRUVParameterListBox(pm::Parameter& parameter,
                                           const ui::param::def::IUIContext* context,
                                           QWidget* parent)
    : QRUVParameter(parameter, context, parent)
{
    m_list = new QListWidget(this);
    m_list->setObjectName(parameter.name() + QStringLiteral("_list"));
    // The check marks alone carry the value; a row highlight beside them would suggest a second
    // kind of selection.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    setField(m_list);
    fillChoices();
    useValueValidator();
    refresh();
    connect(m_list, &QListWidget::itemChanged, this, &QRUVParameterListBox::onItemChanged);
    connect(&parameter, &pm::Parameter::definitionChanged, this, [this] {
        fillChoices();
        refresh();
    });
}

QRUVParameterListBox::~QRUVParameterListBox() = default;

QListWidgetItem* QRUVParameterListBox::itemForValue(const QString& value) const
{
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        if (item->data(kValueRole).toString() == value)
            return item;
    }
    return nullptr;
}

void QRUVParameterListBox::fillChoices()
{
    // Setting data and check states emits itemChanged, which would reach onItemChanged() as if the
    // user had ticked something.
    const QSignalBlocker block(m_list);
    m_list->clear();
    const QList<pm::Choice> choices = pm::choicesOf(parameter().definition(), context());
    for (const pm::Choice& choice : choices) {
        auto* item = new QListWidgetItem(choiceIcon(choice),
                                         choice.shownText, m_list);
        item->setData(kValueRole, choice.value);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_choiceCount = m_list->count();
    // The height follows the offered choices, between 1 and 8 rows: none gives 1, 3 give 3 and 20
    // give 8. Extra entries come later and are not counted, so they may need scrolling.
    const int rows = qBound(1, m_choiceCount, kVisibleListRows);
    // An empty list reports -1 as its row height; the font height then stands in.
    const int rowHeight = qMax(m_list->sizeHintForRow(0), fontMetrics().height());
    m_list->setFixedHeight(rows * rowHeight + 2 * m_list->frameWidth() + 4);
}

void QRUVParameterListBox::showValue(const QString& value)
{
    const QSignalBlocker block(m_list);
    const QList<QString> selected = pm::listItems(value);
    // Extra entries are those of the value shown before; the new value brings its own.
    while (m_list->count() > m_choiceCount)
        delete m_list->takeItem(m_list->count() - 1);
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        item->setCheckState(selected.contains(item->data(kValueRole).toString()) ? Qt::Checked
                                                                                 : Qt::Unchecked);
    }
    for (const QString& item : selected) {
        // The check also covers extras added in this loop, so an unknown value stored twice still
        // gets one entry.
        if (itemForValue(item))
            continue;
        auto* extra = new QListWidgetItem(item, m_list);
        extra->setData(kValueRole, item);
        extra->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        extra->setCheckState(Qt::Checked);
        extra->setToolTip(tr("Not one of the offered choices"));
    }
}

void QRUVParameterListBox::onItemChanged(QListWidgetItem* item)
{
    if (showingValue())
        return;
    const QString changed = item->data(kValueRole).toString();
    // Starts from the model's value and not from the ticked rows, which keeps the stored order.
    // From C, A, ticking B gives C, A, B; unticking C then gives A, B.
    QList<QString> selected = pm::listItems(parameter().value());
    if (item->checkState() == Qt::Checked) {
        if (!selected.contains(changed))
            selected.append(changed);
    } else {
        // Removes repeated occurrences too, so an unticked value is entirely gone. The commit does
        // not call showValue(), so an unticked extra entry stays listed until the next value is
        // shown and can be ticked again.
        selected.removeAll(changed);
    }
    commitValue(pm::listValue(selected));
}

// ---- QRUVParameterCheckBox ----------------------------------------------------------------

QRUVParameterCheckBox::QRUVParameterCheckBox(pm::Parameter& parameter,
                                             const ui::param::def::IUIContext* context,
                                             QWidget* parent)
    : QRUVParameter(parameter, context, parent)
{
    m_box = new QCheckBox(parameter.label(), this);
    m_box->setObjectName(parameter.name() + QStringLiteral("_checkBox"));
    setField(m_box);
    // Shown before toggled is connected, and no validator is set up: getValidator() returns null,
    // so isValid() is true for this field.
    refresh();
    connect(m_box, &QCheckBox::toggled, this, [this](bool checked) {
        // The definition is read at each toggle, so the values written are those in force at that
        // moment. The explicit this-> is needed because the constructor's argument hides the
        // method of the same name.
        const ui::param::def::Parameter& definition = this->parameter().definition();
        commitValue(checked ? pm::checkedValue(definition) : pm::uncheckedValue(definition));
    });
}

QRUVParameterCheckBox::~QRUVParameterCheckBox() = default;

void QRUVParameterCheckBox::showValue(const QString& value)
{
    // An unknown value such as "maybe" compares unequal and leaves the box unchecked. Even if the
    // box changes state here, commitValue() ignores it while a value is being shown, so the model
    // keeps "maybe".
    m_box->setChecked(value == pm::checkedValue(parameter().definition()));
}
