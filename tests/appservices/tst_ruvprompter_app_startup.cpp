// Start-up services: the application object factory (Qt's options never reach
// the program's own arguments), localisation, the splash screen and the
// application icon. The program makes its own application object, so it has
// its own main().

#include "qruvapplication.h"
#include "qruvapplicationicon.h"
#include "qruvsplashscreen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMainWindow>
#include <QScreen>
#include <QTranslator>
#include <QtTest>

#include <cstring>
#include <vector>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void secondCreateAnswersTheExistingObject();
    void localisationWithoutTranslationsIsQuiet();
    void applicationTranslationIsInstalled();
    void productNames_data();
    void productNames();
    void splashScreenShowsAPicture();
    void applicationIcon();
};

void TestStartup::secondCreateAnswersTheExistingObject()
{
    int argc = 1;
    char name[] = "again";
    char* argv[] = {name, nullptr};
    QCOMPARE(createQApplication(&argc, argv, true), QCoreApplication::instance());
}

void TestStartup::localisationWithoutTranslationsIsQuiet()
{
    // No "no_such_app_*.qm" anywhere; Qt's own may or may not exist for the locale.
    const int installed = initializeAppSpecificLocalization(QStringLiteral("no_such_app"));
    QVERIFY(installed == 0 || installed == 1);
    QCOMPARE(QCoreApplication::translate("QRUVSplashScreen", "Starting %1..."), QStringLiteral("Starting %1..."));
}

void TestStartup::applicationTranslationIsInstalled()
{
#ifdef VELMORA_NO_LRELEASE
    QSKIP("Qt's lrelease is not installed, so the test translation was not built");
#endif
    // The build puts ruvapptest_de.qm into "translations" beside this program.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const int installed = initializeAppSpecificLocalization(QStringLiteral("ruvapptest"));
    QLocale::setDefault(QLocale::c());
    QVERIFY(installed >= 1);
    QCOMPARE(QCoreApplication::translate("RuvAppTest", "Open"), QStringLiteral("Öffnen"));
}

void TestStartup::productNames_data()
{
    QTest::addColumn<QString>("appName");
    QTest::addColumn<QString>("product");
    QTest::newRow("velmora") << "ruvvelmora" << "RUV Velmora";
    QTest::newRow("flowloom") << "ruvflowloom" << "RUV Flowloom";
    QTest::newRow("plain") << "editor" << "Editor";
    QTest::newRow("just ruv") << "ruv" << "Ruv";
    QTest::newRow("empty") << "" << "";
}

void TestStartup::productNames()
{
    QFETCH(QString, appName);
    QFETCH(QString, product);
    QCOMPARE(QRUVSplashScreen::productName(appName), product);
}

void TestStartup::splashScreenShowsAPicture()
{
    auto* splash = new QRUVSplashScreen(QStringLiteral("ruvvelmora"), QGuiApplication::primaryScreen());
    QVERIFY(!splash->pixmap().isNull());
    QVERIFY(splash->pixmap().deviceIndependentSize().width() >= 400);
    QCOMPARE(splash->message(), QStringLiteral("Starting RUV Velmora..."));
    splash->show();
    splash->raise();
    QCoreApplication::processEvents();
    QVERIFY(splash->isVisible());
    // Closes over the main window (shown first here, so finish() need not
    // wait for it to appear).
    QMainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    splash->finish(&window);
    QVERIFY(!splash->isVisible());
    delete splash;
}

void TestStartup::applicationIcon()
{
    QWidget window;
    initApplicationIcon(&window, QStringLiteral("ruvvelmora"));
    QVERIFY(!window.windowIcon().isNull());
    QCOMPARE(window.windowIcon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32),
             QIcon(QStringLiteral(":/images/ruvvelmora.png")).pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32));
    QVERIFY(!QApplication::windowIcon().isNull());
    QWidget other;
    initApplicationIcon(&other, QStringLiteral("no_such_app")); // the generic RUV icon
    QVERIFY(!other.windowIcon().isNull());
}

int main(int argc, char** argv)
{
    // What the program's main() does: Qt's options come out of the arguments
    // before the program looks for its file argument.
    std::vector<char*> args(argv, argv + argc);
    char platformOption[] = "-platform";
    char platformName[] = "offscreen";
    char fileArgument[] = "/data/some.ruxj";
    args.insert(args.begin() + 1, {platformOption, platformName, fileArgument});
    args.push_back(nullptr);
    int count = int(args.size()) - 1;
    const int before = count;
    QCoreApplication* app = createQApplication(&count, args.data(), true);
    if (!qobject_cast<QApplication*>(app) || QGuiApplication::platformName() != QLatin1String("offscreen")) {
        qCritical("createQApplication did not make an offscreen QApplication");
        return 1;
    }
    if (count != before - 2 || std::strcmp(args[1], fileArgument) != 0) {
        qCritical("Qt's options reached the program's arguments (argc %d, argv[1] %s)", count, args[1]);
        return 1;
    }
    TestStartup test;
    const int result = QTest::qExec(&test, QStringList{QString::fromLocal8Bit(argv[0])} +
                                               QCoreApplication::arguments().mid(2));
    destroyQApplication();
    if (QCoreApplication::instance()) {
        qCritical("destroyQApplication left the application object");
        return 1;
    }
    destroyQApplication(); // a second call does nothing
    return result;
}

#include "tst_ruvprompter_app_startup.moc"
