#pragma once

// Ready-made actions that every RUV application window offers.
//
// The addresses the help and support actions open are settings of the
// application (QCoreApplication::applicationName()), group "Help":
//   "Help/Topic <n>"  address of the common help topic n (for example "Help/Topic 6")
//   "Help/Knowhall"   address of the RUV Knowhall community site
//   "Help/Support"    address of Corvid support; "%1" in it becomes the
//                     percent-encoded application name given to the action
// None is built in: an action whose address is not set is disabled.

#include "qruvaction.h"

#include <QUrl>

class QMainWindow;

// File > Exit. It does nothing by itself: the window connects triggered() to
// its own close handling, which may still refuse to close.
class QRUVExitAction : public QRUVAction
{
    Q_OBJECT

public:
    explicit QRUVExitAction(QObject* parent = nullptr);
};

// Opens the address of one common help topic.
class QRUVHelpAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    enum CommonTopic
    {
        kHelpContents = 0,
        kGettingStarted = 1,
        kWhatsNew = 2,
        kKeyboardShortcuts = 3,
        kTroubleshooting = 4,
        kReleaseNotes = 5,
        kApplicationHelp = 6,  // the help of the running application
    };
    Q_ENUM(CommonTopic)

    QRUVHelpAction(CommonTopic topic, QObject* parent = nullptr);

    CommonTopic topic() const { return m_topic; }
    // The topic's address from the settings; invalid when none is set.
    QUrl address() const;

public slots:
    // Enabled exactly while the topic has an address.
    void updateState() override;
    void onTriggered() override;

private:
    CommonTopic m_topic;
};

// Opens the RUV Knowhall community site.
class QRUVGoToKnowhallAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit QRUVGoToKnowhallAction(QObject* parent = nullptr);
    QUrl address() const;

public slots:
    void updateState() override;
    void onTriggered() override;
};

// Opens Corvid support for the named application.
class QRUVContactCorvidSupportAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    QRUVContactCorvidSupportAction(QObject* parent, const QString& applicationName);
    QUrl address() const;

public slots:
    void updateState() override;
    void onTriggered() override;

private:
    QString m_applicationName;
};

// View > Reset Windows: puts the window back into its built-in layout. The
// program supplies resetWindowState() (apply the window state) and
// mainWindow(). While resetWindowState() runs, the settings manager's
// built-in-defaults switch is on, so the window takes its built-in layout
// without the stored one being deleted; the next close stores the new layout.
class QRUVResetWindowsAction : public QRUVAbstractTriggeredAction
{
    Q_OBJECT

public:
    explicit QRUVResetWindowsAction(QObject* parent = nullptr);

    virtual void resetWindowState() = 0;
    virtual QMainWindow* mainWindow() = 0;

public slots:
    void onTriggered() override;
};
