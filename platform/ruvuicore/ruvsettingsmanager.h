#pragma once

#include <QObject>
#include <QSettings>
#include <QString>

#include <memory>

class QTemporaryDir;

namespace ui::core {

// Where the applications keep their settings. Each settings name is one INI
// file, "<user configuration folder>/RUV/<name>.ini" (the user configuration
// folder is QStandardPaths::GenericConfigLocation, e.g. ~/.config).
//
// The command-line option "--no-settings" switches stored settings off: the
// windows then use their built-in defaults and store nothing, and
// getApplicationSettings() hands out settings kept in a temporary folder of the
// process, so nothing is read from or written to the user's folder.
class SettingsManager
{
public:
    static constexpr const char* kNoSettingsOption = "--no-settings";
    static constexpr const char* kOrganisationFolder = "RUV";

    // Sets the manager up from the program's arguments; call it first thing.
    static void initFromAppArguments(int argc, char const* const* argv);

    // The one manager of the process; never null.
    static SettingsManager* instance();

    // A new settings object for `name`; the caller deletes it (or leaves that
    // to `parent`). Path separators in the name are replaced by "_".
    QSettings* getApplicationSettings(const QString& name, QObject* parent = nullptr);

    // The INI file that getApplicationSettings(name) uses.
    QString applicationSettingsPath(const QString& name);

    // True when "--no-settings" was given: use built-in defaults, store nothing.
    bool useBuiltInDefaults() const { return m_useBuiltInDefaults; }
    void setUseBuiltInDefaults(bool on) { m_useBuiltInDefaults = on; }

    SettingsManager(const SettingsManager&) = delete;
    SettingsManager& operator=(const SettingsManager&) = delete;

private:
    SettingsManager();
    ~SettingsManager();

    bool m_useBuiltInDefaults = false;
    std::unique_ptr<QTemporaryDir> m_scratchFolder;  // made on first use with --no-settings
};

}  // namespace ui::core
