#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include "iruxoperationwidget.h"
#include "qruvdeclinedquestion.h"
#include "ruxgivenvalue.h"
#include "ruxportmappingrules.h"
#include "transformer.h"
#include "uiparammodelvalidator.h"

class QLabel;
class QStandardItemModel;
class QRUVChoiceDelegate;
class QRUVComboBox;
class QRUVDisclosureGroupBox;
class QRUVLineEdit;
class QRUVTableWidget;
class RuxUpgradePropertiesOperation;

// Object names of the pane's widgets.
inline const QString kReplacedByGroupBox = QStringLiteral("ReplacedByGroupBox");
inline const QString kReplacedByTransformerName = QStringLiteral("ReplacedByTransformerName");
inline const QString kReplacedByVersion = QStringLiteral("ReplacedByVersion");
inline const QString kReplacedByVersionComboBox = QStringLiteral("ReplacedByVersionComboBox");
inline const QString kPortMappingGroupBox = QStringLiteral("PortMappingGroupBox");
inline const QString kPortMappingTable = QStringLiteral("PortMappingTable");

// The Replaced By version: a decimal integer.
class VersionValidateFunc : public ui::param::model::StringValidateFunc
{
public:
    bool operator()(const QString& text, QString& message) const override;
};

// A port column's text: one of the column delegate's choices, or anything when the column
// takes free text.
class ChoiceValidateFunc : public ui::param::model::StringValidateFunc
{
public:
    explicit ChoiceValidateFunc(const QRUVChoiceDelegate* delegate) : m_delegate(delegate) {}
    bool operator()(const QString& text, QString& message) const override;

private:
    const QRUVChoiceDelegate* m_delegate;
};

// The upgrade properties of the version on show: the transformer that replaces this one and
// how its ports map to the newest version's. The parameter mappings are carried through
// unseen. What the user types is one pending edit, checked, repaired on request and handed
// to the undo stack when the edit ends.
class RuxUpgradePropertiesWidget : public QWidget, public IRuxOperationWidget
{
    Q_OBJECT

public:
    // No replaced-by record, no mappings.
    static const ui::xform::def::UpgradeProperties kEmptyUpgradeProperties;

    explicit RuxUpgradePropertiesWidget(QWidget* parent = nullptr);
    ~RuxUpgradePropertiesWidget() override;

    // Shows the upgrade properties of the version numbered `version` and starts a fresh
    // pending edit; `versions` is the definition's list, newest first. Nothing happens when
    // the list has no such version.
    void initializeUpgradeProperties(int version,
                                     const QList<ui::xform::def::TransformerVersion>& versions);
    // Shows `value` and makes it the baseline of the pending edit.
    void setUpgradeProperties(const bexa::dll::optional<ui::xform::def::UpgradeProperties>& value);
    // Builds on `value` (its parameter mappings are carried over) with what the pane shows;
    // unset when that is the empty value. The value last shown, read on itself, comes back as
    // it was while the pane shows it unedited (present but empty stays so).
    void getUpgradeProperties(bexa::dll::optional<ui::xform::def::UpgradeProperties>& value);

    int endOperation(bool& invalid) override;
    QString getWarningMessage() const override;
    bool holdsPendingChange() const override;

public slots:
    // The port names of the version on show changed; the port choices follow.
    void onPortListChanged(const QList<QString>& inputPorts, const QList<QString>& outputPorts);
    void onReplacedByToggled(bool checked);

private:
    void setupUi();
    // Each builds its group and answers it.
    QWidget* setupReplacedByGroupUi();
    QWidget* setupPortMappingGroupUi();
    QRUVChoiceDelegate* createPortDelegate(ui::param::model::SingleStringValidator*& validator);

    void initializeVersionSpecificUi(const ui::xform::def::TransformerVersion& version,
                                     const ui::xform::def::TransformerVersion& newest);
    void intializeCurrentPortChoices(const std::vector<ui::xform::def::InputPort>& inputs,
                                     const std::vector<ui::xform::def::OutputPort>& outputs);
    void intializeNewPortChoices(const std::vector<ui::xform::def::InputPort>& inputs,
                                 const std::vector<ui::xform::def::OutputPort>& outputs);
    // The version on show is the newest: the ports to map to are its own.
    void newPortsFollowCurrent();
    void updateDirectionColumn();
    // The current choices were `before`: how often each entry occurs now.
    void countCurrentChoices(const QList<QString>& before);
    void updateLatestVisibility();
    bool isDirectionHidden() const;

    void setReplacedBy(const bexa::dll::optional<ui::xform::def::UpgradeProperties::ReplacedBy>& replacedBy);
    void setPortMapping(const std::vector<ui::xform::def::UpgradeProperties::PortMapping>& mappings);
    void resetReplacedByGroup();
    bexa::dll::optional<ui::xform::def::UpgradeProperties::ReplacedBy> getReplacedBy() const;
    std::vector<ui::xform::def::UpgradeProperties::PortMapping> getPortMapping() const;
    void validatePortMappingTable();

    // What the fields and the rows show, as the user sees them. The user edited the pane when
    // it shows something else than when the edit started; a port renamed or deleted elsewhere
    // can make a mapping invalid without that. An open cell editor's text is not part of it.
    struct ShownInput
    {
        bool replacedBy = false;
        QString transformerName;
        QString version;
        QList<ruxeditor::PortMappingRow> rows;

        friend bool operator==(const ShownInput&, const ShownInput&) = default;
    };
    ShownInput shownInput() const;
    // The field to correct after the user chose to go on editing: the first one the warnings
    // are about.
    QWidget* firstInvalidField() const;

    // The cells of a row of the mapping model (missing ones empty), and whether its Current
    // and New cells both hold a name.
    ruxeditor::PortMappingRow mappingRow(int row) const;
    static bool isComplete(const ruxeditor::PortMappingRow& row);
    // Ends a cell edit still open, so that reading the table sees what is typed.
    void commitOpenCellEditor() const;

    void getReplacedByWarningMessage(QList<QString>& warnings) const;
    void getPortMappingWarningMessage(QList<QString>& warnings) const;
    void trimTextFields();
    bool showInvalidFieldError(const QString& warnings);
    void revertInvalid(const bexa::dll::optional<ui::xform::def::UpgradeProperties>& previous);
    void revertInvalidReplacedBy(
        const bexa::dll::optional<ui::xform::def::UpgradeProperties::ReplacedBy>& previous);
    void fixInvalidPortMapping();
    // Makes `operation` the pending one again, unless a newer one was started meanwhile.
    void restorePendingOperation(std::unique_ptr<RuxUpgradePropertiesOperation> operation);
    // A new pending edit, from `previous`.
    void startPendingOperation(
        const bexa::dll::optional<ui::xform::def::UpgradeProperties>& previous);

    QRUVDisclosureGroupBox* m_replacedByGroup = nullptr;
    QRUVLineEdit* m_versionEdit = nullptr;
    QRUVLineEdit* m_transformerNameEdit = nullptr;
    QRUVComboBox* m_versionCombo = nullptr;
    std::unique_ptr<RuxUpgradePropertiesOperation> m_pendingOperation;
    // The value last shown (loaded or a step's), with what the pane showed for it: an edit
    // ends as nothing while the pane still shows that.
    RuxGivenValue<bexa::dll::optional<ui::xform::def::UpgradeProperties>, ShownInput> m_givenProperties;
    QRUVDeclinedQuestion m_declinedQuestion { *this };
    QLabel* m_hintLabel = nullptr;
    QRUVTableWidget* m_portMappingTable = nullptr;
    QStandardItemModel* m_portMappingModel = nullptr;
    QRUVChoiceDelegate* m_currentPortDelegate = nullptr;
    QRUVChoiceDelegate* m_newPortDelegate = nullptr;
    QRUVChoiceDelegate* m_directionDelegate = nullptr;
    ui::param::model::SingleStringValidator* m_currentPortValidator = nullptr;
    ui::param::model::SingleStringValidator* m_newPortValidator = nullptr;
    // isLatest and the port name lists of the version on show and of the newest version.
    ruxeditor::PortMappingLists m_ports;
    QHash<QString, int> m_currentChoiceCounts; // how often each current choice occurs
    int m_repeatedCurrentChoices = 0;          // how many of them occur more than once
};
