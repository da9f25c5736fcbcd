#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "iruxoperationwidget.h"
#include "transformer.h"

// The upgrade properties of the version on show: the transformer that replaces this one and
// how its ports map to the newest version's.
class RuxUpgradePropertiesWidget : public QWidget, public IRuxOperationWidget
{
    Q_OBJECT

public:
    // No replaced-by record, no mappings.
    static const ui::xform::def::UpgradeProperties kEmptyUpgradeProperties;

    explicit RuxUpgradePropertiesWidget(QWidget* parent = nullptr);
    ~RuxUpgradePropertiesWidget() override;

    // Shows the upgrade properties of the version numbered `version` and starts a fresh
    // pending edit; `versions` is the definition's list, newest first.
    void initializeUpgradeProperties(int version,
                                     const QList<ui::xform::def::TransformerVersion>& versions);
    // Builds on `value` (its parameter mappings are carried over) with what the pane shows;
    // unset when that is the empty value.
    void getUpgradeProperties(bexa::dll::optional<ui::xform::def::UpgradeProperties>& value);

    int endOperation(bool& invalid) override;
    QString getWarningMessage() const override;

public slots:
    // The port names of the version on show changed; the port choices follow.
    void onPortListChanged(const QList<QString>& inputPorts, const QList<QString>& outputPorts);

private:
    bexa::dll::optional<ui::xform::def::UpgradeProperties> m_shown;
};
