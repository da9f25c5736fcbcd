// Starting velmora by its own start-up steps: the splash screen stays until the window is on
// screen and closes once it is, as the event loop delivers the window's exposure.

#include <QApplication>
#include <QWindow>
#include <QtTest>

#include <memory>

#include "journeymain.h"
#include "qruvsplashscreen.h"
#include "ruxeditorstartup.h"
#include "ruxeditorwindow.h"

class JourneyStartup : public QObject
{
    Q_OBJECT

private slots:
    void theSplashScreenClosesOnceTheWindowIsOnScreen()
    {
        static char program[] = "velmora";
        char* argv[] = { program, nullptr };
        std::unique_ptr<QRUVSplashScreen> splash(ruxeditor::showSplashScreen());
        QVERIFY(splash->isVisible());
        RuxEditorWindow window;
        ruxeditor::showEditorWindow(window, *splash, 1, argv);

        QWindow* handle = window.windowHandle();
        QVERIFY(handle);
        QVERIFY(window.isVisible());
        // Until the exposure comes in, the splash screen covers the wait.
        if (!handle->isExposed())
            QVERIFY(splash->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(!splash->isVisible());
        QVERIFY(window.isStartpageActive());
    }
};

VELMORA_JOURNEY_MAIN(JourneyStartup)
#include "tst_journey_startup.moc"
