/*
 * Keeps a list of recent paths in the application settings, newest first. No list is held in
 * memory: each operation opens the settings, reads what is stored and, for a change, writes it
 * back through store(). Managers with the same settings names therefore share one list, but
 * recentFilesChanged() comes only from the manager that made the change.
 */
#include "qruvrecentfilemanager.h"

#include "ruvsettingsmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <memory>

namespace {

// Decides when two paths are the same entry: "C:/A.txt" and "c:/a.txt" are one on Windows, while
// elsewhere case counts.
constexpr Qt::CaseSensitivity kPathCase =
#ifdef Q_OS_WIN
    Qt::CaseInsensitive;
#else
    Qt::CaseSensitive;
#endif

std::unique_ptr<QSettings> openSettings(const QString& name)
{
    return std::unique_ptr<QSettings>(ui::core::SettingsManager::instance()->getApplicationSettings(name));
}

} // namespace

QRUVRecentFileManager::QRUVRecentFileManager(int style, const QString& settingsName, const QString& listKey,
                                             const QString& limitKey, QObject* parent)
    : QObject(parent)
    , m_style(style)
    , m_settingsName(settingsName)
    , m_listKey(listKey)
    , m_limitKey(limitKey)
{
}

QString QRUVRecentFileManager::normalizedPath(const QString& path)
{
    // Without this check a string of blanks would become a path under the current directory. Other
    // paths turn absolute and clean: in /home/u, "a/../b.txt" gives "/home/u/b.txt".
    if (path.trimmed().isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

QStringList QRUVRecentFileManager::storedList(QSettings& settings) const
{
    QStringList list;
    for (const QString& entry : settings.value(m_listKey).toStringList()) {
        // Of duplicates the first is kept, which is the most recent one.
        if (!entry.isEmpty() && !list.contains(entry, kPathCase))
            list << entry;
    }
    return list;
}

int QRUVRecentFileManager::limit(QSettings& settings) const
{
    bool ok = false;
    const int value = settings.value(m_limitKey).toInt(&ok);
    // A missing or unreadable value or a negative one gives the default; 0 is valid and keeps the
    // list empty.
    if (!ok || value < 0)
        return kDefaultLimit;
    return std::min(value, kMaxLimit);
}

void QRUVRecentFileManager::store(QSettings& settings, QStringList list)
{
    // Entries are cut from the end, where the oldest are: with a limit of 5, adding a sixth file
    // drops the last one.
    const int max = limit(settings);
    if (list.size() > max)
        list.erase(list.begin() + max, list.end());
    if (list.isEmpty())
        settings.remove(m_listKey);
    else
        settings.setValue(m_listKey, list);
    // Written out before the signal, so a slot that calls recentFiles() reads the new list.
    settings.sync();
    emit recentFilesChanged();
}

QStringList QRUVRecentFileManager::recentFiles() const
{
    auto settings = openSettings(m_settingsName);
    QStringList list = storedList(*settings);
    const int max = limit(*settings);
    // setMaxRecentFiles() leaves the stored list alone, so it can be longer than the limit. With 8
    // stored and a limit of 5 this returns 5, and raising the limit shows all 8 again unless
    // store() has cut the list meanwhile.
    if (list.size() > max)
        list.erase(list.begin() + max, list.end());
    return list;
}

QString QRUVRecentFileManager::recentFile(int index) const
{
    // value() gives an empty string for an index outside the list.
    return recentFiles().value(index);
}

int QRUVRecentFileManager::numRecentMenuItems() const
{
    return int(recentFiles().size());
}

int QRUVRecentFileManager::maxRecentFiles() const
{
    auto settings = openSettings(m_settingsName);
    return limit(*settings);
}

void QRUVRecentFileManager::setMaxRecentFiles(int max)
{
    auto settings = openSettings(m_settingsName);
    settings->setValue(m_limitKey, std::clamp(max, 0, kMaxLimit));
    settings->sync();
    emit recentFilesChanged();
}

QString QRUVRecentFileManager::displayText(const QString& path) const
{
    if (m_style == kFileNameStyle)
        return QFileInfo(path).fileName();
    return QDir::toNativeSeparators(path);
}

void QRUVRecentFileManager::addRecentFile(const QString& path)
{
    const QString normalized = normalizedPath(path);
    if (normalized.isEmpty())
        return;
    auto settings = openSettings(m_settingsName);
    QStringList list = storedList(*settings);
    // Removing the old entry first makes a reopened file move to the front instead of appearing
    // twice.
    list.removeIf([&](const QString& entry) { return entry.compare(normalized, kPathCase) == 0; });
    list.prepend(normalized);
    store(*settings, list);
}

void QRUVRecentFileManager::removeRecentFile(const QString& path)
{
    const QString normalized = normalizedPath(path);
    auto settings = openSettings(m_settingsName);
    QStringList list = storedList(*settings);
    const qsizetype removed = list.removeIf([&](const QString& entry) {
        // The path as given is compared too, so a stored entry that is not in normalized form can
        // still be removed.
        return entry.compare(normalized, kPathCase) == 0 || entry.compare(path, kPathCase) == 0;
    });
    if (removed > 0)
        store(*settings, list);
}

void QRUVRecentFileManager::clearRecentFiles()
{
    auto settings = openSettings(m_settingsName);
    store(*settings, {});
}
