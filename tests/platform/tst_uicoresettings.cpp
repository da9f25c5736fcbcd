/*
 * Checks where application settings are stored and how a session finds its installation folder.
 * The settings manager is one shared object that is set up from program arguments, so tests that
 * change it depend on cleanup() to set it back. Qt's test mode moves the configuration folder away
 * from the user's own. Session tests change an environment variable around their body, create a
 * session or read the reason for the failure, and destroy the session again.
 */
#include "ruvsession.h"
#include "ruvsettingsmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace ui::core;

class TestUiCoreSettings : public QObject
{
    Q_OBJECT

private:
    // Asked anew on each call, so the result follows the test mode that initTestCase() turns on.
    QString configFolder() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/RUV";
    }

    // Runs `body` with RUV_INSTALL_DIR set to `value` (unset when null).
    template <typename Body>
    void withInstallationFolder(const QString& value, Body body)
    {
        // qgetenv() gives an empty array both for an unset variable and for an empty one, so the
        // second flag is needed to restore the right state.
        const QByteArray saved = qgetenv(kInstallationFolderVariable);
        const bool wasSet = qEnvironmentVariableIsSet(kInstallationFolderVariable);
        if (value.isNull())
            qunsetenv(kInstallationFolderVariable);
        else
            qputenv(kInstallationFolderVariable, value.toUtf8());
        // A failed QVERIFY inside the body returns only from the lambda, so the restoring code
        // below still runs and later tests see the old value.
        body();
        if (wasSet)
            qputenv(kInstallationFolderVariable, saved);
        else
            qunsetenv(kInstallationFolderVariable);
    }

private slots:
    // Must run before the first path is asked for, or the tests would write to the real settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void cleanup()
    {
        const char* argv[] = {"velmora"};
        // Set up without the switch first: after a test with --no-settings the path would lead
        // elsewhere, and the wrong file would be removed.
        SettingsManager::initFromAppArguments(1, argv);
        QFile::remove(SettingsManager::instance()->applicationSettingsPath("RUV Velmora Test"));
    }

    void settingsAreStoredInTheUsersConfigurationFolder()
    {
        const char* argv[] = {"velmora", "file.ruxj"};
        SettingsManager::initFromAppArguments(2, argv);
        SettingsManager* manager = SettingsManager::instance();
        QCOMPARE(manager, SettingsManager::instance());
        QVERIFY(!manager->useBuiltInDefaults());

        const QString path = manager->applicationSettingsPath("RUV Velmora Test");
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(configFolder()).absoluteFilePath());
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("RUV Velmora Test.ini"));
        {
            // No parent is given, so the caller owns the object. Its destruction at the end of the
            // block writes the values out, which the file check below relies on.
            std::unique_ptr<QSettings> settings(manager->getApplicationSettings("RUV Velmora Test", nullptr));
            QCOMPARE(settings->format(), QSettings::IniFormat);
            settings->setValue("Window States/2017/Main Window Saved Build", 23636);
            settings->setValue("Settings/Max MRU", 8);
        }
        QVERIFY(QFileInfo::exists(path));
        QSettings reread(path, QSettings::IniFormat);
        QCOMPARE(reread.value("Window States/2017/Main Window Saved Build").toInt(), 23636);
        QCOMPARE(reread.value("Settings/Max MRU").toInt(), 8);
    }

    void settingsWithAParentBelongToIt()
    {
        QObject owner;
        QSettings* settings = SettingsManager::instance()->getApplicationSettings("RUV Velmora Test", &owner);
        QCOMPARE(settings->parent(), &owner);
    }

    // Used as it stands, this name would lead out of the folder through "..". Only the folder of
    // the result is checked, not what the separators are turned into.
    void pathSeparatorsStayInTheFolder()
    {
        const QString path = SettingsManager::instance()->applicationSettingsPath("../x/y\\z");
        QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(configFolder()).absoluteFilePath());
    }

    void noSettingsSwitchStoresNothingInTheUsersFolder()
    {
        const char* argv[] = {"velmora", "--no-settings", "file.ruxj"};
        SettingsManager::initFromAppArguments(3, argv);
        SettingsManager* manager = SettingsManager::instance();
        QVERIFY(manager->useBuiltInDefaults());

        const QString path = manager->applicationSettingsPath("RUV Velmora Test");
        QVERIFY(!path.startsWith(configFolder()));
        {
            std::unique_ptr<QSettings> settings(manager->getApplicationSettings("RUV Velmora Test"));
            settings->setValue("Settings/Max MRU", 3);
        }
        QVERIFY(!QFileInfo::exists(configFolder() + "/RUV Velmora Test.ini"));

        // The option is read again on every set-up.
        const char* plain[] = {"velmora"};
        SettingsManager::initFromAppArguments(1, plain);
        // The pointer taken before the new set-up shows the new state, so callers may keep it.
        // Set-up with zero arguments and a null array is accepted too and means no switch.
        QVERIFY(!manager->useBuiltInDefaults());
        SettingsManager::initFromAppArguments(0, nullptr);
        QVERIFY(!manager->useBuiltInDefaults());
    }

    void sessionOpensOnAnExistingInstallation()
    {
        QTemporaryDir installation;
        withInstallationFolder(installation.path(), [&] {
            // The marker text shows that a successful start does not write to the error string.
            QString error = "untouched";
            ruv::v1_1::ISession* session = createAndInitializeRUVSession("RUV_VELMORA", true, error);
            QVERIFY(session);
            QCOMPARE(error, QStringLiteral("untouched"));
            QCOMPARE(session->applicationName(), QStringLiteral("RUV_VELMORA"));
            QCOMPARE(session->installationFolder(), QDir::cleanPath(installation.path()));
            // The pointer is passed by reference and set to null, so it can't be used after the
            // session is gone.
            destroyRUVSession(session);
            QVERIFY(!session);
        });
    }

    void sessionFailsWithAReadableReason()
    {
        QTemporaryDir scratch;
        // The angle brackets show that the path is escaped for display as HTML: "<such>" must
        // appear as "&lt;such&gt;" in the message.
        const QString missing = scratch.path() + "/no <such> folder";
        withInstallationFolder(missing, [&] {
            QString error;
            ruv::v1_1::ISession* session = createAndInitializeRUVSession("RUV_VELMORA", true, error);
            QVERIFY(!session);
            QVERIFY(error.contains("does not exist"));
            QVERIFY(error.contains(QString(missing).toHtmlEscaped()));
            QVERIFY(error.contains(kInstallationFolderVariable));
            destroyRUVSession(session);  // null is fine
            QVERIFY(!session);

            // Without the check the folder is not looked at.
            session = createAndInitializeRUVSession("RUV_VELMORA", false, error);
            QVERIFY(session);
            destroyRUVSession(session);
        });

        // The path exists but is a plain file, so a check for existence alone would let it pass.
        QFile file(scratch.path() + "/plain-file");
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        withInstallationFolder(file.fileName(), [&] {
            QString error;
            QVERIFY(!createAndInitializeRUVSession("RUV_VELMORA", true, error));
            QVERIFY(error.contains("is not a folder"));
        });

        withInstallationFolder(QString(), [&] {
            QString error;
            // The empty application name causes this failure: with the variable unset, a session
            // with a name does open, as the next test shows.
            QVERIFY(!createAndInitializeRUVSession("", true, error));
            QVERIFY(!error.isEmpty());
        });
    }

    void sessionDefaultsToTheProgramsFolder()
    {
        withInstallationFolder(QString(), [&] {
            QString error;
            ruv::v1_1::ISession* session = createAndInitializeRUVSession("RUV_VELMORA", true, error);
            QVERIFY2(session, qPrintable(error));
            // applicationDirPath() needs an application object, which the main macro below
            // creates.
            QCOMPARE(session->installationFolder(), QCoreApplication::applicationDirPath());
            destroyRUVSession(session);
        });
    }
};

QTEST_GUILESS_MAIN(TestUiCoreSettings)
#include "tst_uicoresettings.moc"
