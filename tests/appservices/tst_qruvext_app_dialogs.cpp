// The dialog base (modal run, settings hooks, sizes per context), the options
// dialog with its pages and the About box.

#include "qruvabout.h"
#include "qruvdialog.h"
#include "qruvmodalresponder.h"
#include "qruvoptionsdialog.h"
#include "qruvoptionspages.h"
#include "ruvsettingsmanager.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The caller owns the result. Destroying it writes pending changes, so a block around a writer
// makes the values available to whoever reads next.
std::unique_ptr<QSettings> settingsNamed(const QString& name)
{
    return std::unique_ptr<QSettings>(ui::core::SettingsManager::instance()->getApplicationSettings(name));
}

std::unique_ptr<QSettings> appSettings()
{
    return settingsNamed(QCoreApplication::applicationName());
}

// A dialog that keeps its size under a context, as the editor's dialogs do.
class SizedDialog : public QRUVDialog
{
public:
    SizedDialog(const QString& context, QSize defaultSize)
        : context(context)
    {
        // The default applies when the context has no stored size. The stored one is read later,
        // through loadSettings(), once the dialog is run.
        setDefaultSize(defaultSize);
    }
    void loadSettings() override
    {
        // Counting the calls lets a test check how often the base class runs each hook, apart from
        // the sizes they load and save.
        ++loads;
        loadSizeSettings(context);
    }
    void saveSettings() override
    {
        ++saves;
        saveSizeSettings(context);
    }
    QString context;
    int loads = 0;
    int saves = 0;
};

// Shows the dialog through the responder, resizes it as a user would and closes it.
QSize runAndResize(SizedDialog& dialog, const QSize& newSize, bool accept)
{
    // The answer must be set up before exec(), which returns only when the dialog is closed. The
    // lambda refers to local variables and parameters, which works because exec() ends before this
    // function does.
    ModalResponder responder;
    QSize shownWith;
    responder.runDialog([&](QDialog& shown) {
        // Taken before the resize, so the function returns the size the dialog opened with, not
        // the one it was closed with.
        shownWith = shown.size();
        shown.resize(newSize);
        if (accept)
            shown.accept();
        else
            shown.reject();
        return shown.result();
    });
    const int result = dialog.exec();
    if (result != (accept ? QDialog::Accepted : QDialog::Rejected))
        qWarning("unexpected dialog result %d", result);
    return shownWith;
}

} // namespace

// init() removes both settings files before each test, so no test sees sizes or connections stored
// by another. cleanup() undoes the one static setting the tests change.
class TestDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void execRunsThroughTheResponder();
    void sizesPersistPerContext();
    void storedSizeIsKeptOnScreen();
    void maximumSizeDefaultsToTheScreen();
    void optionsDialogPages();
    void namedConnectionsComeFromSettings();
    void aboutBox();
};

void TestDialogs::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("qruvext_app_dialogs"));
}

void TestDialogs::init()
{
    QFile::remove(ui::core::SettingsManager::instance()->applicationSettingsPath(QCoreApplication::applicationName()));
    QFile::remove(ui::core::SettingsManager::instance()->applicationSettingsPath(
        QString::fromLatin1(QRUVNamedConnectionPage::kSettingsName)));
}

void TestDialogs::cleanup()
{
    // The provider is static and would limit dialogs in later tests. An empty function brings back
    // the screen-based limits that maximumSizeDefaultsToTheScreen() checks.
    QRUVDialog::setMaximumRuvDialogSizeProvider({});
}

void TestDialogs::execRunsThroughTheResponder()
{
    SizedDialog dialog(QStringLiteral("Plain"), QSize(300, 200));
    dialog.setWindowTitle(QStringLiteral("New Version"));
    ModalResponder responder;
    // Queued before exec(), since nothing in the test can close the dialog once it is running.
    responder.acceptDialog();
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(responder.allAnswered());
    QCOMPARE(responder.calls().size(), 1);
    QCOMPARE(responder.calls().at(0).kind, ModalCall::Kind::Dialog);
    QCOMPARE(responder.calls().at(0).title, QStringLiteral("New Version"));
    QCOMPARE(dialog.loads, 1);
    QCOMPARE(dialog.saves, 1);
    // Settings are loaded once per dialog, saved on every close.
    responder.rejectDialog();
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(dialog.loads, 1);
    QCOMPARE(dialog.saves, 2);
}

void TestDialogs::sizesPersistPerContext()
{
    // A fixed limit larger than the sizes used here keeps the results independent of the screen
    // the test runs on.
    QRUVDialog::setMaximumRuvDialogSizeProvider([](const QPoint&, bool) { return QSize(1600, 1000); });
    {
        SizedDialog first(QStringLiteral("JSONConversionDialog"), QSize(500, 400));
        QCOMPARE(runAndResize(first, QSize(640, 480), true), QSize(500, 400)); // the default on first use
        SizedDialog second(QStringLiteral("OtherDialog"), QSize(500, 400));
        runAndResize(second, QSize(320, 260), false); // a rejected dialog keeps its size too
    }
    // The key is the context followed by "/Dialog Size", so each context has its own entry.
    QCOMPARE(appSettings()->value(QStringLiteral("JSONConversionDialog/Dialog Size")).toSize(), QSize(640, 480));
    SizedDialog again(QStringLiteral("JSONConversionDialog"), QSize(500, 400));
    // Opens with the stored 640 x 480, although its default is 500 x 400.
    QCOMPARE(runAndResize(again, QSize(640, 480), true), QSize(640, 480));
    SizedDialog other(QStringLiteral("OtherDialog"), QSize(500, 400));
    QCOMPARE(runAndResize(other, QSize(320, 260), true), QSize(320, 260));
    SizedDialog fresh(QStringLiteral("NeverShown"), QSize(450, 350));
    // No entry exists for this context, so the dialog opens with its own default of 450 x 350.
    QCOMPARE(runAndResize(fresh, QSize(450, 350), true), QSize(450, 350));
}

void TestDialogs::storedSizeIsKeptOnScreen()
{
    appSettings()->setValue(QRUVDialog::sizeSettingsKey(QStringLiteral("Huge")), QSize(5000, 4000));
    // Gives 800 x 600 for ordinary points, and an empty size when the whole screen is asked for or
    // the point lies far to the left.
    QRUVDialog::setMaximumRuvDialogSizeProvider([](const QPoint& at, bool whole) {
        return whole || at.x() < -10000 ? QSize() : QSize(800, 600);
    });
    QCOMPARE(QRUVDialog::maximumRuvDialogSize(QPoint(0, 0), false), QSize(800, 600));
    QRUVDialog dialog;
    dialog.loadSizeSettings(QStringLiteral("Huge"));
    // The stored 5000 x 4000 exceeds the limit in both directions and is cut to 800 x 600. The
    // dialog need not be shown for this: loadSizeSettings() resizes it directly.
    QCOMPARE(dialog.size(), QSize(800, 600));
    // Nothing stored: the size stays.
    dialog.resize(300, 200);
    dialog.loadSizeSettings(QStringLiteral("Unknown"));
    QCOMPARE(dialog.size(), QSize(300, 200));
}

void TestDialogs::maximumSizeDefaultsToTheScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    QVERIFY(screen);
    // With false the limit is the available area, which leaves out space such as a task bar, and
    // with true it is the full screen.
    QCOMPARE(QRUVDialog::maximumRuvDialogSize(QPoint(0, 0), false), screen->availableGeometry().size());
    QCOMPARE(QRUVDialog::maximumRuvDialogSize(QPoint(0, 0), true), screen->geometry().size());
    // A point on no screen uses the primary one.
    QCOMPARE(QRUVDialog::maximumRuvDialogSize(QPoint(-100000, -100000), false), screen->availableGeometry().size());
}

void TestDialogs::optionsDialogPages()
{
    // The installation folder shown is the one engine sessions use.
    QTemporaryDir installation;
    QVERIFY(installation.isValid());
    // Environment variables belong to the whole process, so the earlier value is kept and put back
    // below.
    const QByteArray installVariable = qgetenv("RUV_INSTALL_DIR");
    qputenv("RUV_INSTALL_DIR", QFile::encodeName(installation.path()));
    OptionsDialog dialog(nullptr);
    dialog.setWindowTitle(QStringLiteral("RUV Options"));
    // The variable holds the temporary folder only while this page is constructed, so the page has
    // to read it in its constructor and not when it is shown.
    auto* paths = new FWSettingsPaths(&dialog);
    // A null array means the variable was not set, so it is removed again instead of being left
    // behind as an empty one.
    if (installVariable.isNull())
        qunsetenv("RUV_INSTALL_DIR");
    else
        qputenv("RUV_INSTALL_DIR", installVariable);
    dialog.addPage(paths);
    dialog.addPage(new QRUVNamedConnectionPage(1, &dialog));
    dialog.addPage(new QRUVNamedConnectionPage(30, &dialog));
    QCOMPARE(dialog.pageCount(), 3);
    // The first page added becomes the current one, and adding more does not change that.
    QCOMPARE(dialog.currentPage(), paths);
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("optionsPageList"));
    QVERIFY(list);
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral("Paths"));
    dialog.setCurrentPage(2);
    // Index 2 is the third page, added with type 30. The static_cast checks nothing, so it depends
    // on the order of the addPage() calls above.
    QCOMPARE(static_cast<QRUVNamedConnectionPage*>(dialog.currentPage())->connectionType(), 30);

    // The paths page shows where the settings are and where RUV is installed.
    QStringList shown;
    for (QLineEdit* field : paths->findChildren<QLineEdit*>()) {
        QVERIFY(field->isReadOnly());
        // The fields may show native separators, so the text is brought to forward slashes, the
        // form Qt paths use, before it is compared.
        shown << QDir::fromNativeSeparators(field->text());
    }
    const QString settingsFile =
        ui::core::SettingsManager::instance()->applicationSettingsPath(QCoreApplication::applicationName());
    QVERIFY(shown.contains(QFileInfo(settingsFile).absolutePath()));
    QVERIFY(shown.contains(QDir::cleanPath(installation.path())));

    ModalResponder responder;
    responder.rejectDialog();
    dialog.exec();
    // Closing by reject stores the size too, under the context "OptionsDialog".
    QVERIFY(appSettings()->contains(QStringLiteral("OptionsDialog/Dialog Size")));
}

void TestDialogs::namedConnectionsComeFromSettings()
{
    {
        // The block ends before the pages are built, so the entries are written by the time their
        // constructors read them.
        auto settings = settingsNamed(QString::fromLatin1(QRUVNamedConnectionPage::kSettingsName));
        settings->setValue(QStringLiteral("Type 1/warehouse/Description"), QStringLiteral("Main database"));
        settings->setValue(QStringLiteral("Type 1/Archive/Host"), QStringLiteral("db2"));
        settings->setValue(QStringLiteral("Type 30/portal/Host"), QStringLiteral("web"));
    }
    QRUVNamedConnectionPage databases(1);
    // The connection name is the middle part of the key, and a single entry of either kind,
    // Description or Host, is enough to list it. Names come sorted, not in the order they were
    // stored.
    QCOMPARE(databases.connectionNames(), (QStringList{"Archive", "warehouse"}));
    QRUVNamedConnectionPage web(30);
    QCOMPARE(web.connectionNames(), QStringList{"portal"});
    // Nothing is stored for type 7, so the name list is empty although the list widget still has
    // one line.
    QRUVNamedConnectionPage none(7);
    QVERIFY(none.connectionNames().isEmpty());
    auto* list = none.findChild<QListWidget*>(QStringLiteral("connectionList"));
    QCOMPARE(list->count(), 1); // the "No named connections" line, not selectable
    QCOMPARE(list->item(0)->flags(), Qt::NoItemFlags);
}

void TestDialogs::aboutBox()
{
    // Set before the box is built, because the details text quotes the application version.
    QCoreApplication::setApplicationVersion(QStringLiteral("2024.1"));
    QRUVAbout about(QStringLiteral("RUV Velmora").toLatin1(), nullptr, true);
    QCOMPARE(about.windowTitle(), QStringLiteral("About RUV Velmora"));
    QVERIFY(about.detailsText().contains(QStringLiteral("Version 2024.1")));
    QVERIFY(about.detailsText().contains(QStringLiteral(QT_VERSION_STR)));
    // With false as the last argument the details leave out the Qt version, which the first box
    // shows.
    QRUVAbout brief("RUV Velmora", nullptr, false);
    QVERIFY(!brief.detailsText().contains(QStringLiteral("Qt ")));
    ModalResponder responder;
    responder.acceptDialog();
    QCOMPARE(about.exec(), int(QDialog::Accepted));
}

// The tests need a QApplication, which this macro creates before it runs them.
QTEST_MAIN(TestDialogs)
#include "tst_qruvext_app_dialogs.moc"
