#pragma once

#include <QList>
#include <QScrollArea>
#include <QString>

#include <vector>

#include "parameter.h"
#include "portidentifier.h"
#include "ports.h"
#include "uiparammodelform.h"

class QRUVLineEdit;
class QRUVParameterGuiLineTable;
class QRUVQueryView;
class QVBoxLayout;

// Object names of the input pane's fields.
inline const QString kInputPortName = QStringLiteral("qleInputPortName");
inline const QString kInputPortDisplayName = QStringLiteral("qleInputPortDisplayName");
inline const QString kInputPortDescription = QStringLiteral("qleInputPortDescription");
inline const QString kInputPortTemplateName = QStringLiteral("qleInputPortTemplateName");

// Object names of the output pane's fields.
inline const QString kOutputPortName = QStringLiteral("qleOutputPortName");
inline const QString kOutputPortDisplayName = QStringLiteral("qleOutputPortDisplayName");
inline const QString kOutputPortDescription = QStringLiteral("qleOutputPortDescription");

// Keys of the output pane's form.
inline const QString kAttributesGrp = QStringLiteral("attributesGrp");
inline const QString kAttributesTable = QStringLiteral("attributesTable");
inline const QString kAttrNameCol = QStringLiteral("nameCol");
inline const QString KAttrTypeCol = QStringLiteral("typeCol");
inline const QString kPreservesGrp = QStringLiteral("preservesGrp");
inline const QString kPreservesTable = QStringLiteral("preservesTable");
inline const QString kPreservesInputsCol = QStringLiteral("preservesInputsCol");
inline const QString KPreservesCheckBoxCol = QStringLiteral("preservesCheckBoxCol");
inline const QString KPreservesPrefixCol = QStringLiteral("preservesPrefixCol");
// The inputs text that stands for every input port.
inline const QString kAllInputs = QStringLiteral("<all_inputs>");

// The pane of the port list's primary port: the name (the execution instance identifier),
// the display name and the description every port has. Subclasses add their own fields to
// contentLayout(). The pane keeps no operation: the port list reads the edited port out of
// it and writes ports into it, and hears of typing through portChanged.
class RuxBasePortConfigurationWidget : public QScrollArea
{
    Q_OBJECT

public:
    explicit RuxBasePortConfigurationWidget(QWidget* parent);
    ~RuxBasePortConfigurationWidget() override;

    // The field texts as typed (untrimmed).
    virtual QString getName() const;
    virtual QString getDisplayName() const;
    // Empty when the pane's content may be committed, else the message to show. Trims the
    // name and display-name fields on the way.
    virtual QString getWarningMessage() const = 0;
    // Writes the pane's content into `port`; the fields the pane does not show (the port's
    // conditional flag) stay as they are. An empty text is stored unset.
    virtual void getPortConfig(ui::xform::def::BasePort& port);
    // Shows `port`; `adjustGroups` opens or closes the output pane's groups to fit the port.
    virtual void setPortConfig(const ui::xform::def::BasePort& port, bool adjustGroups);
    // Gives invalid fields back the values of `previous`, the port as the edit started.
    virtual void revertInvalid(const ui::xform::def::BasePort& previous);
    // Whether a field shows a text the pane cannot store (its warnings tell which), however
    // little else changed.
    virtual bool showsUnstorableText() const { return false; }

    QRUVLineEdit* nameEdit() const { return m_nameEdit; }
    QRUVLineEdit* displayNameEdit() const { return m_displayNameEdit; }
    QRUVLineEdit* descriptionEdit() const { return m_descriptionEdit; }
    QVBoxLayout* contentLayout() const { return m_contentLayout; }

signals:
    // The name, display name or (input pane) template name changed, or a port was shown.
    void portChanged();

protected:
    // The three common fields, under their labels, in a content widget that scrolls.
    void setupUi();
    // Trims the name and display-name fields; a field that changes emits portChanged.
    void trimTextFields() const;

private:
    QRUVLineEdit* m_nameEdit = nullptr;
    QRUVLineEdit* m_displayNameEdit = nullptr;
    QRUVLineEdit* m_descriptionEdit = nullptr;
    QVBoxLayout* m_contentLayout = nullptr;
};

// The pane of an input port: the common fields and the template name (the execution template
// identifier). It refuses a template name, name and display name that another input port
// already carries, and a name cleared (a port a file holds without a name stays as it is).
class RuxInputPortConfigurationWidget : public RuxBasePortConfigurationWidget
{
    Q_OBJECT

public:
    explicit RuxInputPortConfigurationWidget(QWidget* parent = nullptr);
    ~RuxInputPortConfigurationWidget() override;

    // The warning when the name field (trimmed) was emptied, or when the fields name another
    // input port.
    QString getWarningMessage() const override;
    void getPortConfig(ui::xform::def::BasePort& port) override;
    void setPortConfig(const ui::xform::def::BasePort& port, bool adjustGroups) override;
    // The name, template name and display name go back to `previous`, whatever they hold;
    // the description keeps what was typed.
    void revertInvalid(const ui::xform::def::BasePort& previous) override;

    QRUVLineEdit* templateNameEdit() const { return m_templateNameEdit; }

private:
    QRUVLineEdit* m_templateNameEdit = nullptr;
    PortIdentifier m_shownPort; // the port setPortConfig showed last: never its own duplicate
};

// The pane of an output port: the common fields, then a form with the attributes the port
// adds (name and type) and its preserve rules (inputs, whether they are preserved, prefix),
// each a table.
//
// The pane remembers the items it showed: a row whose cells still equal those of a shown
// item that no earlier row took is read back as that very item, so what the cells do not
// carry (conditional flags, a parameter reference as an attribute name, an explicit preserve
// or an empty inputs list) survives every commit of an edit elsewhere in the pane. Rows the
// user changed or added are built from their cells.
class RuxOutputPortConfigurationWidget : public RuxBasePortConfigurationWidget
{
    Q_OBJECT

public:
    explicit RuxOutputPortConfigurationWidget(QWidget* parent = nullptr);
    ~RuxOutputPortConfigurationWidget() override;

    // The base forms write or show the common fields only.
    using RuxBasePortConfigurationWidget::getPortConfig;
    using RuxBasePortConfigurationWidget::revertInvalid;
    using RuxBasePortConfigurationWidget::setPortConfig;

    // Trims the name fields and ends an open cell edit; then a warning for each attribute
    // whose Type cell names no type (its row counted from 0).
    QString getWarningMessage() const override;
    // An attribute Type cell names no type.
    bool showsUnstorableText() const override;
    // The common fields, then the attributes and the preserve rules from the tables (an
    // open cell edit is ended first, so what is typed counts).
    void getPortConfig(ui::xform::def::OutputPort& port);
    // Shows `port`; with `adjustGroups` the preserve group opens when the port has rules and
    // closes when it has none.
    void setPortConfig(const ui::xform::def::OutputPort& port, bool adjustGroups);
    // The base rule for the name; a Type cell that names no type shows the type stored for its
    // row again (that of `previous`'s attribute there, or the type a new attribute has).
    void revertInvalid(const ui::xform::def::OutputPort& previous);

    // The choices of the attribute Name and the preserve Prefix columns: "$(name)" for each
    // user parameter.
    void updateParameterNames(const QList<QString>& parameterNames);
    // The choices of the Inputs column: "<all_inputs>", then each input port name.
    void updateInputPortNames(const QList<QString>& inputPortNames);

    // The form the pane shows: the attributes group, then the preserve group.
    static ui::param::def::Form formDefinition();
    static ui::param::def::Parameter createAttributesGroup();
    static ui::param::def::Parameter createPreservesAttributeGroup();

    QRUVQueryView* queryView() const { return m_queryView; }
    QRUVParameterGuiLineTable* attributesTable() const;
    QRUVParameterGuiLineTable* preservesTable() const;

private:
    // An item as the pane showed it, with the cells that showed it.
    template <typename Item>
    struct ShownRow
    {
        QList<QString> cells;
        Item item;
    };

    QRUVParameterGuiLineTable* table(const QString& key) const;
    void commitOpenCellEdits() const;
    // The rows of the attributes table whose Type cell names no type, with that text.
    QList<std::pair<int, QString>> unstorableTypes() const;
    // Empties the table, writes one row per item and remembers what was written.
    template <typename Item, typename Cells>
    void showRows(QRUVParameterGuiLineTable& table, const std::vector<Item>& items,
                  std::vector<ShownRow<Item>>& shown, Cells cellsOf);

    QRUVQueryView* m_queryView = nullptr;
    ui::param::model::Form m_formModel;
    std::vector<ShownRow<ui::xform::def::OutputPort::Attribute>> m_shownAttributes;
    std::vector<ShownRow<ui::xform::def::OutputPort::PreservesAttributes>> m_shownRules;
};
