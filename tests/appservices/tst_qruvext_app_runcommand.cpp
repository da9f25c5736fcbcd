// RunRUVCommand starts the companion program with its arguments unchanged and
// reports a program it cannot start.

#include "qruvmodalresponder.h"
#include "qruvruncommand.h"
#include "ruvsettingsmanager.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Points RunRUVCommand() at a program through the settings, then checks which arguments arrive or
// which error is shown. The settings are found by application name, so initTestCase() has to set
// that name before setProgram() is called. A null path removes the key, which leaves the search to
// PATH; either way the change is written out when the QSettings object is destroyed, before the
// command runs. The good case starts a recorder that writes its arguments as a JSON array, and the
// failing ones line up an answer for the error dialog beforehand.
void setProgram(const QString& path)
{
    std::unique_ptr<QSettings> settings(
        ui::core::SettingsManager::instance()->getApplicationSettings(QCoreApplication::applicationName()));
    if (path.isNull())
        settings->remove(QStringLiteral("RUV Commands/Flowloom"));
    else
        settings->setValue(QStringLiteral("RUV Commands/Flowloom"), path);
}

} // namespace

class TestRunCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void argumentsArriveUnchanged_data();
    void argumentsArriveUnchanged();
    void missingProgramIsReported();
    void unknownSelectorIsReported();
    void noProgramAnywhereIsReported();

private:
    QTemporaryDir m_dir;
};

void TestRunCommand::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("qruvext_app_runcommand"));
    QVERIFY(m_dir.isValid());
}

void TestRunCommand::argumentsArriveUnchanged_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("open file") << QStringList{"/data/My Workflows/a b.fmw", "--FORCE_OPEN"};
    // A shell would split, expand or run these, so they arrive intact only if the program is
    // started directly with an argument list.
    QTest::newRow("shell characters") << QStringList{"x; rm -rf /tmp/nothing", "$(id)", "`id`", "a|b", "\"q\" 'r'"};
    QTest::newRow("empty and non-ASCII") << QStringList{"", "Grüße", "*"};
}

void TestRunCommand::argumentsArriveUnchanged()
{
    QFETCH(QStringList, arguments);
    // One output file per data row, such as open_file.json, so a row cannot mistake an earlier
    // row's result for its own.
    const QString out = m_dir.filePath(QStringLiteral("%1.json").arg(QTest::currentDataTag()).replace(' ', '_'));
    // Set before the start, because the child process inherits the environment as it is at that
    // moment.
    qputenv("VELMORA_ARGRECORDER_OUT", out.toLocal8Bit());
    setProgram(QStringLiteral(ARGRECORDER_PATH));
    QCOMPARE(ruvCommandProgram(kRUVFlowloomCommand), QStringLiteral(ARGRECORDER_PATH));

    QVERIFY(RunRUVCommand(0, arguments));
    // A true result only says that the program started, so the test polls up to ten seconds for
    // its file.
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(out), 10000);
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QStringList received;
    for (const QJsonValue& value : QJsonDocument::fromJson(file.readAll()).array())
        received << value.toString();
    QCOMPARE(received, arguments);
}

void TestRunCommand::missingProgramIsReported()
{
    setProgram(m_dir.filePath(QStringLiteral("no-such-flowloom")));
    ModalResponder responder;
    // Queued before the call: the dialog is modal and would otherwise wait for a user.
    responder.closeError();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("RunRUVCommand: RUV Flowloom could not be found"));
    QVERIFY(!RunRUVCommand(0, {QStringLiteral("/tmp/x.fmw"), QStringLiteral("--FORCE_OPEN")}));
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().at(0).kind, ModalCall::Kind::Error);
    QVERIFY(responder.calls().at(0).informativeText.contains(QStringLiteral("no-such-flowloom")));
}

void TestRunCommand::unknownSelectorIsReported()
{
    ModalResponder responder;
    responder.closeError();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Unknown RUV application"));
    QVERIFY(!RunRUVCommand(7, {}));
    QVERIFY(responder.allAnswered());
}

void TestRunCommand::noProgramAnywhereIsReported()
{
    setProgram(QString());
    const QByteArray path = qgetenv("PATH");
    // The only folder searched is now the test's own, so a copy installed on the machine cannot be
    // found.
    qputenv("PATH", m_dir.path().toLocal8Bit());
    ModalResponder responder;
    responder.closeError();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be found"));
    const bool started = RunRUVCommand(0, {});
    // Restored before the checks, since a failing QVERIFY returns at once and would leave the
    // changed PATH to later code.
    qputenv("PATH", path);
    QVERIFY(!started);
    // The message must name the settings key, so the user learns where to set the program.
    QVERIFY(responder.calls().at(0).informativeText.contains(QStringLiteral("RUV Commands/Flowloom")));
}

QTEST_MAIN(TestRunCommand)
#include "tst_qruvext_app_runcommand.moc"
