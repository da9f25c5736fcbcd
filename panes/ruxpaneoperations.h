#pragma once

// The undo operations of the definition panes.

#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>

#include "optional.h"
#include "qruvapplicationoperation.h"
#include "upgradeproperties.h"

// ==== Upgrade properties and preview default values =========================================

class RuxUpgradePropertiesWidget;

namespace ui::param::model {
class Form;
}

// One edit of the upgrade properties pane: the version's upgrade properties before and
// after it. The pane keeps one while the user edits and hands it to the undo stack when the
// edit ends; do and undo show the value in the pane again and raise its dock.
class RuxUpgradePropertiesOperation : public QRUVApplicationOperation
{
public:
    // `pane` outlives the operation; `previous` is what the pane shows as the edit starts.
    RuxUpgradePropertiesOperation(RuxUpgradePropertiesWidget* pane,
                                  const bexa::dll::optional<ui::xform::def::UpgradeProperties>& previous);
    ~RuxUpgradePropertiesOperation() override;

    void setPrev(const bexa::dll::optional<ui::xform::def::UpgradeProperties>& value);
    void setChanged(const bexa::dll::optional<ui::xform::def::UpgradeProperties>& value);
    const bexa::dll::optional<ui::xform::def::UpgradeProperties>& previousProperties() const
    {
        return m_previousProperties;
    }

    // Whether the pane shows something else than the previous value. Parameter mappings,
    // which the pane does not show, are carried over from the previous value; a set but
    // empty value and an unset one count as the same.
    bool isChanged() const;

    void doOperation() override;
    void undoOperation() override;

private:
    void show(const bexa::dll::optional<ui::xform::def::UpgradeProperties>& value);

    RuxUpgradePropertiesWidget* m_pane;
    bexa::dll::optional<ui::xform::def::UpgradeProperties> m_previousProperties;
    bexa::dll::optional<ui::xform::def::UpgradeProperties> m_changedProperties;
};

// The values entered in the builder's preview taken as the parameters' default values, in
// the builder's parameter model form and in its configuration pane when that shows one of
// them. Undo puts the old defaults back exactly: a parameter that had none has none again.
class QRUVPreviewEditDefaultsOperation : public QRUVApplicationOperation
{
public:
    // `holder` is the builder's holder of its model form; it outlives the operation and each
    // step works on the form it holds then. `first` is the preview form as shown, `second`
    // the form with the values entered. Parameters hidden or in a special state in `first`,
    // and those the holder's form does not have, are left out.
    QRUVPreviewEditDefaultsOperation(std::unique_ptr<ui::param::model::Form>& holder,
                                     const ui::param::model::Form& first,
                                     const ui::param::model::Form& second);
    ~QRUVPreviewEditDefaultsOperation() override;

    void doOperation() override;
    void undoOperation() override;

private:
    using Defaults = QMap<QString, bexa::dll::optional<QVariant>>;
    void setDefaultValues(const Defaults& values);

    std::unique_ptr<ui::param::model::Form>* m_holder;
    // Parameter name to its default value before the operation (unset: it had none).
    Defaults m_oldDefaults;
    // Parameter name to the value entered in the preview.
    QMap<QString, QString> m_newValues;
};

// ==== end of upgrade properties and preview default values ==================================
