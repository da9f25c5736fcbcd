#include "ruxeditorstartup.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QThreadPool>
#include <QTimer>

#include "onceexposed.h"
#include "qruvapplication.h"
#include "qruvmessagebox.h"
#include "qruvsplashscreen.h"
#include "quitwhenshown.h"
#include "ruvsession.h"
#include "ruvsettingsmanager.h"
#include "ruxeditorwindow.h"

namespace {

const QString kSeshAppName = QStringLiteral("RUV_VELMORA");
const QString kLocalizationName = QStringLiteral("ruvvelmora");
// The longest the splash screen stays over a window that does not appear (in ms).
constexpr int kLongestSplash = 1000;
// The threads of the global pool, which Qt's painting shares its larger fills with.
constexpr int kPaintingThreads = 2;

} // namespace

namespace ruxeditor {

void createApplication(int& argc, char** argv)
{
    ui::core::SettingsManager::initFromAppArguments(argc, argv);
    createQApplication(&argc, argv, true);
    initializeAppSpecificLocalization(kLocalizationName);
    limitPaintingThreads();
}

void limitPaintingThreads()
{
    QThreadPool::globalInstance()->setMaxThreadCount(kPaintingThreads);
}

QRUVSplashScreen* showSplashScreen()
{
    auto* splash = new QRUVSplashScreen(kLocalizationName, QGuiApplication::primaryScreen());
    splash->show();
    splash->raise();
    QCoreApplication::processEvents();
    return splash;
}

ruv::v1_1::ISession* createSession(QRUVSplashScreen& splash, QString& errorText)
{
    ruv::v1_1::ISession* session
        = ui::core::createAndInitializeRUVSession(kSeshAppName, true, errorText);
    if (!session) {
        QRUVMessageBox::showError(&splash, errorText, QString(),
            QCoreApplication::translate("main", "RUV Velmora"), QString());
    }
    return session;
}

void showEditorWindow(RuxEditorWindow& window, QRUVSplashScreen& splash, int argc, char** argv)
{
    window.show();
    quitWhenShownOnRequest(window);
    // The splash screen closes as the window appears. QSplashScreen::finish would wait for that
    // here, and sleep 10 ms after each round of events until it came; the event loop delivers
    // it instead. Over a window that is never exposed it closes after a second, as long as
    // finish would wait.
    const QPointer<QRUVSplashScreen> shown(&splash);
    onceExposed(window, [shown] {
        if (shown)
            shown->close();
    });
    QTimer::singleShot(kLongestSplash, &splash, &QWidget::close);
    window.loadFileFromCmdLine(argc, argv);
}

} // namespace ruxeditor
