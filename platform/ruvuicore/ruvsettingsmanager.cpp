/*
 * Decides which INI file holds the settings of a given name and opens it. One process-wide manager
 * keeps a flag, set from the arguments, that chooses between the user's configuration folder and a
 * temporary one. The flag is read whenever a path is asked for, so changing it later affects only
 * settings objects created afterwards.
 */
#include "ruvsettingsmanager.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstring>

namespace ui::core {

SettingsManager::SettingsManager() = default;
SettingsManager::~SettingsManager() = default;

void SettingsManager::initFromAppArguments(int argc, char const* const* argv)
{
    SettingsManager* manager = instance();
    manager->m_useBuiltInDefaults = false;
    for (int i = 1; argv && i < argc; ++i) {
        if (argv[i] && std::strcmp(argv[i], kNoSettingsOption) == 0)
            manager->m_useBuiltInDefaults = true;
    }
}

SettingsManager* SettingsManager::instance()
{
    static SettingsManager manager;
    return &manager;
}

QString SettingsManager::applicationSettingsPath(const QString& name)
{
    QString fileName = name;
    fileName.replace(QLatin1Char('/'), QLatin1Char('_'));
    fileName.replace(QLatin1Char('\\'), QLatin1Char('_'));
    fileName += QStringLiteral(".ini");

    QString folder;
    if (m_useBuiltInDefaults) {
        // Made once and kept, so that one name leads to the same file for as long as the process
        // runs.
        if (!m_scratchFolder)
            m_scratchFolder = std::make_unique<QTemporaryDir>();
        // When no temporary folder could be made, the process id in the path keeps programs
        // running side by side apart.
        folder = m_scratchFolder->isValid()
                     ? m_scratchFolder->path()
                     : QDir::tempPath() + QStringLiteral("/ruv-no-settings-")
                           + QString::number(QCoreApplication::applicationPid());
    } else {
        folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                 + QLatin1Char('/') + QLatin1String(kOrganisationFolder);
    }
    return QDir(folder).filePath(fileName);
}

QSettings* SettingsManager::getApplicationSettings(const QString& name, QObject* parent)
{
    return new QSettings(applicationSettingsPath(name), QSettings::IniFormat, parent);
}

}  // namespace ui::core
