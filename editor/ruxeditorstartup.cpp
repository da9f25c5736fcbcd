#include "ruxeditorstartup.h"

#include <QCoreApplication>
#include <QGuiApplication>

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

} // namespace

namespace ruxeditor {

void createApplication(int& argc, char** argv)
{
    ui::core::SettingsManager::initFromAppArguments(argc, argv);
    createQApplication(&argc, argv, true);
    initializeAppSpecificLocalization(kLocalizationName);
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
    // Shown first, so the splash screen closes as the window appears (finish() waits for the
    // window to be on screen).
    window.show();
    quitWhenShownOnRequest(window);
    splash.finish(&window);
    window.loadFileFromCmdLine(argc, argv);
}

} // namespace ruxeditor
