/*
 * Shows one transformer version's upgrade properties, an optional replacement transformer and a
 * table of port mappings, and turns each finished edit into an undo step. Loading a version fills
 * the port choices in m_ports first, then the fields, then starts a pending operation that holds
 * the former value. m_ports drives the delegates' choices, the visibility of the table and the
 * Direction column, and the row checks, so a port list change has to refresh them together.
 * m_givenProperties keeps the loaded value with the raw input shown for it, which is how an
 * untouched pane is told from an edited one. endOperation checks the input, offers to repair it
 * and hands the result to the application's operation stack.
 */
#include "ruxupgradepropertieswidget.h"

#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

#include "constants.h"
#include "iruxeditorwindow.h"
#include "qruvapplicationoperationstack.h"
#include "qruvblankrowmodel.h"
#include "qruvchoicedelegate.h"
#include "qruvcombobox.h"
#include "qruvdisclosuregroupbox.h"
#include "qruvlineedit.h"
#include "qruvmessagebox.h"
#include "qruvtableview.h"
#include "qruvtablewidget.h"
#include "qruvwidgetutil.h"
#include "ruxpaneoperations.h"

using ui::param::model::SingleStringValidator;
using ui::xform::def::UpgradeProperties;
using ruxeditor::PortMappingRow;

namespace {

// Columns of m_portMappingModel. Header labels, delegates and the repair table in
// fixInvalidPortMapping rely on the same numbering.
constexpr int kCurrentColumn = 0;
constexpr int kNewColumn = 1;
constexpr int kDirectionColumn = 2;

// The names under which the port list shows `ports`, in order.
template <class Port>
QList<QString> shownNames(const std::vector<Port>& ports)
{
    QList<QString> names;
    names.reserve(static_cast<qsizetype>(ports.size()));
    for (const Port& port : ports)
        names.append(port.getDisplayText());
    return names;
}

// QLineEdit::setText drops the selection and the field's own undo history and moves the cursor to
// the end, so an unchanged text is not written again.
void setTextIfDifferent(QRUVLineEdit* edit, const QString& text)
{
    if (edit->text() != text)
        edit->setText(text);
}

}  // namespace

// ---- validate functions -------------------------------------------------------------------

bool VersionValidateFunc::operator()(const QString& text, QString& message) const
{
    // toInt reports failure for "abc", "1.5", an empty text and a number too large for int; "12"
    // and "-3" pass. The version field may still be blank because its validator is given
    // AcceptEmpty.
    bool ok = false;
    text.toInt(&ok, 10);
    if (!ok)
        message += QCoreApplication::translate("QObject", "Version should be an integer.");
    return ok;
}

// Reads the delegate at the moment of the check, so later setChoices and setEditable calls count
// without a new validator. An editable delegate takes any text, otherwise the text has to equal a
// choice exactly, case included. Without a delegate every text is refused.
bool ChoiceValidateFunc::operator()(const QString& text, QString& message) const
{
    if (m_delegate && (m_delegate->isEditable() || m_delegate->choices().contains(text)))
        return true;
    // Appended rather than assigned, so a message already collected by the caller is kept.
    message += QCoreApplication::translate("QObject", "The name does not match any existing choices");
    return false;
}

// ---- building the pane --------------------------------------------------------------------

const UpgradeProperties RuxUpgradePropertiesWidget::kEmptyUpgradeProperties{};

RuxUpgradePropertiesWidget::RuxUpgradePropertiesWidget(QWidget* parent)
    : QWidget(parent)
{
    setupUi();
}

// Destroying the pending operation through its std::unique_ptr needs the complete operation type,
// which this source file has.
RuxUpgradePropertiesWidget::~RuxUpgradePropertiesWidget() = default;

void RuxUpgradePropertiesWidget::setupUi()
{
    auto* layout = new QVBoxLayout(this);
    // Keeps both groups at the top when the pane is higher than they need.
    layout->setAlignment(Qt::AlignTop);
    layout->addWidget(setupReplacedByGroupUi());
    layout->addWidget(setupPortMappingGroupUi());
}

QWidget* RuxUpgradePropertiesWidget::setupReplacedByGroupUi()
{
    m_replacedByGroup = new QRUVDisclosureGroupBox(tr("Replaced By"), this);
    m_replacedByGroup->setObjectName(kReplacedByGroupBox);
    m_replacedByGroup->setCheckable(true);
    m_replacedByGroup->setChecked(false);
    auto* layout = new QVBoxLayout(m_replacedByGroup);

    auto* nameLabel = new QLabel(tr("Transformer Name:"), m_replacedByGroup);
    m_transformerNameEdit = new QRUVLineEdit(m_replacedByGroup);
    m_transformerNameEdit->setObjectName(kReplacedByTransformerName);
    // No options: a checked group needs a name.
    m_transformerNameEdit->setRUVValidator(new SingleStringValidator);
    nameLabel->setBuddy(m_transformerNameEdit);
    layout->addWidget(nameLabel);
    layout->addWidget(m_transformerNameEdit);

    auto* versionLabel = new QLabel(tr("Version:"), m_replacedByGroup);
    m_versionCombo = new QRUVComboBox(kReplacedByVersionComboBox, m_replacedByGroup);
    // The list is a convenience, not a limit: the line edit set below lets other integers be
    // typed.
    for (int version = 1; version <= 10; ++version)
        m_versionCombo->addItem(QString::number(version));
    m_versionEdit = new QRUVLineEdit(m_versionCombo);
    m_versionEdit->setObjectName(kReplacedByVersion);
    auto* versionValidator = new SingleStringValidator;
    versionValidator->setFunction(new VersionValidateFunc);
    // A blank version is legal and means that the replacement names no version; see getReplacedBy.
    versionValidator->setOptions(SingleStringValidator::AcceptEmpty);
    m_versionEdit->setRUVValidator(versionValidator);
    m_versionCombo->setLineEdit(m_versionEdit);
    // The first item added became the current one, and setLineEdit copies the current text, so the
    // field would otherwise start with "1" instead of blank.
    m_versionCombo->clearEditText();
    versionLabel->setBuddy(m_versionCombo);
    layout->addWidget(versionLabel);
    layout->addWidget(m_versionCombo);

    m_transformerNameEdit->setSelectAllOnFocus(true);
    m_versionEdit->setSelectAllOnFocus(true);
    // Connected last: setCheckable and setChecked above can emit toggled, and the slot may touch
    // the hint label and the table, which setupPortMappingGroupUi creates only afterwards.
    connect(m_replacedByGroup, &QGroupBox::toggled, this, &RuxUpgradePropertiesWidget::onReplacedByToggled);
    return m_replacedByGroup;
}

QWidget* RuxUpgradePropertiesWidget::setupPortMappingGroupUi()
{
    auto* group = new QRUVDisclosureGroupBox(tr("Port Mapping"), this);
    group->setObjectName(kPortMappingGroupBox);
    auto* layout = new QVBoxLayout(group);

    m_hintLabel = new QLabel(tr("When the current version is the most recent, Port Mapping is only available "
                                "if Replaced By is checked."),
                             group);
    m_hintLabel->setWordWrap(true);
    layout->addWidget(m_hintLabel);

    m_portMappingTable = new QRUVTableWidget(group);
    m_portMappingTable->setObjectName(kPortMappingTable);
    m_portMappingTable->setMoveButtonsVisible(false, true);
    m_portMappingTable->supportCopyPaste(QStringLiteral("PortMappingTable"));
    m_portMappingTable->enableCopyPaste(true, true);
    layout->addWidget(m_portMappingTable);

    QRUVTableView* view = m_portMappingTable->view();
    // The mappings live in this model, while the view works on the blank-row model laid over it.
    // Code that reads or writes cells here uses indexes of this source model, not of the view's
    // model.
    m_portMappingModel = new QStandardItemModel(0, 3, view);
    m_portMappingModel->setHorizontalHeaderLabels({tr("Current Port"), tr("New Port"), tr("Direction")});
    auto* blankRowModel = new QRUVBlankRowModel(view);
    blankRowModel->setSourceModel(m_portMappingModel);
    view->setSelectionModel(new QItemSelectionModel(blankRowModel));
    m_portMappingTable->setModel(blankRowModel, nullptr);
    view->setModelWithProxy(blankRowModel, nullptr);
    view->setSingleClickEditEnabled(true);

    m_currentPortDelegate = createPortDelegate(m_currentPortValidator);
    m_newPortDelegate = createPortDelegate(m_newPortValidator);
    // Direction is a pick from two fixed words. Nothing can be typed, so the delegate gets no
    // validator, and its choices are not changed after this.
    m_directionDelegate = new QRUVChoiceDelegate(view);
    m_directionDelegate->setChoices({ruxeditor::directionText(ruxeditor::kInDirection),
                                     ruxeditor::directionText(ruxeditor::kOutDirection)});
    m_directionDelegate->setEditable(false, nullptr);
    m_directionDelegate->setOpenListOnEdit(true);
    view->setItemDelegateForColumn(kCurrentColumn, m_currentPortDelegate);
    view->setItemDelegateForColumn(kNewColumn, m_newPortDelegate);
    view->setItemDelegateForColumn(kDirectionColumn, m_directionDelegate);
    // Hidden until updateDirectionColumn finds port names that are ambiguous on both sides.
    view->setColumnHidden(kDirectionColumn, true);
    return group;
}

// The validator is also handed back through the reference, because setEditable takes it again
// whenever the New Port column switches between free text and a fixed list.
QRUVChoiceDelegate* RuxUpgradePropertiesWidget::createPortDelegate(SingleStringValidator*& validator)
{
    // The delegate first: the validate function refers to it. The delegate takes over the
    // validator, the validator its function.
    auto* delegate = new QRUVChoiceDelegate(m_portMappingTable->view());
    validator = new SingleStringValidator;
    validator->setFunction(new ChoiceValidateFunc(delegate));
    delegate->setEditable(false, validator);
    delegate->setUpdateValidity(true);
    delegate->setOpenListOnEdit(true);
    return delegate;
}

// ---- loading a version and the port lists -------------------------------------------------

void RuxUpgradePropertiesWidget::initializeUpgradeProperties(
    int version, const QList<ui::xform::def::TransformerVersion>& versions)
{
    // An unknown version leaves the pane, its choices and any pending edit as they are. A match
    // also proves the list is not empty, which first() below needs. The first entry is taken as
    // the newest version, so the list must be ordered that way.
    const auto found = std::find_if(versions.cbegin(), versions.cend(),
                                    [version](const auto& candidate) { return candidate.version == version; });
    if (found == versions.cend())
        return;
    initializeVersionSpecificUi(*found, versions.first());
    // Follows the choices, since the cells are written through the delegates. It also sets the
    // reference input; the pending edit started next is measured from the same value.
    setUpgradeProperties(found->upgradeProperties);
    startPendingOperation(found->upgradeProperties);
}

// Decides what the New Port column offers. With versions 3, 2 and 1, showing 3 gives it that
// version's own ports plus free text, while showing 2 limits it to the ports of version 3. The
// visibility updates come last because they read the flags, lists and counts set before them.
void RuxUpgradePropertiesWidget::initializeVersionSpecificUi(const ui::xform::def::TransformerVersion& version,
                                                             const ui::xform::def::TransformerVersion& newest)
{
    intializeCurrentPortChoices(version.inputPorts, version.outputPorts);
    m_currentPortDelegate->setChoices(m_ports.currentChoices);
    m_ports.isLatest = version.version == newest.version;
    if (m_ports.isLatest)
        newPortsFollowCurrent();
    else
        intializeNewPortChoices(newest.inputPorts, newest.outputPorts);
    m_newPortDelegate->setChoices(m_ports.newChoices);
    // The newest version maps to ports not made yet: any name may be typed.
    m_newPortDelegate->setEditable(m_ports.isLatest, m_newPortValidator);
    updateLatestVisibility();
    updateDirectionColumn();
}

void RuxUpgradePropertiesWidget::intializeCurrentPortChoices(const std::vector<ui::xform::def::InputPort>& inputs,
                                                             const std::vector<ui::xform::def::OutputPort>& outputs)
{
    m_ports.currentOutputs = shownNames(outputs);
    m_ports.currentInputs = shownNames(inputs);
    m_ports.currentChoices = ruxeditor::portChoices(m_ports.currentInputs, m_ports.currentOutputs);
    countCurrentChoices({});
}

void RuxUpgradePropertiesWidget::intializeNewPortChoices(const std::vector<ui::xform::def::InputPort>& inputs,
                                                         const std::vector<ui::xform::def::OutputPort>& outputs)
{
    m_ports.newOutputs = shownNames(outputs);
    m_ports.newInputs = shownNames(inputs);
    m_ports.newChoices = ruxeditor::portChoices(m_ports.newInputs, m_ports.newOutputs);
}

// Call it after the current lists are up to date. The copies share their data with the originals,
// which keeps the comparison in updateDirectionColumn cheap.
void RuxUpgradePropertiesWidget::newPortsFollowCurrent()
{
    m_ports.newInputs = m_ports.currentInputs;
    m_ports.newOutputs = m_ports.currentOutputs;
    m_ports.newChoices = m_ports.currentChoices;
}

void RuxUpgradePropertiesWidget::onPortListChanged(const QList<QString>& inputPorts,
                                                   const QList<QString>& outputPorts)
{
    // A step that changed no shown name (a description, a type) leaves the choices as they are.
    if (inputPorts == m_ports.currentInputs && outputPorts == m_ports.currentOutputs)
        return;
    m_ports.currentInputs = inputPorts;
    m_ports.currentOutputs = outputPorts;
    // The old entries are kept because countCurrentChoices compares them with the new ones
    // position by position.
    const QList<QString> before = m_ports.currentChoices;
    m_ports.currentChoices = ruxeditor::portChoices(inputPorts, outputPorts);
    countCurrentChoices(before);
    // The new lists describe the newest version; only when that is the one on show do they
    // follow.
    if (m_ports.isLatest) {
        newPortsFollowCurrent();
        m_newPortDelegate->setChoices(m_ports.newChoices);
    }
    updateDirectionColumn();
    // The delegate needs the new choices before the table is validated, as ChoiceValidateFunc
    // looks them up there.
    m_currentPortDelegate->setChoices(m_ports.currentChoices);
    // A stored cell can become valid or invalid without being touched, for example when the port
    // it names was renamed, so the marks are refreshed for existing rows.
    validatePortMappingTable();
}

void RuxUpgradePropertiesWidget::onReplacedByToggled(bool checked)
{
    (void)checked;
    // On an older version the table is shown whatever the check box says, so there is nothing to
    // update.
    if (m_ports.isLatest)
        updateLatestVisibility();
}

void RuxUpgradePropertiesWidget::updateLatestVisibility()
{
    // The newest version has nothing to map to unless another transformer replaces it.
    const bool tableShown = !m_ports.isLatest || m_replacedByGroup->isChecked();
    // Hint and table exclude each other: the hint appears just for the newest version with
    // Replaced By unchecked. Hiding the table keeps its rows in the model, so they reappear when
    // the box is checked again.
    m_hintLabel->setVisible(!tableShown);
    m_portMappingTable->setVisible(tableShown);
}

// Maintains two linked values: how often each choice occurs, and how many distinct choices occur
// at least twice. For A, B, A the counts are A=2 and B=1, with one repeated choice. Renaming the
// last A to C takes A down to 1, so the repeated number falls to 0, and adds C=1. The caller must
// have put the new list into m_ports already.
void RuxUpgradePropertiesWidget::countCurrentChoices(const QList<QString>& before)
{
    // A rename changes one entry: the counts follow the entries that differ, when only a few
    // do; otherwise they are counted anew.
    constexpr qsizetype kFewChanges = 4;
    const QList<QString>& now = m_ports.currentChoices;
    QList<qsizetype> changed;
    // Positions can be compared only between lists of equal length, and adjusting needs counts to
    // start from. The scan stops at the fifth difference, where a full count takes over.
    bool recount = before.size() != now.size() || m_currentChoiceCounts.isEmpty();
    for (qsizetype i = 0; !recount && i < now.size(); ++i) {
        if (before.at(i) != now.at(i)) {
            changed.append(i);
            recount = changed.size() > kFewChanges;
        }
    }
    // Adds or removes one occurrence. The repeated number moves only when a count crosses between
    // 1 and 2, so a third occurrence is not counted as another repeated choice.
    const auto count = [this](const QString& entry, int by) {
        int& times = m_currentChoiceCounts[entry];
        if (by > 0 && ++times == 2)
            ++m_repeatedCurrentChoices;
        if (by < 0 && --times == 1)
            --m_repeatedCurrentChoices;
        // Entries at zero are removed so that old names do not pile up. It has to be the last
        // step, because it ends the life of the reference held in times.
        if (times == 0)
            m_currentChoiceCounts.remove(entry);
    };
    if (recount) {
        m_currentChoiceCounts.clear();
        m_repeatedCurrentChoices = 0;
        for (const QString& entry : now)
            count(entry, 1);
        return;
    }
    // For each changed position the old entry leaves before the new one enters, so both counts
    // stay exact even when two ports swap names.
    for (const qsizetype i : std::as_const(changed)) {
        count(before.at(i), -1);
        count(now.at(i), 1);
    }
}

// Depends on the repeat count and on both choice lists, so call it after those are refreshed. If
// "Data" occurs twice among the current choices but once among the new ones, the column stays
// hidden.
void RuxUpgradePropertiesWidget::updateDirectionColumn()
{
    // Only a name that stands for an input and an output on both sides needs a Direction.
    // On the newest version both sides are the same list (equal at once, as they share their
    // data): it is looked through once.
    const bool needed = m_repeatedCurrentChoices > 0
        && (m_ports.newChoices == m_ports.currentChoices
            || ruxeditor::hasRepeatedEntry(m_ports.newChoices));
    m_portMappingTable->view()->setColumnHidden(kDirectionColumn, !needed);
}

// The view's column state is the single record of whether directions matter; the warnings and the
// repair both take it from here, so they judge a row alike.
bool RuxUpgradePropertiesWidget::isDirectionHidden() const
{
    return m_portMappingTable->view()->isColumnHidden(kDirectionColumn);
}

void RuxUpgradePropertiesWidget::validatePortMappingTable()
{
    // Half-filled rows are passed over, as they are when the value is read. Direction needs no
    // refresh because its choices are fixed.
    for (int row = 0; row < m_portMappingModel->rowCount(); ++row) {
        const PortMappingRow mapping = mappingRow(row);
        if (!isComplete(mapping))
            continue;
        m_currentPortDelegate->refreshValidity(mapping.current, m_portMappingModel,
                                               m_portMappingModel->index(row, kCurrentColumn));
        m_newPortDelegate->refreshValidity(mapping.newPort, m_portMappingModel,
                                           m_portMappingModel->index(row, kNewColumn));
    }
}

// ---- showing and reading a value ----------------------------------------------------------

void RuxUpgradePropertiesWidget::setUpgradeProperties(const bexa::dll::optional<UpgradeProperties>& value)
{
    if (value.has_value()) {
        setReplacedBy(value->replacedBy);
        setPortMapping(value->portMappings);
    } else {
        setReplacedBy(bexa::dll::optional<UpgradeProperties::ReplacedBy>());
        setPortMapping({});
    }
    // The undo and redo starting point moves with the value shown; otherwise a value set from
    // outside would look like an edit made here.
    if (m_pendingOperation)
        m_pendingOperation->setPrev(value);
    // Has to come after the fields are filled, because shownInput() is stored as the reference for
    // later comparisons.
    m_givenProperties.give(value, shownInput());
}

void RuxUpgradePropertiesWidget::setReplacedBy(const bexa::dll::optional<UpgradeProperties::ReplacedBy>& replacedBy)
{
    if (!replacedBy.has_value()) {
        resetReplacedByGroup();
        return;
    }
    m_replacedByGroup->setChecked(true);
    m_transformerNameEdit->setText(replacedBy->transformerName);
    // A replacement without a version shows a blank field, not 0.
    m_versionEdit->setText(replacedBy->version.has_value() ? QString::number(*replacedBy->version) : QString());
}

void RuxUpgradePropertiesWidget::resetReplacedByGroup()
{
    m_transformerNameEdit->clear();
    m_versionEdit->clear();
    // The fields are about to be disabled; the focus must not stay in them.
    setFocus(Qt::OtherFocusReason);
    m_replacedByGroup->setChecked(false);
}

void RuxUpgradePropertiesWidget::setPortMapping(const std::vector<UpgradeProperties::PortMapping>& mappings)
{
    // The table is rebuilt from nothing, so rows of the previous value cannot remain between the
    // new ones.
    m_portMappingModel->removeRows(0, m_portMappingModel->rowCount());
    int row = 0;
    for (const UpgradeProperties::PortMapping& mapping : mappings) {
        m_portMappingModel->insertRow(row);
        m_currentPortDelegate->writeCell(mapping.currentPort, m_portMappingModel,
                                         m_portMappingModel->index(row, kCurrentColumn));
        m_newPortDelegate->writeCell(mapping.newPort, m_portMappingModel,
                                     m_portMappingModel->index(row, kNewColumn));
        // Without a direction the cell is not written at all; mappingRow reads a missing item as
        // empty text.
        if (mapping.direction.has_value()) {
            m_directionDelegate->writeCell(ruxeditor::directionToText(mapping.direction), m_portMappingModel,
                                           m_portMappingModel->index(row, kDirectionColumn));
        }
        ++row;
    }
}

// The parameter works both ways: the value passed in is the base, and the pane overwrites the
// replacement and the mappings in it. Pass the former value to keep whatever else the record
// carries.
void RuxUpgradePropertiesWidget::getUpgradeProperties(bexa::dll::optional<UpgradeProperties>& value)
{
    // A cell still being edited has not reached the model yet and would be missing from the
    // result.
    commitOpenCellEditor();
    const auto built = [this, &value] {
        UpgradeProperties result;
        if (value.has_value())
            result = *value;
        result.replacedBy = getReplacedBy();
        result.portMappings = getPortMapping();
        // A record with nothing in it is returned as no value, so clearing every field gives the
        // same result as never having had upgrade properties.
        if (result == kEmptyUpgradeProperties)
            return bexa::dll::optional<UpgradeProperties>();
        return bexa::dll::optional<UpgradeProperties>(std::move(result));
    };
    // The value given, read on itself while the pane shows it unedited, stays as it was: also
    // present but empty, or replaced by a record without a name.
    if (value == m_givenProperties.value())
        value = m_givenProperties.readBack(shownInput(), built);
    else
        value = built();
}

bexa::dll::optional<UpgradeProperties::ReplacedBy> RuxUpgradePropertiesWidget::getReplacedBy() const
{
    const QString name = m_transformerNameEdit->text();
    // The name decides whether there is a replacement: a version typed without a name is dropped,
    // and so are texts left in an unchecked group.
    if (!m_replacedByGroup->isChecked() || name.isEmpty())
        return {};
    UpgradeProperties::ReplacedBy replacedBy;
    replacedBy.transformerName = name;
    const QString version = m_versionEdit->text();
    // Blank leaves the version unset, which is different from version 0.
    if (!version.isEmpty())
        replacedBy.version = version.toInt(nullptr, 10);
    return replacedBy;
}

// Keeps the order of the table. A row with just one of its two ports filled in is left out without
// a warning.
std::vector<UpgradeProperties::PortMapping> RuxUpgradePropertiesWidget::getPortMapping() const
{
    std::vector<UpgradeProperties::PortMapping> mappings;
    for (int row = 0; row < m_portMappingModel->rowCount(); ++row) {
        const PortMappingRow cells = mappingRow(row);
        if (!isComplete(cells))
            continue;
        UpgradeProperties::PortMapping mapping;
        mapping.currentPort = cells.current;
        mapping.newPort = cells.newPort;
        mapping.direction = ruxeditor::directionFromText(cells.direction);
        mappings.push_back(std::move(mapping));
    }
    return mappings;
}

PortMappingRow RuxUpgradePropertiesWidget::mappingRow(int row) const
{
    const auto text = [this, row](int column) {
        const QStandardItem* item = m_portMappingModel->item(row, column);
        return item ? item->text() : QString();
    };
    return {text(kCurrentColumn), text(kNewColumn), text(kDirectionColumn)};
}

// Takes the raw input, including half-filled rows and texts in an unchecked group, so it notices
// edits that the read value would not show. It does not commit an open cell editor; callers that
// need the typed text do that first.
RuxUpgradePropertiesWidget::ShownInput RuxUpgradePropertiesWidget::shownInput() const
{
    ShownInput shown { m_replacedByGroup->isChecked(), m_transformerNameEdit->text(),
        m_versionEdit->text(), {} };
    shown.rows.reserve(m_portMappingModel->rowCount());
    for (int row = 0; row < m_portMappingModel->rowCount(); ++row)
        shown.rows.append(mappingRow(row));
    return shown;
}

// Direction is not required here. Reading, validating, warning and repairing all use this test, so
// a change to it shifts which rows take part in each of them.
bool RuxUpgradePropertiesWidget::isComplete(const PortMappingRow& row)
{
    return !row.current.isEmpty() && !row.newPort.isEmpty();
}

// Const so that the read-only checks can call it, although the commit may change the table's
// model.
void RuxUpgradePropertiesWidget::commitOpenCellEditor() const
{
    m_portMappingTable->forceEditCommit();
}

// ---- checking, repairing and committing ---------------------------------------------------

QString RuxUpgradePropertiesWidget::getWarningMessage() const
{
    commitOpenCellEditor();
    QList<QString> warnings;
    getReplacedByWarningMessage(warnings);
    getPortMappingWarningMessage(warnings);
    // An empty result means the input is valid. The separator is markup because the text ends up
    // in the rich text of the question box.
    return warnings.join(QStringLiteral("<br>"));
}

void RuxUpgradePropertiesWidget::getReplacedByWarningMessage(QList<QString>& warnings) const
{
    // Texts in an unchecked group are not read into the value, so they are not reported either.
    if (!m_replacedByGroup->isChecked())
        return;
    if (!m_transformerNameEdit->isValid())
        warnings.append(tr("Replaced By Transformer Name: ") + m_transformerNameEdit->validationMessage());
    if (!m_versionEdit->isValid())
        warnings.append(tr("Replaced By Version: ") + m_versionEdit->validationMessage());
}

void RuxUpgradePropertiesWidget::getPortMappingWarningMessage(QList<QString>& warnings) const
{
    // Looked up once, so every row is judged by the same rule.
    const bool directionHidden = isDirectionHidden();
    for (int row = 0; row < m_portMappingModel->rowCount(); ++row) {
        const PortMappingRow mapping = mappingRow(row);
        if (isComplete(mapping))
            warnings.append(ruxeditor::checkPortMappingRow(row, mapping, m_ports, directionHidden).messages);
    }
}

// Returns 0 when a step was put on the stack, 1 when there was nothing to record or the edit goes
// on, and 2 when the input is invalid and the user keeps editing. invalid is only ever set to true
// here, so the caller initializes it; it stays true even if the repaired input is then recorded
// with 0. Every return after the operation is taken out must restore it or start a new one, or
// later edits would have no starting point.
int RuxUpgradePropertiesWidget::endOperation(bool& invalid)
{
    // A pick in the pane's own popup continues the edit; committing now would close the cell
    // editor under the user's hand.
    if (!m_pendingOperation || qruv::isInActivePopup(this))
        return 1;
    // While the question is open the pane holds no pending edit, so that the focus moving
    // into the question box finds nothing to end here.
    std::unique_ptr<RuxUpgradePropertiesOperation> operation = std::move(m_pendingOperation);
    // Done before the comparison below, so a blank typed after an unchanged name, "Foo " for
    // "Foo", is no edit.
    trimTextFields();
    commitOpenCellEditor();
    // Nothing typed, picked or checked here: a mapping made invalid by another step (a port
    // renamed or deleted) is no edit of this pane, and the step that made it may be about to
    // be undone. The Save gate still reports it.
    if (shownInput() == m_givenProperties.shown()) {
        restorePendingOperation(std::move(operation));
        return 1;
    }

    const QString warnings = getWarningMessage();
    if (!warnings.isEmpty()) {
        invalid = true;
        // The user went on editing a moment ago, in the same action (a press gives the focus
        // first and is then delivered): that answer stands.
        if (m_declinedQuestion.isFor(operation.get())) {
            restorePendingOperation(std::move(operation));
            return 2;
        }
        if (!showInvalidFieldError(warnings)) {
            // The answer is tied to this operation, so it is remembered before the pointer is
            // moved back into the pane.
            m_declinedQuestion.remember(operation.get(), firstInvalidField());
            restorePendingOperation(std::move(operation));
            return 2;
        }
        // From here the fields hold repaired input, and the code below treats it like any other
        // edit.
        revertInvalid(operation->previousProperties());
    }

    IRuxEditorWindow* window = IRuxEditorWindow::instance();
    QRUVApplicationOperationStack* stack = window ? window->operationStack() : nullptr;
    // A repair can bring the fields back to the former value; then there is no step to record and
    // the same operation goes on.
    if (!stack || !operation->isChanged()) {
        restorePendingOperation(std::move(operation));
        return 1;
    }
    // Starts as the former value, because getUpgradeProperties builds on what it is passed.
    bexa::dll::optional<UpgradeProperties> changed = operation->previousProperties();
    getUpgradeProperties(changed);
    operation->setChanged(changed);
    stack->doOperation(std::move(operation));
    // The operation has been given away, so the local copy serves as the starting point of the
    // next edit.
    startPendingOperation(changed);
    return 0;
}

bool RuxUpgradePropertiesWidget::holdsPendingChange() const
{
    // Also the answer while the question box is open, as endOperation has taken the operation out
    // by then.
    if (!m_pendingOperation)
        return false;
    // Reading the mappings would close the cell editor the user types into.
    return qruv::hasOpenCellEditor(*this) || m_pendingOperation->isChanged();
}

void RuxUpgradePropertiesWidget::restorePendingOperation(std::unique_ptr<RuxUpgradePropertiesOperation> operation)
{
    // A version loaded meanwhile started a pending edit of its own; the old one belongs to
    // what is no longer on show.
    if (!m_pendingOperation)
        m_pendingOperation = std::move(operation);
}

void RuxUpgradePropertiesWidget::startPendingOperation(
    const bexa::dll::optional<UpgradeProperties>& previous)
{
    m_pendingOperation = std::make_unique<RuxUpgradePropertiesOperation>(this, previous);
    // A declined question concerned the operation just replaced; the new edit must be able to ask
    // again.
    m_declinedQuestion.forget();
}

// Looks in the same order as the warnings are listed. The table is the fallback and is not checked
// itself, so the result is meaningful only when there is a warning.
QWidget* RuxUpgradePropertiesWidget::firstInvalidField() const
{
    if (m_replacedByGroup->isChecked()) {
        if (!m_transformerNameEdit->isValid())
            return m_transformerNameEdit;
        if (!m_versionEdit->isValid())
            return m_versionEdit;
    }
    return m_portMappingTable->view();
}

void RuxUpgradePropertiesWidget::trimTextFields()
{
    setTextIfDifferent(m_transformerNameEdit, m_transformerNameEdit->text().trimmed());
    setTextIfDifferent(m_versionEdit, m_versionEdit->text().trimmed());
}

// True means that the user accepts the forced repair, false that editing continues with the input
// as it is.
bool RuxUpgradePropertiesWidget::showInvalidFieldError(const QString& warnings)
{
    return QRUVMessageBox::showQuestion(
        this,
        tr("*Note*: Port mappings are not revertable. The forced state might not be what you desired.<br><br>Some "
           "of the inputs are invalid:"),
        revertInvalidWarningMessage().arg(warnings), tr("Invalid Upgrade Properties"), QString());
}

// The two halves are mended differently: the replacement fields go back to the former value, while
// the mappings are corrected from the present port lists and never restored.
void RuxUpgradePropertiesWidget::revertInvalid(const bexa::dll::optional<UpgradeProperties>& previous)
{
    revertInvalidReplacedBy(previous.has_value() ? previous->replacedBy
                                                 : bexa::dll::optional<UpgradeProperties::ReplacedBy>());
    fixInvalidPortMapping();
}

void RuxUpgradePropertiesWidget::revertInvalidReplacedBy(
    const bexa::dll::optional<UpgradeProperties::ReplacedBy>& previous)
{
    // Without a former replacement there is no name to return to, so the whole group is switched
    // off. The focus leaves first, since unchecking disables the field.
    if (!m_transformerNameEdit->isValid()) {
        if (previous.has_value()) {
            m_transformerNameEdit->setText(previous->transformerName);
        } else {
            m_transformerNameEdit->clear();
            setFocus(Qt::OtherFocusReason);
            m_replacedByGroup->setChecked(false);
        }
    }
    // Judged apart from the name: with former version 7, a valid new name and version "abc", the
    // new name stays and the version returns to 7.
    if (!m_versionEdit->isValid()) {
        if (previous.has_value() && previous->version.has_value())
            m_versionEdit->setText(QString::number(*previous->version));
        else
            m_versionEdit->clear();
    }
}

// Uses the same check as the warnings but takes its repaired row, so what gets fixed is what was
// reported.
void RuxUpgradePropertiesWidget::fixInvalidPortMapping()
{
    const bool directionHidden = isDirectionHidden();
    // Pairs each column with its delegate and its member of PortMappingRow, so one loop can
    // compare and write the three cells alike.
    const struct {
        int column;
        QRUVChoiceDelegate* delegate;
        QString PortMappingRow::*cell;
    } columns[] = {
        {kCurrentColumn, m_currentPortDelegate, &PortMappingRow::current},
        {kNewColumn, m_newPortDelegate, &PortMappingRow::newPort},
        {kDirectionColumn, m_directionDelegate, &PortMappingRow::direction},
    };
    for (int row = 0; row < m_portMappingModel->rowCount(); ++row) {
        // A copy taken before any write, so the comparisons below are made against the row as it
        // was checked.
        const PortMappingRow mapping = mappingRow(row);
        if (!isComplete(mapping))
            continue;
        const PortMappingRow repaired = ruxeditor::checkPortMappingRow(row, mapping, m_ports, directionHidden).repaired;
        for (const auto& column : columns) {
            // Cells that the check left alone are not written again.
            if (repaired.*column.cell != mapping.*column.cell)
                column.delegate->writeCell(repaired.*column.cell, m_portMappingModel,
                                           m_portMappingModel->index(row, column.column));
        }
    }
}
