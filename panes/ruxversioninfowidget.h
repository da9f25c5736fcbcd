#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "iruxoperationwidget.h"
#include "optional.h"

// The version information of the version on show: what changed, the upgrade warning and the
// developer comments.
class RuxVersionInfoWidget : public QWidget, public IRuxOperationWidget
{
    Q_OBJECT

public:
    explicit RuxVersionInfoWidget(QWidget* parent = nullptr);
    ~RuxVersionInfoWidget() override;

    // Shows the three texts and starts a fresh pending edit.
    void initializeChangeLog(const QList<QString>& changeLog,
                             const bexa::dll::optional<QString>& upgradeWarning,
                             const QList<QString>& comments);
    QList<QString> getChangeLog() const;
    QList<QString> getComments() const;
    QString getUpgradeWarning() const;

    int endOperation(bool& invalid) override;
    QString getWarningMessage() const override;

private:
    QList<QString> m_changeLog;
    QString m_upgradeWarning;
    QList<QString> m_comments;
};
