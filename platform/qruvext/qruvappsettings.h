#pragma once

#include <QSettings>
#include <QString>

#include <memory>

namespace qruvext {

// The application settings of the running program (named by
// QCoreApplication::applicationName()), through the RUV settings manager.
std::unique_ptr<QSettings> applicationSettings();

// The text value at `key` of the application settings, trimmed; empty when unset.
QString applicationSetting(const QString& key);

} // namespace qruvext
