// The window's state kept between starts of velmora, each test with a settings file of its
// own: what a close stores, and what a start does with a stored state it cannot use.

#include <QDataStream>
#include <QDockWidget>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QtTest>

#include "documenttestsupport.h"
#include "editorconstants.h"
#include "editortestsupport.h"
#include "journeymain.h"
#include "qruvmodalresponder.h"
#include "ruxeditorwindow.h"
#include "windowdriver.h"

using documenttest::copyOfExample;

using namespace journey;

namespace {

const QString kWindowStates = QStringLiteral("Window States/2017/");

QSplitter* splitterOf(const RuxEditorWindow& window)
{
    return window.findChild<QSplitter*>(QStringLiteral("mainSplitter"));
}

QVariant stored(const QString& key)
{
    QSettings settings(editortest::settingsPath(), QSettings::IniFormat);
    return settings.value(kWindowStates + key);
}

void store(const QString& key, const QVariant& value)
{
    QSettings settings(editortest::settingsPath(), QSettings::IniFormat);
    settings.setValue(kWindowStates + key, value);
}

// The sizes a stored splitter state holds, in the splitter's own format.
QList<int> storedSizes(const QByteArray& state)
{
    QDataStream stream(state);
    qint32 marker = 0;
    qint32 version = 0;
    QList<int> sizes;
    stream >> marker >> version >> sizes;
    return stream.status() == QDataStream::Ok ? sizes : QList<int>();
}

// The state of a splitter of two panes that was never laid out.
QByteArray neverLaidOutSplit()
{
    QSplitter splitter;
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    return splitter.saveState();
}

void exit(RuxEditorWindow& window)
{
    QVERIFY(choose(window, "menuFile", "FileExit"));
    QTRY_VERIFY(!window.isVisible());
}

// What a start shows of its layout.
struct Shown
{
    QSize size;
    QList<int> split;
    bool previewScrollsSideways = false;
    QStringList docks;
};

Shown shownBy(const RuxEditorWindow& window)
{
    Shown shown;
    shown.size = window.size();
    shown.split = splitterOf(window)->sizes();
    QWidget* preview = splitterOf(window)->widget(1);
    for (const QScrollBar* bar : preview->findChildren<QScrollBar*>()) {
        if (bar->orientation() == Qt::Horizontal && bar->isVisible())
            shown.previewScrollsSideways = true;
    }
    for (const char* name :
        { "Configuration", "VersionInfo", "UpgradeProperties", "ExecutionParameters" }) {
        if (!window.getDockWidget(QLatin1String(name))->isHidden())
            shown.docks.append(QLatin1String(name));
    }
    return shown;
}

} // namespace

class ShellStoredState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { editortest::clearSettings(); }

    void closingOnTheStartPageKeepsTheSplit();
    void unusableStoredStateFallsBack_data();
    void unusableStoredStateFallsBack();

private:
    // What velmora shows on the sample with nothing stored, then closes.
    Shown firstStartOnTheSample();

    QTemporaryDir m_dir;
    QString m_sample;
};

void ShellStoredState::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_sample = copyOfExample(QStringLiteral("sample.ruxj"), m_dir.path());
    QVERIFY(!m_sample.isEmpty());
}

Shown ShellStoredState::firstStartOnTheSample()
{
    editortest::clearSettings();
    Velmora velmora({ m_sample });
    RuxEditorWindow& window = velmora.window();
    [&] { QVERIFY(velmora.isActive()); }();
    QCoreApplication::processEvents();
    const Shown shown = shownBy(window);
    exit(window);
    editortest::clearSettings();
    return shown;
}

void ShellStoredState::closingOnTheStartPageKeepsTheSplit()
{
    const Shown builtIn = firstStartOnTheSample();
    QCOMPARE(builtIn.split.size(), 2);

    // Started without a file and closed on the start page: the split was never laid out.
    {
        Velmora velmora({});
        QVERIFY(velmora.isActive());
        QVERIFY(velmora.window().isStartpageActive());
        exit(velmora.window());
    }
    for (const int size : storedSizes(stored(kSplitterLocationKey).toByteArray()))
        QVERIFY2(size > 0, qPrintable(QString::number(size)));

    // The next start on the sample, and the one after it, show the split as it was.
    for (int start = 0; start < 2; ++start) {
        Velmora velmora({ m_sample });
        RuxEditorWindow& window = velmora.window();
        QVERIFY(velmora.isActive());
        QCoreApplication::processEvents();
        const Shown shown = shownBy(window);
        screenshot(window, QStringLiteral("after-a-close-on-the-start-page-%1.png").arg(start));
        QCOMPARE(shown.split, builtIn.split);
        QCOMPARE(shown.previewScrollsSideways, builtIn.previewScrollsSideways);
        exit(window);
    }
}

void ShellStoredState::unusableStoredStateFallsBack_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("a split never laid out") << kSplitterLocationKey << neverLaidOutSplit();
    QTest::newRow("a split that is no split") << kSplitterLocationKey << QByteArray("no split");
    QTest::newRow("a geometry that is no geometry")
        << "Main Window Position" << QByteArray("no geometry");
    QTest::newRow("a layout that is no layout") << "Main Window Layout" << QByteArray("no layout");
}

void ShellStoredState::unusableStoredStateFallsBack()
{
    QFETCH(QString, key);
    QFETCH(QByteArray, value);
    const Shown builtIn = firstStartOnTheSample();

    // A close stores every key; then the one of this row is spoilt.
    {
        Velmora velmora({ m_sample });
        QVERIFY(velmora.isActive());
        exit(velmora.window());
    }
    store(key, value);

    Velmora velmora({ m_sample });
    RuxEditorWindow& window = velmora.window();
    QVERIFY(velmora.isActive());
    QCoreApplication::processEvents();
    const Shown shown = shownBy(window);
    QCOMPARE(shown.size, builtIn.size);
    QCOMPARE(shown.split, builtIn.split);
    QCOMPARE(shown.docks, builtIn.docks);
    exit(window);
}

VELMORA_JOURNEY_MAIN(ShellStoredState, journey::Settings::Kept)

#include "tst_shell_storedstate.moc"
