/*
 * Opens the running program's settings; applicationSetting() opens them anew at each call, and its
 * temporary unique_ptr deletes them after the read.
 */
#include "qruvappsettings.h"

#include "ruvsettingsmanager.h"

#include <QCoreApplication>

namespace qruvext {

std::unique_ptr<QSettings> applicationSettings()
{
    return std::unique_ptr<QSettings>(
        ui::core::SettingsManager::instance()->getApplicationSettings(QCoreApplication::applicationName()));
}

QString applicationSetting(const QString& key)
{
    return applicationSettings()->value(key).toString().trimmed();
}

} // namespace qruvext
