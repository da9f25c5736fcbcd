/*
 * Builds shared menu actions and, for help, community and support, ties each one to an address
 * held in the application settings. Their constructors call updateState, which passes the validity
 * of address() to updateEnabled; onTriggered looks the address up again and hands a valid one to
 * the desktop. The window reset instead relies on its subclass for the window and the layout, and
 * switches the shared settings manager around that call.
 */
#include "qruvcommonactions.h"

#include "qruvappsettings.h"
#include "ruvsettingsmanager.h"

#include <QDesktopServices>
#include <QKeySequence>
#include <QMainWindow>

namespace {

// Gives an invalid QUrl both for an unset setting and for text that cannot be read as an address,
// so callers need only test isValid().
QUrl addressSetting(const QString& key)
{
    const QString text = qruvext::applicationSetting(key);
    if (text.isEmpty())
        return {};
    // Accepts addresses as a user would type them, for example a bare host name without a scheme.
    const QUrl url = QUrl::fromUserInput(text);
    return url.isValid() ? url : QUrl();
}

} // namespace

QRUVExitAction::QRUVExitAction(QObject* parent)
    : QRUVAction(QIcon::fromTheme(QStringLiteral("application-exit")), tr("E&xit"), QStringLiteral("FileExit"),
                 parent)
{
    setShortcut(QKeySequence::Quit);
    // On macOS this role moves the entry into the application menu.
    setMenuRole(QAction::QuitRole);
    setStatusTip(tr("Exit the application"));
    setToolTip(tr("Exit the application"));
}

QRUVHelpAction::QRUVHelpAction(CommonTopic topic, QObject* parent)
    : QRUVAbstractTriggeredAction(QIcon::fromTheme(QStringLiteral("help-contents")), tr("&Help Contents..."),
                                  QStringLiteral("HelpContents"), parent)
    , m_topic(topic)
{
    setShortcut(QKeySequence::HelpContents);
    setStatusTip(tr("Open the help"));
    setToolTip(tr("Open the help"));
    // A virtual call made during construction runs this class's version, so a subclass override
    // takes no part here.
    updateState();
}

QUrl QRUVHelpAction::address() const
{
    // The enum's number is part of the stored key: kWhatsNew reads "Help/Topic 2". Renumbering
    // CommonTopic would detach addresses already stored.
    return addressSetting(QStringLiteral("Help/Topic %1").arg(int(m_topic)));
}

void QRUVHelpAction::updateState()
{
    updateEnabled(address().isValid());
}

void QRUVHelpAction::onTriggered()
{
    // Read again because the setting may have changed since the last updateState.
    const QUrl url = address();
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

QRUVGoToKnowhallAction::QRUVGoToKnowhallAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("HelpKnowhall"), parent)
{
    setText(tr("RUV &Knowhall..."));
    setStatusTip(tr("Visit the RUV Knowhall community"));
    setToolTip(tr("Visit the RUV Knowhall community"));
    updateState();
}

QUrl QRUVGoToKnowhallAction::address() const
{
    return addressSetting(QStringLiteral("Help/Knowhall"));
}

void QRUVGoToKnowhallAction::updateState()
{
    updateEnabled(address().isValid());
}

void QRUVGoToKnowhallAction::onTriggered()
{
    const QUrl url = address();
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

QRUVContactCorvidSupportAction::QRUVContactCorvidSupportAction(QObject* parent, const QString& applicationName)
    : QRUVAbstractTriggeredAction(QStringLiteral("HelpContactSupport"), parent)
    , m_applicationName(applicationName)
{
    setText(tr("Contact Corvid &Support..."));
    setStatusTip(tr("Ask Corvid support for help with %1").arg(applicationName));
    setToolTip(tr("Contact Corvid support"));
    updateState();
}

QUrl QRUVContactCorvidSupportAction::address() const
{
    QString text = qruvext::applicationSetting(QStringLiteral("Help/Support"));
    if (text.isEmpty())
        return {};
    // QString::arg warns when there is no marker to replace, so a plain address skips it. With a
    // marker, the name "My App" goes in as "My%20App".
    if (text.contains(QLatin1String("%1")))
        text = text.arg(QString::fromLatin1(QUrl::toPercentEncoding(m_applicationName)));
    const QUrl url = QUrl::fromUserInput(text);
    return url.isValid() ? url : QUrl();
}

void QRUVContactCorvidSupportAction::updateState()
{
    updateEnabled(address().isValid());
}

void QRUVContactCorvidSupportAction::onTriggered()
{
    const QUrl url = address();
    if (url.isValid())
        QDesktopServices::openUrl(url);
}

QRUVResetWindowsAction::QRUVResetWindowsAction(QObject* parent)
    : QRUVAbstractTriggeredAction(QStringLiteral("ViewResetWindows"), parent)
{
    setText(tr("&Reset Windows"));
    setStatusTip(tr("Put the windows back into their original layout"));
    setToolTip(tr("Reset the window layout"));
}

void QRUVResetWindowsAction::onTriggered()
{
    // Leaves the maximized, minimized or full-screen state before the layout is applied; without a
    // window only this step is skipped.
    if (QMainWindow* window = mainWindow())
        window->showNormal();
    ui::core::SettingsManager* settings = ui::core::SettingsManager::instance();
    // The earlier value is put back afterwards, so a switch that was already on stays on.
    const bool wasOn = settings->useBuiltInDefaults();
    settings->setUseBuiltInDefaults(true);
    resetWindowState();
    settings->setUseBuiltInDefaults(wasOn);
}
