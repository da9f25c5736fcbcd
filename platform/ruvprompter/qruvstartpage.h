#pragma once

#include <QIcon>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QRUVRecentFileManager;
class QVBoxLayout;

// The start page of an RUV application window: the product name, a column of
// action buttons ("New ...", "Open ...") and the list of recent files.
//
// The action buttons come first in the Tab order, then the recent files. Each recent file
// shows its file name, then its folder in a quieter colour, elided in the middle where the
// page is too narrow; its tool tip holds the whole path.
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
    // The action buttons, in the order they were added.
    QList<QPushButton*> actionButtons() const { return m_actionButtons; }

signals:
    void recentFileSelected(int index);

private:
    QPointer<QRUVRecentFileManager> m_manager;
    QLabel* m_title = nullptr;
    QVBoxLayout* m_actionLayout = nullptr;
    QVBoxLayout* m_recentLayout = nullptr;
    QLabel* m_noRecentFiles = nullptr;
    QList<QPushButton*> m_actionButtons;
    QList<QPushButton*> m_recentButtons;
    QList<std::function<void()>> m_callbacks;
};

// A recent file of the start page: a flat button showing the file name, then the folder in a
// quieter colour, elided in the middle to the width the button has. Its text (for the
// keyboard and accessibility) is the file name and the folder.
class QRUVRecentFileButton : public QPushButton
{
    Q_OBJECT

public:
    QRUVRecentFileButton(const QString& fileName, const QString& folder, bool exists,
                         QWidget* parent = nullptr);

    QString fileName() const { return m_fileName; }
    QString folder() const { return m_folder; }
    // The folder as drawn at the button's width.
    QString shownFolder() const;
    // The areas the file name and the folder are drawn in.
    QRect fileNameRect() const;
    QRect folderRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textArea() const;

    QString m_fileName;
    QString m_folder;
    bool m_exists = true;
};
