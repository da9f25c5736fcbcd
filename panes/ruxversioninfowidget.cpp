#include "ruxversioninfowidget.h"

RuxVersionInfoWidget::RuxVersionInfoWidget(QWidget* parent)
    : QWidget(parent)
{
}

RuxVersionInfoWidget::~RuxVersionInfoWidget() = default;

void RuxVersionInfoWidget::initializeChangeLog(const QList<QString>& changeLog,
                                               const bexa::dll::optional<QString>& upgradeWarning,
                                               const QList<QString>& comments)
{
    m_changeLog = changeLog;
    m_upgradeWarning = upgradeWarning.has_value() ? upgradeWarning.value() : QString();
    m_comments = comments;
}

QList<QString> RuxVersionInfoWidget::getChangeLog() const
{
    return m_changeLog;
}

QList<QString> RuxVersionInfoWidget::getComments() const
{
    return m_comments;
}

QString RuxVersionInfoWidget::getUpgradeWarning() const
{
    return m_upgradeWarning;
}

int RuxVersionInfoWidget::endOperation(bool& invalid)
{
    (void)invalid;
    return 1;
}

QString RuxVersionInfoWidget::getWarningMessage() const
{
    return QString();
}
