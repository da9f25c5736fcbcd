#include "ruxupgradepropertieswidget.h"

const ui::xform::def::UpgradeProperties RuxUpgradePropertiesWidget::kEmptyUpgradeProperties{};

RuxUpgradePropertiesWidget::RuxUpgradePropertiesWidget(QWidget* parent)
    : QWidget(parent)
{
}

RuxUpgradePropertiesWidget::~RuxUpgradePropertiesWidget() = default;

void RuxUpgradePropertiesWidget::initializeUpgradeProperties(
    int version, const QList<ui::xform::def::TransformerVersion>& versions)
{
    for (const ui::xform::def::TransformerVersion& candidate : versions) {
        if (candidate.version == version) {
            m_shown = candidate.upgradeProperties;
            return;
        }
    }
}

void RuxUpgradePropertiesWidget::getUpgradeProperties(
    bexa::dll::optional<ui::xform::def::UpgradeProperties>& value)
{
    (void)value;
}

int RuxUpgradePropertiesWidget::endOperation(bool& invalid)
{
    (void)invalid;
    return 1;
}

QString RuxUpgradePropertiesWidget::getWarningMessage() const
{
    return QString();
}

void RuxUpgradePropertiesWidget::onPortListChanged(const QList<QString>& inputPorts,
                                                   const QList<QString>& outputPorts)
{
    (void)inputPorts;
    (void)outputPorts;
}
