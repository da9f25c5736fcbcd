#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QRUVRecentFileManager;
class QVBoxLayout;

// The start page of an RUV application window: the product name, a column of
// action buttons ("New ...", "Open ...") and the list of recent files.
//
// recentFileSelected(index) reports the chosen recent file as its position in
// the manager's list, counted from 0 (recentFiles().at(index)); the page shows
// the manager's first numRecentMenuItems() entries in that order, so entry k of
// the File menu (counted from 1) is index k - 1.
class QRUVStartPage : public QWidget
{
    Q_OBJECT

public:
    QRUVStartPage(QRUVRecentFileManager* manager, QWidget* parent = nullptr);

    // Adds a button under the ones already there; clicking it runs `callback`.
    QPushButton* addActionButton(const QString& text, const QIcon& icon, std::function<void()> callback);

    // Re-reads the recent-file list (and the application name for the title).
    void load();

    // The recent-file buttons as they are shown, in list order.
    QList<QPushButton*> recentFileButtons() const;

signals:
    void recentFileSelected(int index);

private:
    QPointer<QRUVRecentFileManager> m_manager;
    QLabel* m_title = nullptr;
    QVBoxLayout* m_actionLayout = nullptr;
    QVBoxLayout* m_recentLayout = nullptr;
    QLabel* m_noRecentFiles = nullptr;
    QList<QPushButton*> m_recentButtons;
    QList<std::function<void()>> m_callbacks;
};
