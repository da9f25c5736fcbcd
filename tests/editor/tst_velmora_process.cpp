// The velmora program as a process: start-up without an engine session.

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include "ruvsession.h"

class TestVelmoraProcess : public QObject
{
    Q_OBJECT

private slots:
    void withoutAnInstallationItExitsWithTheSessionsText();
};

void TestVelmoraProcess::withoutAnInstallationItExitsWithTheSessionsText()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString nowhere = scratch.filePath(QStringLiteral("no <such> installation"));

    // The text the session factory gives for that folder.
    QString expected;
    qputenv(ui::core::kInstallationFolderVariable, nowhere.toLocal8Bit());
    ruv::v1_1::ISession* session = ui::core::createAndInitializeRUVSession(QStringLiteral("RUV_VELMORA"), true, expected);
    qunsetenv(ui::core::kInstallationFolderVariable);
    QCOMPARE(session, nullptr);
    QVERIFY(!expected.isEmpty());

    QProcess velmora;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ui::core::kInstallationFolderVariable), nowhere);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), scratch.path());
    velmora.setProcessEnvironment(environment);
    velmora.start(QStringLiteral(VELMORA_PROGRAM), {QStringLiteral("--no-settings")});
    QVERIFY(velmora.waitForFinished(60000));
    QCOMPARE(velmora.exitStatus(), QProcess::NormalExit);
    QCOMPARE(velmora.exitCode(), 1);

    // Offscreen, the error box is logged instead of shown; it is the only dialog, titled
    // "RUV Velmora", with the session's text.
    const QString log = QString::fromLocal8Bit(velmora.readAllStandardError());
    QCOMPARE(log.count(QStringLiteral("No user to answer")), 1);
    QVERIFY2(log.contains(QStringLiteral("\"RUV Velmora\"; text: ") + expected), qPrintable(log));
}

QTEST_GUILESS_MAIN(TestVelmoraProcess)
#include "tst_velmora_process.moc"
