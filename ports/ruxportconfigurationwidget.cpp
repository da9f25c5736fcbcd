/*
 * Shows one port in editable fields and tables and reads the edited values back into a port
 * object. setPortConfig fills the fields and the subclasses record what was shown;
 * getWarningMessage trims and checks the content, getPortConfig writes it out, and revertInvalid
 * puts refused values back. The input pane compares with its record so that an unchanged port is
 * not its own duplicate, while the output pane uses its record to return untouched table rows as
 * their original items. Both subclass constructors call setupUi first, because the rest of their
 * set-up uses the fields and the layout it makes.
 */
#include "ruxportconfigurationwidget.h"

#include <QDialog>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <optional>

#include "attributetype.h"
#include "iruxeditorwindow.h"
#include "qruvlineedit.h"
#include "qruvparameter.h"
#include "qruvparameterdelegate.h"
#include "qruvparametergroup.h"
#include "qruvparameterguilinetable.h"
#include "qruvqueryview.h"
#include "ruvstringlist.h"
#include "ruxportmgrwidget.h"

namespace pd = ui::param::def;
using ui::xform::def::BasePort;
using ui::xform::def::InputPort;
using ui::xform::def::OutputPort;

namespace {

// inputsCellOf joins with this separator and ruleFromCells splits with it, so the two stay in
// step.
const QString kListSeparator = QStringLiteral(" ");
const QString kPreserveNo = QStringLiteral("NO");
const QString kPreserveYes = QStringLiteral("YES");

// Positions count per table: the first three belong to the preserve rules, the last two to the
// attributes. They have to match the order in which the create functions push the columns and
// setPortConfig lists the cells, or values end up in the wrong fields.
constexpr int kInputsColumn = 0;
constexpr int kPreserveColumn = 1;
constexpr int kPrefixColumn = 2;
constexpr int kNameColumn = 0;
constexpr int kTypeColumn = 1;

// Turns a cleared field into an unset value; setPortConfig shows unset as an empty text again, so
// the two directions agree.
bexa::dll::optional<QString> unlessEmpty(const QString& text)
{
    if (text.isEmpty())
        return {};
    return text;
}

// QLineEdit::setText moves the cursor and drops the selection and undo history even for an equal
// text, so a field that needs no change is left alone.
void setTextIfDifferent(QRUVLineEdit& edit, const QString& text)
{
    if (edit.text() != text)
        edit.setText(text);
}

pd::Parameter textColumn(const QString& key, const QString& label)
{
    return pd::Parameter(key, label, pd::Parameter::LiteralType{0}, pd::TextSettings{});
}

pd::Parameter groupOf(const QString& key, const QString& label, pd::Parameter child)
{
    pd::GroupSettings settings;
    settings.children.push_back(std::move(child));
    return pd::Parameter(key, label, pd::Parameter::LiteralType{0}, std::move(settings));
}

// An optional table: its rows may all be removed.
pd::Parameter tableOf(const QString& key, const QString& label, std::vector<pd::Parameter> columns)
{
    pd::TableSettings settings;
    settings.columns = std::move(columns);
    pd::Parameter table(key, label, pd::Parameter::LiteralType{0}, std::move(settings));
    table.flagA = false;
    return table;
}

// The column definition of a delegate with a user-defined choice list and no choices yet.
pd::Parameter withEmptyChoices(const QRUVParameterDelegate& delegate)
{
    // This is a copy: the delegate keeps its old choices until the caller hands the result to
    // updateDefinition.
    pd::Parameter definition = delegate.definition();
    // Choice settings that exist already are kept, and just their list is replaced below.
    if (!definition.choice.has_value())
        definition.choice = pd::ChoiceSettings{};
    // The list is set but empty, which lets callers append through choices-> without a check and
    // drops entries from an earlier update.
    definition.choice->choices = std::vector<pd::ChoiceElement>{};
    return definition;
}

// The name cell of an attribute: the text of a constant, "$(name)" for a parameter
// reference, so that such a name is seen and kept.
QString nameCellOf(const OutputPort::Attribute& attribute)
{
    // The name is a variant: a constant is shown as it is, while a reference to the parameter P is
    // shown as "$(P)".
    if (const QString* constant = std::get_if<pd::kConstantIndex>(&attribute.name))
        return *constant;
    return QStringLiteral("$(") + std::get<pd::kParameterNameIndex>(attribute.name) + QLatin1Char(')');
}

QString inputsCellOf(const OutputPort::PreservesAttributes& rule)
{
    const QString joined = ui::core::listToString(rule.inputs.value_or(QList<QString>()),
                                                  kListSeparator, true, false);
    // Unset and empty inputs both show as "<all_inputs>". The cell cannot tell them apart; the
    // item remembered for the row can.
    return joined.isEmpty() || joined.contains(kAllInputs) ? kAllInputs : joined;
}

// Builds an attribute from a new or changed row. A row without a name yields nothing, and readRows
// then drops it, even if a type was chosen.
std::optional<OutputPort::Attribute> attributeFromCells(const QList<QString>& cells)
{
    OutputPort::Attribute attribute;
    const QString name = cells.value(kNameColumn);
    attribute.name = pd::constantValue<QString>(name);
    const QString type = cells.value(kTypeColumn);
    // An empty Type cell leaves the type a new Attribute starts with. The conversion's result is
    // not looked at here; unstorableTypes is the place that reports texts naming no type.
    if (!type.isEmpty())
        ui::xform::def::stringToOutputPortAttributeType(type, attribute, attribute);
    if (name.isEmpty())
        return std::nullopt;
    return attribute;
}

// Builds a preserve rule from a new or changed row. It returns a rule for every row, so unlike
// attributes no preserve row is dropped.
std::optional<OutputPort::PreservesAttributes> ruleFromCells(const QList<QString>& cells)
{
    OutputPort::PreservesAttributes rule;
    const QString inputs = cells.value(kInputsColumn);
    // "<all_inputs>" anywhere in the cell wins over names beside it: "A <all_inputs>" leaves the
    // inputs unset, just as "<all_inputs>" alone does.
    if (!inputs.contains(kAllInputs))
        rule.inputs = ui::core::stringToList(inputs, kListSeparator, true, true, false, false);
    // Just "NO" is stored. "YES" leaves the flag unset, which setPortConfig shows as "YES" again.
    if (cells.value(kPreserveColumn) == kPreserveNo)
        rule.preserve = false;
    rule.prefix = unlessEmpty(cells.value(kPrefixColumn));
    return rule;
}

// Each row, in order: the first shown item with the same cells that no earlier row took, or
// else what `build` makes of the cells (nothing: the row is dropped).
template <typename Item, typename Shown, typename Build>
std::vector<Item> readRows(const QList<QList<QString>>& rows, const std::vector<Shown>& shown,
                           Build build)
{
    std::vector<Item> items;
    // Marks shown items already handed out, so that rows with equal cells get different items.
    // With shown cells X, X, Y and rows X, Y, X, the result is the first, third and second item.
    std::vector<bool> taken(shown.size(), false);
    for (const QList<QString>& cells : rows) {
        bool kept = false;
        for (std::size_t i = 0; i < shown.size() && !kept; ++i) {
            if (!taken[i] && shown[i].cells == cells) {
                taken[i] = true;
                items.push_back(shown[i].item);
                kept = true;
            }
        }
        if (kept)
            continue;
        // Reached when no free shown item has these cells: the row is new, was edited, or is one
        // more copy than was shown.
        if (std::optional<Item> built = build(cells))
            items.push_back(std::move(*built));
    }
    return items;
}

} // namespace

// ---- Common fields ----

RuxBasePortConfigurationWidget::RuxBasePortConfigurationWidget(QWidget* parent)
    : QScrollArea(parent)
{
    // Tab goes from field to field; the area scrolls to the field that has the focus.
    setFocusPolicy(Qt::NoFocus);
}

RuxBasePortConfigurationWidget::~RuxBasePortConfigurationWidget() = default;

void RuxBasePortConfigurationWidget::setupUi()
{
    // Lets the content widget follow the width of the scroll area instead of keeping its own size.
    setWidgetResizable(true);
    auto* content = new QWidget(this);
    m_contentLayout = new QVBoxLayout(content);

    m_nameEdit = new QRUVLineEdit(this);
    m_displayNameEdit = new QRUVLineEdit(this);
    m_descriptionEdit = new QRUVLineEdit(this);
    // Each call appends a caption and its field, so the layout holds the name at 0 and 1, the
    // display name at 2 and 3 and the description at 4 and 5. The input pane's insert positions
    // rely on this. Adding a field to the layout also makes it a child of the content widget.
    const auto addField = [this, content](const QString& label, QRUVLineEdit* field) {
        auto* caption = new QLabel(label, content);
        caption->setBuddy(field);
        m_contentLayout->addWidget(caption);
        m_contentLayout->addWidget(field);
    };
    addField(tr("Execution Instance Identifier:"), m_nameEdit);
    addField(tr("Display Name:"), m_displayNameEdit);
    addField(tr("Description:"), m_descriptionEdit);

    // The description field is left unconnected, so typing in it does not emit portChanged.
    connect(m_nameEdit, &QLineEdit::textChanged, this, &RuxBasePortConfigurationWidget::portChanged);
    connect(m_displayNameEdit, &QLineEdit::textChanged, this,
            &RuxBasePortConfigurationWidget::portChanged);
    setWidget(content);
}

QString RuxBasePortConfigurationWidget::getName() const
{
    return m_nameEdit->text();
}

QString RuxBasePortConfigurationWidget::getDisplayName() const
{
    return m_displayNameEdit->text();
}

// An empty name is stored as an empty string, whereas an empty display name or description is
// stored as unset.
void RuxBasePortConfigurationWidget::getPortConfig(BasePort& port)
{
    port.name = m_nameEdit->text();
    port.displayName = unlessEmpty(m_displayNameEdit->text());
    port.description = unlessEmpty(m_descriptionEdit->text());
}

void RuxBasePortConfigurationWidget::setPortConfig(const BasePort& port, bool adjustGroups)
{
    Q_UNUSED(adjustGroups);
    // Blocks the pane's own portChanged while the fields are half filled; the fields' textChanged
    // signals still go out. The block ends with this method, and the subclasses emit portChanged
    // once they have shown the rest.
    const QSignalBlocker blocker(this);
    m_nameEdit->setText(port.name);
    m_displayNameEdit->setText(port.displayName.value_or(QString()));
    m_descriptionEdit->setText(port.description.value_or(QString()));
}

// Restores the name alone, and just when its field reports itself invalid. The input pane replaces
// this rule, while the output pane builds on it.
void RuxBasePortConfigurationWidget::revertInvalid(const BasePort& previous)
{
    if (!m_nameEdit->isValid())
        m_nameEdit->setText(previous.name);
}

// Const because it changes the field widgets and not the pane's pointers. The description is not
// trimmed.
void RuxBasePortConfigurationWidget::trimTextFields() const
{
    setTextIfDifferent(*m_nameEdit, m_nameEdit->text().trimmed());
    setTextIfDifferent(*m_displayNameEdit, m_displayNameEdit->text().trimmed());
}

// ---- Input pane ----

RuxInputPortConfigurationWidget::RuxInputPortConfigurationWidget(QWidget* parent)
    : RuxBasePortConfigurationWidget(parent)
{
    setupUi();
    QVBoxLayout* layout = contentLayout();
    auto* caption = new QLabel(tr("Execution Template Identifier:"));
    m_templateNameEdit = new QRUVLineEdit;
    caption->setBuddy(m_templateNameEdit);
    // Position 2 is the display name's caption, so the template name's caption and field go
    // between the name and the display name.
    layout->insertWidget(2, caption);
    layout->insertWidget(3, m_templateNameEdit);
    connect(m_templateNameEdit, &QLineEdit::textChanged, this,
            &RuxBasePortConfigurationWidget::portChanged);

    nameEdit()->setObjectName(kInputPortName);
    displayNameEdit()->setObjectName(kInputPortDisplayName);
    descriptionEdit()->setObjectName(kInputPortDescription);
    m_templateNameEdit->setObjectName(kInputPortTemplateName);
    // Takes up spare height so that the fields stay together at the top.
    layout->addStretch(1);

    // Tab follows the fields from the top.
    setTabOrder(nameEdit(), m_templateNameEdit);
    // The template field was created last and would come last in the tab order without these
    // calls.
    setTabOrder(m_templateNameEdit, displayNameEdit());
    setTabOrder(displayNameEdit(), descriptionEdit());
}

RuxInputPortConfigurationWidget::~RuxInputPortConfigurationWidget() = default;

// Trims first, so that a name typed as " A " compares equal to a shown port "A" and raises no
// warning. A missing name is reported before a duplicate.
QString RuxInputPortConfigurationWidget::getWarningMessage() const
{
    trimTextFields();
    const PortIdentifier candidate(m_templateNameEdit->text(), nameEdit()->text(),
                                   displayNameEdit()->text(), true);
    // As a duplicate is: only when it differs from the port shown.
    if (candidate.name.isEmpty() && !m_shownPort.name.isEmpty())
        return tr("This input port has no name. Please enter its execution instance identifier");
    // Without an editor window or a port panel there is nothing to search, and the duplicate check
    // is skipped.
    const IRuxEditorWindow* window = IRuxEditorWindow::instance();
    const RuxPortMgrWidget* panel = window ? window->portManager() : nullptr;
    if (candidate != m_shownPort && panel && panel->isInputPort(candidate))
        return tr("This input port already exists. Please change one of the name fields to be unique");
    return QString();
}

void RuxInputPortConfigurationWidget::getPortConfig(BasePort& port)
{
    RuxBasePortConfigurationWidget::getPortConfig(port);
    // For a port that is not an InputPort, the common fields written above are all that is stored.
    if (auto* input = dynamic_cast<InputPort*>(&port))
        input->templateName = unlessEmpty(m_templateNameEdit->text());
}

// Shows the port and makes it the one getWarningMessage compares with. The base call's signal
// block has ended by the time the template name is set, so a changed template name emits
// portChanged too; the emit at the end comes in every case.
void RuxInputPortConfigurationWidget::setPortConfig(const BasePort& port, bool adjustGroups)
{
    RuxBasePortConfigurationWidget::setPortConfig(port, adjustGroups);
    m_templateNameEdit->setText(port.getTemplateName(false));
    m_shownPort = PortIdentifier(port);
    emit portChanged();
}

// The duplicate check judges the three identifying fields together, so no single one can be picked
// out as invalid and all three are restored.
void RuxInputPortConfigurationWidget::revertInvalid(const BasePort& previous)
{
    nameEdit()->setText(previous.name);
    m_templateNameEdit->setText(previous.getTemplateName(false));
    displayNameEdit()->setText(previous.displayName.value_or(QString()));
}

// ---- Output pane ----

RuxOutputPortConfigurationWidget::RuxOutputPortConfigurationWidget(QWidget* parent)
    : RuxBasePortConfigurationWidget(parent)
    , m_formModel(formDefinition(), nullptr, nullptr)
{
    setupUi();
    nameEdit()->setObjectName(kOutputPortName);
    displayNameEdit()->setObjectName(kOutputPortDisplayName);
    descriptionEdit()->setObjectName(kOutputPortDescription);

    m_queryView = new QRUVQueryView(m_formModel, this, nullptr, nullptr, true);
    m_queryView->setConserveHorizontalSpace(true);
    // The pane scrolls; the form shows all of itself.
    m_queryView->setVerticalScroll(Qt::ScrollBarAlwaysOff);
    m_queryView->setHorizontalScroll(Qt::ScrollBarAlwaysOff);
    contentLayout()->addWidget(m_queryView);
}

// The view's fields refer to the form model, a member: the view goes first.
RuxOutputPortConfigurationWidget::~RuxOutputPortConfigurationWidget()
{
    // Left to the QWidget base destructor, the view would be deleted after the members, and so
    // after the form model it refers to. Deleting a child also takes it off its parent's list, so
    // it is not deleted twice.
    delete m_queryView;
}

// Static because the constructor's initializer list calls it to build the form model, before
// setupUi has run.
pd::Form RuxOutputPortConfigurationWidget::formDefinition()
{
    pd::Form form;
    form.parameters.push_back(createAttributesGroup());
    form.parameters.push_back(createPreservesAttributeGroup());
    return form;
}

pd::Parameter RuxOutputPortConfigurationWidget::createAttributesGroup()
{
    pd::ChoiceSettings::AttributeTypeSettings types;
    types.textA = QStringLiteral("ZKW");
    pd::ChoiceSettings typeChoice;
    typeChoice.source = types;
    pd::Parameter typeColumn(KAttrTypeCol, tr("Type"), pd::Parameter::LiteralType{0},
                             pd::DropdownSettings{});
    typeColumn.choice = std::move(typeChoice);

    std::vector<pd::Parameter> columns;
    columns.push_back(textColumn(kAttrNameCol, tr("Name")));
    columns.push_back(std::move(typeColumn));
    return groupOf(kAttributesGrp, tr("Attributes To Add"),
                   tableOf(kAttributesTable, tr("Attributes Table"), std::move(columns)));
}

pd::Parameter RuxOutputPortConfigurationWidget::createPreservesAttributeGroup()
{
    pd::Parameter inputs(kPreservesInputsCol, tr("Inputs"), pd::Parameter::LiteralType{0},
                         pd::ListboxSettings{});
    pd::Parameter preserve(KPreservesCheckBoxCol, tr("Preserve"), pd::Parameter::LiteralType{0},
                           pd::CheckboxSettings{});
    // A rule's default is the text "YES", which ruleFromCells reads as an unset flag.
    preserve.defaultValue = QVariant(kPreserveYes);
    pd::Parameter prefix = textColumn(KPreservesPrefixCol, tr("Prefix"));
    prefix.flagA = false;

    std::vector<pd::Parameter> columns;
    columns.push_back(std::move(inputs));
    columns.push_back(std::move(preserve));
    columns.push_back(std::move(prefix));
    pd::Parameter group = groupOf(kPreservesGrp, tr("Preserve Attributes"),
                                  tableOf(kPreservesTable, tr("Preserves Table"), std::move(columns)));
    auto& disclosure = std::get<pd::GroupSettings>(group.settings);
    disclosure.numberA = 1;
    disclosure.flagA = true;
    return group;
}

// Gives null when the key names no parameter or one that is not a table. Callers use the result
// without a check, so the two table keys have to stay in formDefinition.
QRUVParameterGuiLineTable* RuxOutputPortConfigurationWidget::table(const QString& key) const
{
    return qobject_cast<QRUVParameterGuiLineTable*>(m_queryView->parameterNamed(key));
}

QRUVParameterGuiLineTable* RuxOutputPortConfigurationWidget::attributesTable() const
{
    return table(kAttributesTable);
}

QRUVParameterGuiLineTable* RuxOutputPortConfigurationWidget::preservesTable() const
{
    return table(kPreservesTable);
}

// Called before the cells are read for a warning or for storing. It is const although it can
// change what the tables hold.
void RuxOutputPortConfigurationWidget::commitOpenCellEdits() const
{
    attributesTable()->forceEditCommit();
    preservesTable()->forceEditCommit();
}

QList<std::pair<int, QString>> RuxOutputPortConfigurationWidget::unstorableTypes() const
{
    QList<std::pair<int, QString>> found;
    const QList<QList<QString>> rows = attributesTable()->getRowData(Qt::DisplayRole);
    for (qsizetype row = 0; row < rows.size(); ++row) {
        const QString type = rows.at(row).value(kTypeColumn);
        // A scratch target for the conversion; just the returned success counts. Empty Type cells
        // are not reported, as attributeFromCells accepts them.
        OutputPort::Attribute attribute;
        if (!type.isEmpty() && !ui::xform::def::stringToOutputPortAttributeType(type, attribute, attribute))
            found.append({ int(row), type });
    }
    return found;
}

QString RuxOutputPortConfigurationWidget::getWarningMessage() const
{
    trimTextFields();
    commitOpenCellEdits();
    QList<QString> warnings;
    // The typed text is escaped because the warnings are joined with "<br>" as rich text: "a<b"
    // has to appear as typed. It is also filled in last, so a "%1" or "%2" inside it is not taken
    // for a placeholder.
    for (const auto& [row, type] : unstorableTypes())
        warnings.append(tr("Attributes To Add, row %1: \"%2\" is not an attribute type")
                            .arg(row)
                            .arg(type.toHtmlEscaped()));
    return warnings.join(QStringLiteral("<br>"));
}

// Unlike getWarningMessage, this leaves the name fields untrimmed; it does end open cell edits.
bool RuxOutputPortConfigurationWidget::showsUnstorableText() const
{
    commitOpenCellEdits();
    return !unstorableTypes().isEmpty();
}

// An overload, not an override: a call with a plain BasePort reaches the base version, which
// leaves attributes and rules as they were.
void RuxOutputPortConfigurationWidget::getPortConfig(OutputPort& port)
{
    commitOpenCellEdits();
    RuxBasePortConfigurationWidget::getPortConfig(port);
    // Replaces the port's whole list with the rows in table order. A row removed from the table is
    // thereby removed from the port.
    port.attributes = readRows<OutputPort::Attribute>(attributesTable()->getRowData(Qt::DisplayRole),
                                                       m_shownAttributes, attributeFromCells);
    port.preservesAttributes = readRows<OutputPort::PreservesAttributes>(
        preservesTable()->getRowData(Qt::DisplayRole), m_shownRules, ruleFromCells);
}

// Serves both tables; `cellsOf` turns an item into its cell texts in column order.
template <typename Item, typename Cells>
void RuxOutputPortConfigurationWidget::showRows(QRUVParameterGuiLineTable& table,
                                                const std::vector<Item>& items,
                                                std::vector<ShownRow<Item>>& shown, Cells cellsOf)
{
    // Clears the rows of the port shown before, which would otherwise remain below a shorter list.
    table.parameter().setValue(QString());
    for (std::size_t row = 0; row < items.size(); ++row) {
        const QList<QString> cells = cellsOf(items[row]);
        for (int column = 0; column < cells.size(); ++column)
            table.setCellData(static_cast<int>(row), column, cells.at(column), Qt::EditRole);
    }
    // What the table holds now is what a row untouched by the user reads back.
    const QList<QList<QString>> rows = table.getRowData(Qt::DisplayRole);
    // The cells are read with the display role, as getPortConfig reads them, since the comparison
    // in readRows needs both texts to come from the same role. Keeping the texts that were written
    // could make an untouched row look edited.
    shown.clear();
    // Should the table give fewer rows than there are items, value() yields an empty cell list and
    // the remaining items are still recorded.
    for (std::size_t row = 0; row < items.size(); ++row)
        shown.push_back({rows.value(static_cast<qsizetype>(row)), items[row]});
}

void RuxOutputPortConfigurationWidget::setPortConfig(const OutputPort& port, bool adjustGroups)
{
    RuxBasePortConfigurationWidget::setPortConfig(port, adjustGroups);
    showRows(*attributesTable(), port.attributes, m_shownAttributes,
             [](const OutputPort::Attribute& attribute) {
                 return QList<QString>{nameCellOf(attribute),
                                       ui::xform::def::outputPortAttributeTypeAsString(attribute)};
             });
    showRows(*preservesTable(), port.preservesAttributes, m_shownRules,
             [](const OutputPort::PreservesAttributes& rule) {
                 // Unset and explicitly true both show as "YES"; which of them it was survives in
                 // the remembered item.
                 const bool preserved = !rule.preserve.has_value() || *rule.preserve;
                 return QList<QString>{inputsCellOf(rule), preserved ? kPreserveYes : kPreserveNo,
                                       rule.prefix.value_or(QString())};
             });
    if (adjustGroups) {
        if (QRUVParameter* group = m_queryView->parameterNamed(kPreservesGrp))
            group->setToValue(port.preservesAttributes.empty() ? QRUVParameterGroup::sRuvGroupClosed
                                                               : QRUVParameterGroup::sRuvGroupOpen);
    }
    // Emitted last, when the fields, tables and remembered items all belong to the new port, so a
    // listener that reads the pane gets a consistent port.
    emit portChanged();
}

void RuxOutputPortConfigurationWidget::revertInvalid(const OutputPort& previous)
{
    RuxBasePortConfigurationWidget::revertInvalid(previous);
    for (const auto& [row, type] : unstorableTypes()) {
        const std::size_t index = static_cast<std::size_t>(row);
        // Rows are matched to `previous` by position. If it has two attributes, a bad type in row
        // 1 goes back to the second attribute's type, and one in row 2 gets the type of a new
        // Attribute.
        const OutputPort::Attribute stored
            = index < previous.attributes.size() ? previous.attributes[index] : OutputPort::Attribute();
        attributesTable()->setCellData(
            row, kTypeColumn, ui::xform::def::outputPortAttributeTypeAsString(stored), Qt::EditRole);
    }
}

// Rebuilds both choice lists from the given names, so a parameter missing from the list is no
// longer offered. Texts already in the cells are not touched here.
void RuxOutputPortConfigurationWidget::updateParameterNames(const QList<QString>& parameterNames)
{
    QRUVParameterDelegate* name = attributesTable()->getParameterDelegate(kNameColumn);
    QRUVParameterDelegate* prefix = preservesTable()->getParameterDelegate(kPrefixColumn);
    pd::Parameter nameDefinition = withEmptyChoices(*name);
    pd::Parameter prefixDefinition = withEmptyChoices(*prefix);
    const QString icon = QRUVParameter::iconPath(QRUVParameter::ParameterIcon);
    for (const QString& parameter : parameterNames) {
        // The same form as nameCellOf gives a reference, so choices and shown names read alike.
        const QString reference = QStringLiteral("$(") + parameter + QLatin1Char(')');
        nameDefinition.choice->choices->emplace_back(reference, reference, icon);
        prefixDefinition.choice->choices->emplace_back(reference, reference, icon);
    }
    name->updateDefinition(nameDefinition);
    prefix->updateDefinition(prefixDefinition);
}

void RuxOutputPortConfigurationWidget::updateInputPortNames(const QList<QString>& inputPortNames)
{
    QRUVParameterDelegate* inputs = preservesTable()->getParameterDelegate(kInputsColumn);
    pd::Parameter definition = withEmptyChoices(*inputs);
    definition.choice->choices->emplace_back(kAllInputs, kAllInputs);
    for (const QString& input : inputPortNames) {
        // A port can lack a name, and such a port would add a blank choice.
        if (!input.isEmpty())
            definition.choice->choices->emplace_back(input, input);
    }
    inputs->updateDefinition(definition);
}
