/*
 * Lets the user edit one parameter's definition on a stack of two pages, a hint and a form. The
 * parameter as given stays in m_shown while the widgets hold the edit, and getDefinition merges
 * the two on request. A finished field ends in emitEdited, which only signals; the result comes
 * back through setDefinition, where showsSame decides between keeping the fields and reloading
 * them. Rows of the choices table carry the index of their choice in m_shown, so rows and m_shown
 * must be updated together. While m_loading is above zero, no edit is announced.
 */
#include "qruvparameterdefinitioneditor.h"

#include "qruvcombobox.h"
#include "qruvlineedit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>

using ui::param::def::ChoiceElement;
using ui::param::def::ChoiceSettings;
using ui::param::def::Parameter;
using ui::param::def::SettingsKind;

namespace {

constexpr int kValueColumn = 0;
constexpr int kDisplayColumn = 1;
// Item data of a choice row's value cell: the index of the choice it shows in the parameter
// on show, -1 for a row the user added.
constexpr int kChoiceIndexRole = Qt::UserRole + 1;

// The kind field stores the enumerator's number as item data, and the code compares that number
// with settings.index(), so the enumerators must be numbered like the alternatives of the
// settings.
struct KindEntry
{
    // A kind without an entry in kKinds is not found by loadFields: findData gives -1, the field
    // goes blank, and getDefinition would read kind 0 from it.
    SettingsKind kind;
    const char* text;
};

// The kinds in the order the kind field lists them: the common ones first.
constexpr std::array<KindEntry, 19> kKinds{{
    {SettingsKind::Text, "Text"},
    {SettingsKind::Number, "Number"},
    {SettingsKind::Checkbox, "Checkbox"},
    {SettingsKind::Dropdown, "Choice"},
    {SettingsKind::Listbox, "List Box"},
    {SettingsKind::File, "File/Folder"},
    {SettingsKind::Group, "Group"},
    {SettingsKind::Password, "Password"},
    {SettingsKind::Radio, "Radio Buttons"},
    {SettingsKind::Range, "Range Slider"},
    {SettingsKind::Datetime, "Date/Time"},
    {SettingsKind::Color, "Color"},
    {SettingsKind::Font, "Font"},
    {SettingsKind::Geometry, "Geometry"},
    {SettingsKind::Icon, "Icon"},
    {SettingsKind::Message, "Message"},
    {SettingsKind::Multi, "Multiple Sets"},
    {SettingsKind::Table, "Table"},
    {SettingsKind::Tree, "Tree"},
}};

// Used both to fill a cell and, in readChoices, to detect a change of it. A number 3 shows as "3",
// and while the cell still says "3" the choice keeps its number instead of becoming a string.
QString choiceValueText(const ChoiceElement& element)
{
    return element.value.toString();
}

// An absent display text and an empty one look the same in the table, so an untouched empty cell
// leaves the choice with whichever of the two it had.
QString choiceDisplayText(const ChoiceElement& element)
{
    return element.displayText.has_value() ? *element.displayText : QString();
}

// getDefinition compares the field with this text, so an absent default and an empty string both
// count as unchanged while the field is empty.
QString defaultText(const Parameter& parameter)
{
    return parameter.defaultValue.has_value() ? parameter.defaultValue->toString() : QString();
}

// True when the settings hold parameters of their own, which a change of kind would drop.
bool holdsParameters(const Parameter& parameter)
{
    using namespace ui::param::def;
    if (const auto* group = std::get_if<GroupSettings>(&parameter.settings))
        return !group->children.empty();
    if (const auto* table = std::get_if<TableSettings>(&parameter.settings))
        return !table->columns.empty();
    if (const auto* multi = std::get_if<MultiSettings>(&parameter.settings))
        return !multi->sets.empty();
    // Kinds that get here count as holding no parameters, so updateKindField lets them change
    // unless the parameter is permanent.
    return false;
}

// A cell can exist without an item, in which case item() returns null; it reads as empty text,
// like a cell whose item is blank.
QString cellText(const QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

// Builds both pages once; later calls only refill them. The order in which the pages are added
// matters, since loadFields selects the form by its index 1.
QRUVParameterDefinitionEditor::QRUVParameterDefinitionEditor(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ParameterDefinitionEditor"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages);

    m_placeholder = new QLabel(tr("Select a parameter in the form to edit it."), m_pages);
    m_placeholder->setAlignment(Qt::AlignCenter);
    m_placeholder->setWordWrap(true);
    m_pages->addWidget(m_placeholder);

    auto* page = new QWidget(m_pages);
    auto* pageLayout = new QVBoxLayout(page);
    auto* fields = new QFormLayout();
    fields->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    m_name = new QLineEdit(page);
    m_name->setObjectName(QStringLiteral("parameterName"));
    m_nameMessage = new QLabel(page);
    m_nameMessage->setObjectName(QStringLiteral("parameterNameMessage"));
    m_nameMessage->setWordWrap(true);
    m_nameMessage->setStyleSheet(QStringLiteral("color: #c0392b;"));
    m_nameMessage->hide();
    auto* nameBox = new QVBoxLayout();
    nameBox->setContentsMargins(0, 0, 0, 0);
    nameBox->addWidget(m_name);
    nameBox->addWidget(m_nameMessage);
    // Adding a row with a text label and a layout sets no buddy, so the label is made by hand to
    // let its mnemonic reach the name field.
    auto* nameLabel = new QLabel(tr("&Name:"), page);
    nameLabel->setBuddy(m_name);
    fields->addRow(nameLabel, nameBox);

    m_label = new QLineEdit(page);
    m_label->setObjectName(QStringLiteral("parameterLabel"));
    fields->addRow(tr("&Label:"), m_label);

    m_kind = new QComboBox(page);
    m_kind->setObjectName(QStringLiteral("parameterKind"));
    // The item data, not the row, identifies a kind, so entries can be reordered without touching
    // loadFields or getDefinition.
    for (const KindEntry& entry : kKinds)
        m_kind->addItem(tr(entry.text), static_cast<int>(entry.kind));
    fields->addRow(tr("&Type:"), m_kind);

    m_defaultStack = new QStackedWidget(page);
    m_defaultValue = new QLineEdit(m_defaultStack);
    m_defaultValue->setObjectName(QStringLiteral("parameterDefaultValue"));
    m_defaultValue->setPlaceholderText(tr("No default value"));
    m_defaultStack->addWidget(m_defaultValue);
    m_defaultChoice = new QRUVComboBox(QStringLiteral("parameterDefaultChoice"), m_defaultStack);
    // Created without a parent because setLineEdit hands it to the combo box, which then owns it.
    auto* choiceEdit = new QRUVLineEdit;
    choiceEdit->setObjectName(QStringLiteral("parameterDefaultChoiceEdit"));
    choiceEdit->setPlaceholderText(tr("No default value"));
    m_defaultChoice->setLineEdit(choiceEdit);
    m_defaultStack->addWidget(m_defaultChoice);
    // The label's mnemonic focuses its buddy, the stack, which passes the focus on to the field on
    // show. updateDefaultField moves the proxy whenever it switches fields.
    m_defaultStack->setFocusProxy(m_defaultValue);
    // Only the field on show counts for the row's height.
    m_defaultStack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* defaultLabel = new QLabel(tr("&Default Value:"), page);
    defaultLabel->setBuddy(m_defaultStack);
    fields->addRow(defaultLabel, m_defaultStack);

    m_group = new QComboBox(page);
    m_group->setObjectName(QStringLiteral("parameterGroup"));
    fields->addRow(tr("&Group:"), m_group);
    pageLayout->addLayout(fields);

    m_choicesBox = new QGroupBox(tr("Choices"), page);
    auto* choicesLayout = new QVBoxLayout(m_choicesBox);
    m_choicesSource = new QLabel(m_choicesBox);
    m_choicesSource->setWordWrap(true);
    choicesLayout->addWidget(m_choicesSource);
    m_choices = new QTableWidget(0, 2, m_choicesBox);
    m_choices->setObjectName(QStringLiteral("parameterChoices"));
    m_choices->setHorizontalHeaderLabels({tr("Value"), tr("Display Text")});
    m_choices->horizontalHeader()->setStretchLastSection(true);
    m_choices->verticalHeader()->hide();
    m_choices->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_choices->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                               | QAbstractItemView::AnyKeyPressed);
    choicesLayout->addWidget(m_choices);
    auto* buttons = new QHBoxLayout();
    m_addChoice = new QPushButton(tr("&Add Choice"), m_choicesBox);
    m_removeChoice = new QPushButton(tr("&Remove Choice"), m_choicesBox);
    buttons->addWidget(m_addChoice);
    buttons->addWidget(m_removeChoice);
    buttons->addStretch(1);
    choicesLayout->addLayout(buttons);
    pageLayout->addWidget(m_choicesBox, 1);
    pageLayout->addStretch(0);
    m_pages->addWidget(page);

    // editingFinished comes on Return or when the field loses the focus, not at each key, so a
    // half-typed name is not announced. It can also come without any change of the text.
    connect(m_name, &QLineEdit::editingFinished, this, &QRUVParameterDefinitionEditor::emitEdited);
    connect(m_label, &QLineEdit::editingFinished, this,
            &QRUVParameterDefinitionEditor::emitEdited);
    connect(m_defaultValue, &QLineEdit::editingFinished, this,
            &QRUVParameterDefinitionEditor::emitEdited);
    connect(choiceEdit, &QLineEdit::editingFinished, this,
            &QRUVParameterDefinitionEditor::emitEdited);
    // A choice puts its value (not its shown text) into the field.
    connect(m_defaultChoice, &QComboBox::activated, this, [this](int index) {
        // By now the combo box has put the display text into the line edit, say "One". It is
        // replaced by the item's value, say "1", before the edit is announced, because
        // getDefinition reads the line edit.
        m_defaultChoice->lineEdit()->setText(m_defaultChoice->itemData(index).toString());
        emitEdited();
    });
    // activated is emitted for a user's pick only, so the setCurrentIndex calls made while loading
    // do not count as edits.
    connect(m_kind, &QComboBox::activated, this, &QRUVParameterDefinitionEditor::emitEdited);
    connect(m_group, &QComboBox::activated, this, &QRUVParameterDefinitionEditor::emitEdited);
    connect(m_choices, &QTableWidget::itemChanged, this,
            &QRUVParameterDefinitionEditor::onChoiceChanged);
    connect(m_addChoice, &QPushButton::clicked, this, &QRUVParameterDefinitionEditor::onAddChoice);
    connect(m_removeChoice, &QPushButton::clicked, this,
            &QRUVParameterDefinitionEditor::onRemoveChoice);

    clearDefinition();
}

QRUVParameterDefinitionEditor::~QRUVParameterDefinitionEditor()
{
    // A field that holds the focus while the editor goes emits editingFinished as its focus is
    // taken away; by then nothing of the editor but its QWidget part is left to answer.
    for (QObject* child : findChildren<QObject*>())
        child->disconnect(this);
}

// An index that no entry has gives an empty string.
QString QRUVParameterDefinitionEditor::kindText(int settingsIndex)
{
    for (const KindEntry& entry : kKinds) {
        if (static_cast<int>(entry.kind) == settingsIndex)
            return tr(entry.text);
    }
    return QString();
}

// These kinds show the choices table even before the parameter has choice settings; getDefinition
// adds empty ones for them. The list box still keeps the plain default field, see
// updateDefaultField.
bool QRUVParameterDefinitionEditor::offersChoices(int settingsIndex)
{
    return settingsIndex == static_cast<int>(SettingsKind::Dropdown)
           || settingsIndex == static_cast<int>(SettingsKind::Listbox)
           || settingsIndex == static_cast<int>(SettingsKind::Radio);
}

// Takes one of two paths. If the fields already yield this definition, only m_shown and what
// depends on it are renewed, so cursor, selection and an open cell editor survive. Otherwise
// everything is stored and the fields are filled anew, which discards whatever the user had typed.
void QRUVParameterDefinitionEditor::setDefinition(const Parameter& parameter,
                                                  const QString& groupName,
                                                  const QList<QString>& groupChoices,
                                                  bool permanent)
{
    if (showsSame(parameter, groupName, groupChoices, permanent)) {
        // The builder took this pane's own edit: keep the fields (and an open cell editor).
        m_shown = parameter;
        m_shownGroup = groupName;
        // Must follow the assignment of m_shown, because the tags index its choices. After B is
        // removed from A, B, C the remaining rows carry 0 and 2; retagged they carry 0 and 1. With
        // the old tags C would point past the end of the new list and lose what the pane does not
        // show.
        tagChoiceRows();
        ++m_loading;
        // The edit just taken may have changed the kind, on which the type lock, the choices
        // section and the default field depend. They are renewed here without refilling the table.
        updateKindField();
        updateChoicesSection(static_cast<int>(m_shown.settings.index()),
                             m_shown.choice.has_value());
        --m_loading;
        return;
    }
    m_shown = parameter;
    m_shownGroup = groupName;
    m_groupChoices = groupChoices;
    m_permanent = permanent;
    m_hasDefinition = true;
    loadFields();
}

// With m_hasDefinition false, getDefinition leaves its argument alone and emitEdited stays silent.
// The kind field keeps its entries, since they are filled only once, in the constructor.
void QRUVParameterDefinitionEditor::clearDefinition()
{
    ++m_loading;
    m_hasDefinition = false;
    m_shown = Parameter();
    m_shownGroup.clear();
    m_groupChoices.clear();
    m_permanent = false;
    m_name->clear();
    m_label->clear();
    m_defaultValue->clear();
    m_defaultChoice->clear();
    m_defaultChoice->lineEdit()->clear();
    m_group->clear();
    m_choices->setRowCount(0);
    m_nameMessage->hide();
    m_pages->setCurrentWidget(m_placeholder);
    --m_loading;
}

// Reads m_shown and not the name field, so a rename in progress does not alter the result.
QString QRUVParameterDefinitionEditor::shownName() const
{
    return m_hasDefinition ? m_shown.name : QString();
}

// Compares with what the pane would deliver now, not with what it was given. If the user renamed
// "a" to "b", a definition named "b" matches and the fields stay; one still named "a" does not,
// and the reload puts "a" back. The group is likewise compared with the current pick in the group
// field.
bool QRUVParameterDefinitionEditor::showsSame(const Parameter& parameter, const QString& groupName,
                                              const QList<QString>& groupChoices,
                                              bool permanent) const
{
    if (!m_hasDefinition || permanent != m_permanent || groupChoices != m_groupChoices
        || groupName != this->groupName())
        return false;
    Parameter current;
    getDefinition(current);
    return current == parameter;
}

// Expects m_shown, m_shownGroup, m_groupChoices and m_permanent to be set already. Both default
// fields get the text, because which of them is on show is decided only later, by
// updateDefaultField through loadChoices.
void QRUVParameterDefinitionEditor::loadFields()
{
    ++m_loading;
    const int kind = static_cast<int>(m_shown.settings.index());
    m_name->setText(m_shown.name);
    m_name->setReadOnly(m_permanent);
    m_nameMessage->hide();
    m_nameMessage->clear();
    m_label->setText(m_shown.label);
    m_defaultValue->setText(defaultText(m_shown));
    m_defaultChoice->lineEdit()->setText(defaultText(m_shown));

    m_kind->setCurrentIndex(m_kind->findData(kind));
    updateKindField();

    m_group->clear();
    m_group->addItem(tr("(none)"), QString());
    for (const QString& group : m_groupChoices)
        m_group->addItem(group, group);
    int groupRow = m_group->findData(m_shownGroup);
    // A group that is not among the offered ones gets an entry of its own. Without it no entry
    // would be current, and groupName() would report the top of the form as if the user had moved
    // the parameter there.
    if (groupRow < 0) {
        m_group->addItem(m_shownGroup, m_shownGroup);
        groupRow = m_group->count() - 1;
    }
    m_group->setCurrentIndex(groupRow);
    m_group->setEnabled(!m_permanent);

    loadChoices();
    m_pages->setCurrentIndex(1);
    --m_loading;
}

// The lock follows m_shown, not the fields, so it changes only when a new definition is set.
void QRUVParameterDefinitionEditor::updateKindField()
{
    const bool holds = holdsParameters(m_shown);
    m_kind->setEnabled(!m_permanent && !holds);
    m_kind->setToolTip(holds && !m_permanent
                           ? tr("The type of a parameter that holds other parameters cannot "
                                "change.")
                           : QString());
}

void QRUVParameterDefinitionEditor::loadChoices()
{
    // m_loading is a counter because loadFields calls this with loading already begun; a plain
    // flag cleared at the end here would let signals through while loadFields is still at work.
    ++m_loading;
    const QSignalBlocker blocker(m_choices);
    m_choices->setRowCount(0);
    if (m_shown.choice.has_value() && m_shown.choice->choices.has_value()) {
        const std::vector<ChoiceElement>& elements = *m_shown.choice->choices;
        m_choices->setRowCount(static_cast<int>(elements.size()));
        for (int row = 0; row < static_cast<int>(elements.size()); ++row) {
            auto* value = new QTableWidgetItem(choiceValueText(elements[static_cast<size_t>(row)]));
            // Links the row to its choice in m_shown, so that readChoices can find the parts the
            // table has no column for even after other rows are removed.
            value->setData(kChoiceIndexRole, row);
            m_choices->setItem(row, kValueColumn, value);
            m_choices->setItem(row, kDisplayColumn,
                               new QTableWidgetItem(
                                   choiceDisplayText(elements[static_cast<size_t>(row)])));
        }
    }
    // Comes after the rows are filled, since updateDefaultField builds the combo box entries from
    // the table.
    updateChoicesSection(static_cast<int>(m_shown.settings.index()), m_shown.choice.has_value());
    --m_loading;
}

// The section also stays visible for a kind that offers no choices as long as the parameter has
// choice settings, which getDefinition does not remove on a change of kind.
void QRUVParameterDefinitionEditor::updateChoicesSection(int settingsIndex, bool choiceEngaged)
{
    updateDefaultField(settingsIndex);
    const bool shown = offersChoices(settingsIndex) || choiceEngaged;
    m_choicesBox->setVisible(shown);
    if (!shown)
        return;
    // Only with alternative 0 as the source does readChoices take the table's rows, so for any
    // other source the table and its buttons give way to a line naming the source.
    const bool userDefined = !m_shown.choice.has_value() || m_shown.choice->source.index() == 0;
    m_choices->setVisible(userDefined);
    m_addChoice->setVisible(userDefined);
    m_removeChoice->setVisible(userDefined);
    m_choicesSource->setVisible(!userDefined);
    if (!userDefined) {
        m_choicesSource->setText(tr("The choices come from: %1")
                                     .arg(QString::fromLatin1(
                                         ui::fields::kindName(m_shown.choice->source))));
    }
}

void QRUVParameterDefinitionEditor::updateDefaultField(int settingsIndex)
{
    // One value among the choices: a combo box of the choices as the table holds them now.
    const bool pickOne = settingsIndex == static_cast<int>(SettingsKind::Dropdown)
                         || settingsIndex == static_cast<int>(SettingsKind::Radio);
    QWidget* field = pickOne ? static_cast<QWidget*>(m_defaultChoice) : m_defaultValue;
    if (m_defaultStack->currentWidget() != field) {
        // Read before the switch, because defaultValueEdit() refers to the other field afterwards.
        // Carrying the text over keeps a typed default through a change of kind.
        const QString text = defaultValueEdit()->text();
        m_defaultStack->setCurrentWidget(field);
        m_defaultStack->setFocusProxy(field);
        const QSignalBlocker blocker(defaultValueEdit());
        defaultValueEdit()->setText(text);
    }
    if (!pickOne)
        return;
    QLineEdit* edit = m_defaultChoice->lineEdit();
    // clear() and setCurrentIndex(-1) also empty the line edit, so its text and cursor are saved
    // here and put back last.
    const QString text = edit->text();
    const int cursor = edit->cursorPosition();
    const QSignalBlocker blockCombo(m_defaultChoice);
    const QSignalBlocker blockEdit(edit);
    m_defaultChoice->clear();
    for (int row = 0; row < m_choices->rowCount(); ++row) {
        const QString value = cellText(m_choices, row, kValueColumn);
        const QString display = cellText(m_choices, row, kDisplayColumn);
        // A row with value "1" and display text "One" is listed as "One" and carries "1"; without
        // a display text the value itself is listed. Blank rows are left out, as in readChoices.
        if (!value.isEmpty() || !display.isEmpty())
            m_defaultChoice->addItem(display.isEmpty() ? value : display, value);
    }
    // The first entry added to an empty combo box becomes the current one, although the default
    // may be absent or none of the choices.
    m_defaultChoice->setCurrentIndex(-1);
    edit->setText(text);
    edit->setCursorPosition(cursor);
}

QComboBox* QRUVParameterDefinitionEditor::defaultValueCombo() const
{
    return m_defaultChoice;
}

// The result depends on the field on show, so a pointer kept across a change of kind may refer to
// the hidden field.
QLineEdit* QRUVParameterDefinitionEditor::defaultValueEdit() const
{
    return m_defaultStack->currentWidget() == m_defaultChoice ? m_defaultChoice->lineEdit()
                                                              : m_defaultValue;
}

// Blank rows get -1 and use up no number, matching readChoices, which skips them: rows "a", blank,
// "b" are tagged 0, -1, 1. Setting the tags would raise itemChanged, and setDefinition calls this
// before it raises m_loading, so the blocker is what keeps it from counting as an edit.
void QRUVParameterDefinitionEditor::tagChoiceRows()
{
    // After the builder took the pane's edit, the non-blank rows are the shown choices in order.
    const QSignalBlocker blocker(m_choices);
    int index = 0;
    for (int row = 0; row < m_choices->rowCount(); ++row) {
        QTableWidgetItem* value = m_choices->item(row, kValueColumn);
        const bool blank = cellText(m_choices, row, kValueColumn).isEmpty()
                           && cellText(m_choices, row, kDisplayColumn).isEmpty();
        if (!value) {
            value = new QTableWidgetItem();
            m_choices->setItem(row, kValueColumn, value);
        }
        value->setData(kChoiceIndexRole, blank ? -1 : index++);
    }
}

// Starts from a copy of m_shown and overwrites only what the fields cover, so everything the pane
// does not show passes through unchanged. The group is not part of the result; it has to be read
// from groupName().
void QRUVParameterDefinitionEditor::getDefinition(Parameter& parameter) const
{
    if (!m_hasDefinition)
        return;
    Parameter edited = m_shown;
    const QString nameText = m_name->text();
    // An untouched name is kept exactly as given; a changed one is trimmed, so " size " becomes
    // "size".
    if (nameText != m_shown.name)
        edited.name = nameText.trimmed();
    edited.label = m_label->text();

    const int kind = m_kind->currentData().toInt();
    // Done only when the kind differs, so the settings of an unchanged kind stay as they were
    // copied.
    if (kind != static_cast<int>(edited.settings.index()))
        ui::fields::emplaceKind(edited.settings, kind);
    // A parameter turned from text into a drop-down has no choice settings yet; the empty list
    // added here gives readChoices below something to fill.
    if (offersChoices(kind) && !edited.choice.has_value()) {
        ChoiceSettings choice;
        choice.choices = std::vector<ChoiceElement>();
        edited.choice = std::move(choice);
    }

    const QString defaultValue = defaultValueEdit()->text();
    // A default that was not edited keeps its original type, for example a number 5. Once edited,
    // it is stored as a string, and an emptied field means no default at all.
    if (defaultValue != defaultText(m_shown)) {
        if (defaultValue.isEmpty())
            edited.defaultValue = bexa::dll::optional<QVariant>();
        else
            edited.defaultValue = QVariant(defaultValue);
    }

    readChoices(edited);
    parameter = std::move(edited);
}

// Rebuilds the list from the rows in table order. Only choices held in the definition itself are
// replaced; those from another source are left alone.
void QRUVParameterDefinitionEditor::readChoices(Parameter& parameter) const
{
    if (!parameter.choice.has_value() || parameter.choice->source.index() != 0)
        return;
    const std::vector<ChoiceElement>* original =
        m_shown.choice.has_value() && m_shown.choice->choices.has_value()
            ? &*m_shown.choice->choices
            : nullptr;
    std::vector<ChoiceElement> elements;
    for (int row = 0; row < m_choices->rowCount(); ++row) {
        const QString value = cellText(m_choices, row, kValueColumn);
        const QString display = cellText(m_choices, row, kDisplayColumn);
        // A row without any text is no choice, so one just added does not count yet, and emptying
        // both cells of a row removes its choice.
        if (value.isEmpty() && display.isEmpty())
            continue;
        const QTableWidgetItem* valueItem = m_choices->item(row, kValueColumn);
        const QVariant tag = valueItem ? valueItem->data(kChoiceIndexRole) : QVariant();
        const int index = tag.isValid() ? tag.toInt() : -1;
        if (original && index >= 0 && index < static_cast<int>(original->size())) {
            // Keep what the pane does not show (icons, flags, the value's type) unchanged.
            ChoiceElement element = (*original)[static_cast<size_t>(index)];
            if (value != choiceValueText(element))
                element.value = QVariant(value);
            if (display != choiceDisplayText(element)) {
                if (display.isEmpty())
                    element.displayText = bexa::dll::optional<QString>();
                else
                    element.displayText = display;
            }
            elements.push_back(std::move(element));
        } else {
            // Reached by rows the user added, tagged -1, and by rows whose tag has no counterpart
            // in m_shown.
            ChoiceElement element;
            element.value = QVariant(value);
            if (!display.isEmpty())
                element.displayText = display;
            elements.push_back(std::move(element));
        }
    }
    // A missing list stays missing while there are no rows. Turning it into an empty list would
    // make the result differ from m_shown without any edit.
    if (!parameter.choice->choices.has_value() && elements.empty())
        return;
    if (parameter.choice->choices.has_value() && *parameter.choice->choices == elements)
        return;
    parameter.choice->choices = std::move(elements);
}

// Before the group field is first filled, and after clearDefinition, it has no entries, so the
// stored group is returned instead.
QString QRUVParameterDefinitionEditor::groupName() const
{
    return m_group->count() > 0 ? m_group->currentData().toString() : m_shownGroup;
}

// Fills both fields, so the value is there whichever is on show. No edit is announced; a caller
// that wants the change taken must see to that itself.
void QRUVParameterDefinitionEditor::setDefaultValue(const QString& value)
{
    ++m_loading;
    m_defaultValue->setText(value);
    m_defaultChoice->lineEdit()->setText(value);
    --m_loading;
}

QString QRUVParameterDefinitionEditor::defaultValueText() const
{
    return defaultValueEdit()->text();
}

void QRUVParameterDefinitionEditor::setNameMessage(const QString& message)
{
    m_nameMessage->setText(message);
    m_nameMessage->setVisible(!message.isEmpty());
}

QString QRUVParameterDefinitionEditor::nameMessage() const
{
    return m_nameMessage->text();
}

// The line edits need no such step, as getDefinition reads their text at any time. If the closed
// cell's text has changed, itemChanged fires and definitionEdited is emitted from within this
// call.
void QRUVParameterDefinitionEditor::finishEditing()
{
    // Closing the open cell editor writes its text into the cell.
    // A cell editor has the focus inside the table's viewport while it is open.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != m_choices && m_choices->isAncestorOf(focus))
        m_choices->setCurrentIndex(QModelIndex());
}

void QRUVParameterDefinitionEditor::onChoiceChanged()
{
    if (m_loading == 0)
        emitEdited();
}

// Adding a row is not an edit yet: signals are blocked and readChoices skips blank rows. The edit
// is announced once the user has typed something into a cell.
void QRUVParameterDefinitionEditor::onAddChoice()
{
    const int row = m_choices->rowCount();
    {
        const QSignalBlocker blocker(m_choices);
        m_choices->insertRow(row);
        auto* value = new QTableWidgetItem();
        value->setData(kChoiceIndexRole, -1);
        m_choices->setItem(row, kValueColumn, value);
        m_choices->setItem(row, kDisplayColumn, new QTableWidgetItem());
    }
    // Happens after the blocker is gone, so that text typed into the new cell is reported through
    // itemChanged.
    m_choices->setCurrentCell(row, kValueColumn);
    m_choices->editItem(m_choices->item(row, kValueColumn));
}

// Removes the selected rows or, with none selected, the current one. The rows left keep their old
// tags until setDefinition retags them.
void QRUVParameterDefinitionEditor::onRemoveChoice()
{
    QList<int> rows;
    for (const QModelIndex& index : m_choices->selectionModel()->selectedRows())
        rows.append(index.row());
    if (rows.isEmpty() && m_choices->currentRow() >= 0)
        rows.append(m_choices->currentRow());
    if (rows.isEmpty())
        return;
    // Removing from the bottom up keeps the remaining row numbers valid. For rows 1 and 3,
    // removing 1 first would move row 3 to 2, and the second removal would hit the wrong row.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    {
        const QSignalBlocker blocker(m_choices);
        for (int row : rows)
            m_choices->removeRow(row);
    }
    emitEdited();
}

// Each field's handler ends here, so this is the one place that holds back signals while fields
// are being filled or no parameter is shown.
void QRUVParameterDefinitionEditor::emitEdited()
{
    if (m_loading == 0 && m_hasDefinition)
        emit definitionEdited();
}
