#pragma once

#include "qruvaction.h"

#include <QPointer>

class QRUVRecentFileManager;

// The menu entry for recent file number `number` (from 1) of a recent-file
// manager. refresh() (also run by updateState()) brings the entry in line with
// the manager's list: text "&<number> <file>" (the mnemonic for 1 to 9), the
// full path as tool and status tip, hidden while the list is shorter than
// `number`. Triggering reads the manager's list at that moment and emits
// executed(path, the entry's shown text); nothing when the entry is empty.
class RecentFileAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    RecentFileAction(QObject* parent, QRUVRecentFileManager* manager, unsigned int number);

    unsigned int number() const { return m_number; }
    // The path of this entry in the manager's current list; empty when none.
    QString path() const;

    // The entry's text for `path` in the manager's style.
    QString entryText(const QString& path) const;

public slots:
    virtual void refresh();
    void updateState() override;
    void onTriggered() override;

signals:
    void executed(const QString& path, const QString& text);

private:
    QPointer<QRUVRecentFileManager> m_manager;
    unsigned int m_number;
};
