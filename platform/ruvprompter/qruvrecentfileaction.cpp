/*
 * Keeps a numbered menu entry in step with its place in the manager's recent-file list, looking
 * the path up at each use instead of storing it. The manager is held by a QPointer: once it is
 * destroyed path() is empty, refresh() hides the entry and triggering does nothing.
 */
#include "qruvrecentfileaction.h"

#include "qruvrecentfilemanager.h"

#include <QDir>

RecentFileAction::RecentFileAction(QObject* parent, QRUVRecentFileManager* manager, unsigned int number)
    : QRUVAbstractTriggeredAction(QStringLiteral("RecentFile%1").arg(number), parent)
    , m_manager(manager)
    , m_number(number)
{
    refresh();
}

QString RecentFileAction::path() const
{
    // Entries count from 1 and the list from 0: entry 3 reads index 2, and number 0 would give -1.
    if (!m_manager || m_number == 0)
        return {};
    return m_manager->recentFile(int(m_number) - 1);
}

QString RecentFileAction::entryText(const QString& path) const
{
    QString shown = m_manager ? m_manager->displayText(path) : path;
    // A single ampersand marks a mnemonic in menu text; doubled it is shown as itself, so R&D.txt
    // as entry 2 becomes "&2 R&&D.txt".
    shown.replace(QLatin1Char('&'), QLatin1String("&&"));
    if (m_number >= 1 && m_number <= 9)
        return QStringLiteral("&%1 %2").arg(m_number).arg(shown);
    return QStringLiteral("%1 %2").arg(m_number).arg(shown);
}

void RecentFileAction::refresh()
{
    const QString file = path();
    if (file.isEmpty()) {
        setText(QString());
        setToolTip(QString());
        setStatusTip(QString());
        setVisible(false);
        return;
    }
    setText(entryText(file));
    setToolTip(QDir::toNativeSeparators(file));
    setStatusTip(QDir::toNativeSeparators(file));
    setVisible(!isReadOnly());
}

void RecentFileAction::updateState()
{
    refresh();
}

void RecentFileAction::onTriggered()
{
    const QString file = path();
    if (file.isEmpty())
        return;
    QString shown = m_manager ? m_manager->displayText(file) : file;
    emit executed(file, shown);
}
