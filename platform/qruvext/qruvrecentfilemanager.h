#pragma once

// The list of recently used files of an application, kept in its application
// settings (ui::core::SettingsManager).
//
// Settings layout (names given at construction):
//   <listKey>   the paths as one string list, most recent first, for example
//               "Recent File List/File"
//   <limitKey>  how many files the list keeps and the menus show, an integer
//               from 0 to kMaxLimit; unset or unreadable means kDefaultLimit;
//               for example "Settings/Max MRU"
// The settings are read afresh by every call, so a limit changed elsewhere
// takes effect on the next call. Stored paths are absolute and clean; a path is
// in the list at most once.

#include <QObject>
#include <QString>
#include <QStringList>

class QSettings;

class QRUVRecentFileManager : public QObject
{
    Q_OBJECT

public:
    // How an entry is shown in menus and on the start page.
    enum Style
    {
        kFullPathStyle = 0,  // the whole path
        kFileNameStyle = 1,  // the file name; the folder goes into the tool tip
    };

    static constexpr int kDefaultLimit = 8;
    static constexpr int kMaxLimit = 50;

    QRUVRecentFileManager(int style, const QString& settingsName, const QString& listKey, const QString& limitKey,
                          QObject* parent = nullptr);

    int style() const { return m_style; }
    QString settingsName() const { return m_settingsName; }

    // The stored list (most recent first), cut to the limit.
    QStringList recentFiles() const;
    // Entry `index` (from 0) of recentFiles(); empty when out of range.
    QString recentFile(int index) const;
    // The number of entries menus and the start page show: the list's length,
    // at most the limit.
    int numRecentMenuItems() const;

    int maxRecentFiles() const;
    void setMaxRecentFiles(int limit);

    // The text that shows `path` in this manager's style (without mnemonic).
    QString displayText(const QString& path) const;

    // Puts `path` first (moving it when it is listed) and drops entries beyond
    // the limit. An empty path does nothing.
    void addRecentFile(const QString& path);
    // Takes `path` out of the list; nothing when it is not listed.
    void removeRecentFile(const QString& path);
    void clearRecentFiles();

    // An absolute, clean form of `path` (the form the list stores).
    static QString normalizedPath(const QString& path);

signals:
    void recentFilesChanged();

private:
    QStringList storedList(QSettings& settings) const;
    int limit(QSettings& settings) const;
    void store(QSettings& settings, QStringList list);

    int m_style;
    QString m_settingsName;
    QString m_listKey;
    QString m_limitKey;
};
