// The main of a journey program: the application made by velmora's own start-up steps, with
// the splash screen and the engine session, then the test object run.
#pragma once

#include <QString>
#include <QtTest>

#include <memory>

#include "editortestsupport.h"
#include "qruvapplication.h"
#include "qruvsplashscreen.h"
#include "ruvsession.h"
#include "ruxeditorstartup.h"

namespace journey {

// How a journey program treats the settings file. Either way nothing of the user's own
// settings is read or written: the program has a home folder of its own, in Qt's test mode.
enum class Settings {
    None, // velmora started with "--no-settings": it stores nothing
    Kept  // velmora keeps its settings in that folder between the starts of one program
};

template <typename Test> int runJourney(int argc, char** argv, Settings settings)
{
    editortest::useOwnSettingsFolder();

    static char program[] = "velmora";
    static char noSettings[] = "--no-settings";
    static char* applicationArgv[] = { program, noSettings, nullptr };
    static int applicationArgc = 2;
    if (settings == Settings::Kept)
        applicationArgc = 1;
    ruxeditor::createApplication(applicationArgc, applicationArgv);

    std::unique_ptr<QRUVSplashScreen> splash(ruxeditor::showSplashScreen());
    QString errorText;
    ruv::v1_1::ISession* session = ruxeditor::createSession(*splash, errorText);
    if (!session) {
        qCritical("No engine session: %s", qPrintable(errorText));
        return 1;
    }
    splash->close();

    int failed = 0;
    {
        Test test;
        failed = QTest::qExec(&test, argc, argv);
    }
    ui::core::destroyRUVSession(session);
    splash.reset();
    destroyQApplication();
    return failed;
}

} // namespace journey

// The program's main for the test class `Test`; with `journey::Settings::Kept` as a second
// argument velmora keeps its settings between starts.
#define VELMORA_JOURNEY_MAIN(Test, ...)                                                          \
    int main(int argc, char** argv)                                                              \
    {                                                                                            \
        return journey::runJourney<Test>(argc, argv, journey::Settings { __VA_ARGS__ });         \
    }
