// The action bases, the ready-made actions, the tool bar and the small widget
// helpers of the Qt extension library.

#include "qruvaction.h"
#include "qruvcommonactions.h"
#include "qruvlabel.h"
#include "qruvtoolbar.h"
#include "qruvwidgetutil.h"
#include "ruvsettingsmanager.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// Counts runs and refreshes apart, so that a test can tell which of the two overrides a call
// reached.
class CountingTriggered : public QRUVAbstractTriggeredAction
{
public:
    using QRUVAbstractTriggeredAction::QRUVAbstractTriggeredAction;
    void onTriggered() override { ++runs; }
    void updateState() override { ++refreshes; }
    int runs = 0;
    int refreshes = 0;
};

// Keeps the values in call order, so that a test sees both how often onToggled() ran and with
// which state.
class RecordingToggled : public QRUVAbstractToggledAction
{
public:
    using QRUVAbstractToggledAction::QRUVAbstractToggledAction;
    void onToggled(bool checked) override { seen << checked; }
    QList<bool> seen;
};

// Notes the built-in-defaults switch at the moment resetWindowState() runs. Reading it after
// trigger() has returned would not show what it was during the reset.
class ResetAction : public QRUVResetWindowsAction
{
public:
    ResetAction(QMainWindow* window)
        : QRUVResetWindowsAction(window)
        , window(window)
    {
    }
    void resetWindowState() override { switchDuringReset << ui::core::SettingsManager::instance()->useBuiltInDefaults(); }
    QMainWindow* mainWindow() override { return window; }
    QMainWindow* window;
    QList<bool> switchDuringReset;
};

// Opens no browser: records the addresses QDesktopServices is asked to open.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // QDesktopServices finds this by its name given as a string, so it has to stay invokable under
    // that name with one QUrl argument.
    void open(const QUrl& url) { urls << url; }
};

// Opens the settings stored under the current application name, so initTestCase() has to set that
// name first. The caller owns the object, and QSettings writes pending changes out when it is
// destroyed.
std::unique_ptr<QSettings> appSettings()
{
    return std::unique_ptr<QSettings>(
        ui::core::SettingsManager::instance()->getApplicationSettings(QCoreApplication::applicationName()));
}

} // namespace

// QtTest runs the private slots in the order of their declaration, with initTestCase() once before
// them and cleanup() after each test. A slot whose name ends in _data fills the table for the test
// of the same name, which then runs once per row.
class TestQruvextActions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void metacastFindsUpdatableActions();
    void idBecomesObjectName();
    void toolbarText_data();
    void toolbarText();
    void readOnlyHidesAction();
    void updateEnabledChangesOnlyOnDifference();
    void triggeredRunsOnTriggeredWhenEnabled();
    void toggledRunsOnlyOnUserToggles();
    void parentWidgetPrefersHeldWidget();
    void helpActionsFollowTheirSettings();
    void resetActionUsesBuiltInDefaultsWhileResetting();
    void toolBarUsesThemeSize();
    void assignUniqueMnemonic_data();
    void assignUniqueMnemonic();
    void isChildWidget();
    void textWidth();
    void standardIconsAreShared();
    void setMimeDataHandsDataToClipboard();
    void labelAlignmentProperty();

private:
    // Shared by the tests: the handlers set in initTestCase() write to it, and cleanup() empties
    // it so that a test sees just the addresses it opened itself.
    UrlRecorder m_urls;
};

void TestQruvextActions::initTestCase()
{
    // Moves the standard locations away from the user's own files. It comes before the settings
    // path is asked for, because a path worked out earlier would not be affected.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setApplicationName(QStringLiteral("qruvext_app_actions"));
    // An earlier run that was aborted may have left settings behind, and the first test relies on
    // starting without them.
    QFile::remove(ui::core::SettingsManager::instance()->applicationSettingsPath(QCoreApplication::applicationName()));
    // Handlers go by scheme: https and mailto addresses reach the recorder, while an address of
    // another scheme would still go to the desktop.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_urls, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &m_urls, "open");
}

void TestQruvextActions::cleanup()
{
    appSettings()->clear();
    m_urls.urls.clear();
}

void TestQruvextActions::metacastFindsUpdatableActions()
{
    QMainWindow window;
    QList<QAction*> actions;
    // The plain QAction is the one entry without the interface, and the CountingTriggered at index
    // 2 is fetched by position further down, so a new entry belongs at the end.
    actions << new QAction(QStringLiteral("plain"), &window) << new QRUVAction(QStringLiteral("base"), &window)
            << new CountingTriggered(QStringLiteral("triggered"), &window)
            << new RecordingToggled(QStringLiteral("toggled"), &window) << new QRUVExitAction(&window)
            << new QRUVHelpAction(QRUVHelpAction::kApplicationHelp, &window)
            << new QRUVGoToKnowhallAction(&window) << new QRUVContactCorvidSupportAction(&window, "App")
            << new ResetAction(&window);
    int found = 0;
    for (QAction* action : std::as_const(actions)) {
        void* iface = action->qt_metacast("IRUVUpdatableAction");
        // Only the plain QAction is expected to have an empty object name, so the name serves as
        // the mark of who must answer. An updatable action without a name would fail here too.
        QCOMPARE(iface != nullptr, action->objectName().isEmpty() ? false : true);
        if (iface) {
            ++found;
            // qt_metacast() returns a void pointer, so it must already point at the interface part
            // of the object. The comparison with qobject_cast shows that it does.
            QCOMPARE(static_cast<IRUVUpdatableAction*>(iface), qobject_cast<IRUVUpdatableAction*>(action));
        }
    }
    // Nine actions less the plain one make eight.
    QCOMPARE(found, actions.size() - 1);
    // The call goes through the interface to the override.
    auto* triggered = static_cast<CountingTriggered*>(actions.at(2));
    static_cast<IRUVUpdatableAction*>(triggered->qt_metacast("IRUVUpdatableAction"))->updateState();
    QCOMPARE(triggered->refreshes, 1);
}

void TestQruvextActions::idBecomesObjectName()
{
    CountingTriggered withIcon(QIcon(), QStringLiteral("&Save"), QStringLiteral("FileSave"));
    QCOMPARE(withIcon.objectName(), QStringLiteral("FileSave"));
    QCOMPARE(withIcon.id(), QStringLiteral("FileSave"));
    QCOMPARE(withIcon.text(), QStringLiteral("&Save"));
    withIcon.setObjectName(QStringLiteral("other"));
    // The id is held apart from the object name: renaming the object leaves it as it was given.
    QCOMPARE(withIcon.id(), QStringLiteral("FileSave"));
}

void TestQruvextActions::toolbarText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("save as") << "&Save As" << "Save As";
    QTest::newRow("cut") << "Cu&t" << "Cut";
    QTest::newRow("none") << "Undo" << "Undo";
    // The marker goes wherever it stands, here behind a bracket, and the characters around it
    // stay.
    QTest::newRow("rejected") << "<&Rejected>" << "<Rejected>";
}

void TestQruvextActions::toolbarText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QRUVAction action(QIcon(), text, QStringLiteral("id"));
    QCOMPARE(action.toolbarText(), expected);
}

void TestQruvextActions::readOnlyHidesAction()
{
    QRUVAction action(QStringLiteral("id"));
    action.setReadOnly(true);
    QVERIFY(action.isReadOnly());
    QVERIFY(!action.isVisible());
    action.setReadOnly(false);
    QVERIFY(action.isVisible());
}

void TestQruvextActions::updateEnabledChangesOnlyOnDifference()
{
    QRUVAction action(QStringLiteral("id"));
    // QAction emits changed() when a property really changes, so the count shows whether a request
    // was passed on or dropped.
    QSignalSpy changed(&action, &QAction::changed);
    // The answer tells whether the state changed. A new action is enabled already, so asking for
    // true answers false and emits nothing.
    QVERIFY(!action.updateEnabled(true));
    QCOMPARE(changed.count(), 0);
    QVERIFY(action.updateEnabled(false));
    QVERIFY(!action.isEnabled());
    QCOMPARE(changed.count(), 1);
    QVERIFY(!action.updateEnabled(false));
    QCOMPARE(changed.count(), 1);
}

void TestQruvextActions::triggeredRunsOnTriggeredWhenEnabled()
{
    QWidget window;
    auto* action = new CountingTriggered(QStringLiteral("act"), &window);
    action->setShortcut(QKeySequence(QStringLiteral("Ctrl+J")));
    // A shortcut works only through a widget the action was added to; having the window as parent
    // is not enough.
    window.addAction(action);
    window.show();
    // Shortcuts reach only the active window (on a real display too).
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    action->trigger();
    QTest::keyClick(&window, Qt::Key_J, Qt::ControlModifier);
    // One run comes from trigger() and one from Ctrl+J.
    QCOMPARE(action->runs, 2);
    action->setEnabled(false);
    // QAction ignores trigger() while it is disabled, so the count stays at 2.
    action->trigger();
    QCOMPARE(action->runs, 2);
}

void TestQruvextActions::toggledRunsOnlyOnUserToggles()
{
    QToolButton button;
    auto* action = new RecordingToggled(QStringLiteral("dock"), &button);
    // As the default action it is activated by a click on the button, which is how the user's
    // toggle is played below.
    button.setDefaultAction(action);
    QSignalSpy toggled(action, &QAction::toggled);
    QVERIFY(action->isCheckable());

    action->setChecked(true); // program change: no onToggled
    action->setCheckedSilently(false);
    QCOMPARE(toggled.count(), 1); // only the plain setChecked told its listeners
    QVERIFY(!action->isChecked());
    QVERIFY(action->seen.isEmpty());

    QTest::mouseClick(&button, Qt::LeftButton); // the user
    action->trigger();                          // menu or shortcut
    // The action is unchecked before the click, so the click reports true and trigger() turns it
    // back and reports false.
    QCOMPARE(action->seen, (QList<bool>{true, false}));
}

void TestQruvextActions::parentWidgetPrefersHeldWidget()
{
    QWidget owner;
    QWidget other;
    QObject plainParent;
    // Declared after its parent, so it is destroyed first and leaves the parent's list of
    // children. In the other order the parent would delete an object on the stack.
    QRUVAction ownedByWidget(QStringLiteral("a"), &owner);
    // With no widget set, the answer is the QObject parent, provided that it is a widget.
    QCOMPARE(ownedByWidget.parentWidget(), &owner);
    ownedByWidget.setParentWidget(&other);
    QCOMPARE(ownedByWidget.parentWidget(), &other);
    QRUVAction ownedByObject(QStringLiteral("b"), &plainParent);
    QCOMPARE(ownedByObject.parentWidget(), nullptr);
}

void TestQruvextActions::helpActionsFollowTheirSettings()
{
    {
        // No addresses are stored yet, so the actions have nothing to open and start disabled.
        QRUVHelpAction help(QRUVHelpAction::kApplicationHelp, nullptr);
        QRUVGoToKnowhallAction knowhall(nullptr);
        QRUVContactCorvidSupportAction support(nullptr, QStringLiteral("RUV Velmora"));
        QVERIFY(!help.isEnabled());
        QVERIFY(!knowhall.isEnabled());
        QVERIFY(!support.isEnabled());
    }
    {
        auto settings = appSettings();
        settings->setValue(QStringLiteral("Help/Topic 6"), QStringLiteral("https://docs.example.org/velmora"));
        settings->setValue(QStringLiteral("Help/Knowhall"), QStringLiteral("https://knowhall.example.org/"));
        // The product name takes the place of %1 and is percent-encoded in the address: "RUV
        // Velmora" arrives as RUV%20Velmora.
        settings->setValue(QStringLiteral("Help/Support"), QStringLiteral("https://support.example.org/?product=%1"));
    }
    // These are made once the block above has closed its settings. Nothing calls updateState()
    // before the checks, so the enabled state must be right from construction.
    QRUVHelpAction help(QRUVHelpAction::kApplicationHelp, nullptr);
    QRUVHelpAction otherTopic(QRUVHelpAction::kWhatsNew, nullptr);
    QRUVGoToKnowhallAction knowhall(nullptr);
    QRUVContactCorvidSupportAction support(nullptr, QStringLiteral("RUV Velmora"));
    QVERIFY(help.isEnabled());
    // Each topic has a key of its own, and none was written for this one.
    QVERIFY(!otherTopic.isEnabled());
    help.trigger();
    knowhall.trigger();
    support.trigger();
    QCOMPARE(m_urls.urls,
             (QList<QUrl>{QUrl(QStringLiteral("https://docs.example.org/velmora")),
                          QUrl(QStringLiteral("https://knowhall.example.org/")),
                          QUrl(QStringLiteral("https://support.example.org/?product=RUV%20Velmora"))}));

    // The Help menu refreshes the action when it opens: a removed address disables it.
    appSettings()->remove(QStringLiteral("Help/Topic 6"));
    help.updateState();
    QVERIFY(!help.isEnabled());
}

void TestQruvextActions::resetActionUsesBuiltInDefaultsWhileResetting()
{
    QMainWindow window;
    auto* reset = new ResetAction(&window);
    // The settings manager is one shared instance, so the test sets the starting value itself.
    ui::core::SettingsManager::instance()->setUseBuiltInDefaults(false);
    reset->trigger();
    // One entry means one reset, and true means the switch was on during it although it was off
    // before trigger().
    QCOMPARE(reset->switchDuringReset, QList<bool>{true});
    QVERIFY(!ui::core::SettingsManager::instance()->useBuiltInDefaults());
    // A switch that was on stays on.
    ui::core::SettingsManager::instance()->setUseBuiltInDefaults(true);
    reset->trigger();
    QVERIFY(ui::core::SettingsManager::instance()->useBuiltInDefaults());
    // Puts the switch back for the tests that follow, as cleanup() makes no call that does so.
    ui::core::SettingsManager::instance()->setUseBuiltInDefaults(false);
}

void TestQruvextActions::toolBarUsesThemeSize()
{
    QMainWindow window;
    auto* toolbar = new QRUVToolBar(QStringLiteral("RUV Velmora Toolbar"), &window);
    QCOMPARE(toolbar->windowTitle(), QStringLiteral("RUV Velmora Toolbar"));
    QCOMPARE(toolbar->iconSize(), QSize(24, 24));
    QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    // Tool buttons drop the mnemonic from the text they show.
    auto* action = new CountingTriggered(QIcon(), QStringLiteral("&Save As"), QStringLiteral("FileSaveAs"), &window);
    toolbar->addAction(action);
    // The tool bar makes the button itself when the action is added; this finds it again.
    auto* button = qobject_cast<QToolButton*>(toolbar->widgetForAction(action));
    QVERIFY(button);
    QCOMPARE(button->text(), action->toolbarText());
}

void TestQruvextActions::assignUniqueMnemonic_data()
{
    // "others" holds the texts of the neighbouring actions, whose marked letters count as taken;
    // "expected" is the whole text afterwards.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("others");
    QTest::addColumn<QString>("expected");
    QTest::newRow("first letter free") << "Configuration" << QStringList{"&Home"} << "&Configuration";
    QTest::newRow("word start before inner letter")
        << "Version Information" << QStringList{"&Home", "&Configuration", "&Execution Instructions"}
        << "&Version Information";
    // U is taken by "&Upgrade", while "Some" has no marker and takes nothing. The next word start,
    // P, is free.
    QTest::newRow("second word start")
        << "Upgrade Properties" << QStringList{"&Upgrade", "Some"} << "Upgrade &Properties";
    // A marker inside a word takes its letter as well: "x&b" takes b, and "&a" takes the other
    // one.
    QTest::newRow("inner letter when words taken")
        << "Ab" << QStringList{"&a", "x&b"} << "Ab"; // nothing free: no mnemonic
    // The only word start, A, is taken, so the search goes on inside the word and stops at b.
    QTest::newRow("inner letter") << "Abc" << QStringList{"&a"} << "A&bc";
    // A mnemonic of its own that nobody else uses stays, even though it is not at the start of the
    // word.
    QTest::newRow("own free mnemonic kept") << "Ex&ecution" << QStringList{"&Home"} << "Ex&ecution";
    // H is taken by "&Help", so the old marker is removed and P, the next word start, gets it.
    QTest::newRow("own taken mnemonic moved") << "&Home Page" << QStringList{"&Help"} << "Home &Page";
    QTest::newRow("case-insensitive") << "help" << QStringList{"&Hide"} << "h&elp";
    // A double ampersand is a displayed character, not a marker. With a taken, the marker goes
    // before B, which makes three ampersands in a row.
    QTest::newRow("literal ampersand kept") << "A&&B" << QStringList{"&a"} << "A&&&B";
    QTest::newRow("separators and self ignored") << "Home" << QStringList{} << "&Home";
}

void TestQruvextActions::assignUniqueMnemonic()
{
    QFETCH(QString, text);
    QFETCH(QStringList, others);
    QFETCH(QString, expected);
    QObject owner;
    QList<QAction*> actions;
    for (const QString& other : others)
        actions << new QAction(other, &owner);
    // Has no text and stands in the list as it would in a real menu; it must not disturb the
    // search.
    auto* separator = new QAction(&owner);
    separator->setSeparator(true);
    actions << separator;
    QAction action(text);
    // The action is in its own list of neighbours. If its own letter counted as taken, the row
    // "Ex&ecution" could not keep its mnemonic.
    actions << &action;
    qruv::assignUniqueMnemonic(action, actions);
    QCOMPARE(action.text(), expected);
}

void TestQruvextActions::isChildWidget()
{
    QWidget window;
    auto* pane = new QWidget(&window);
    auto* field = new QLabel(pane);
    auto* sibling = new QWidget(&window);
    QWidget dialog(&window, Qt::Dialog); // a window of its own
    auto* inDialog = new QWidget(&dialog);
    // The leading :: is needed, because inside this class the plain name means the test slot. A
    // widget counts as its own child.
    QVERIFY(::isChildWidget(pane, pane));
    QVERIFY(::isChildWidget(pane, field));
    QVERIFY(::isChildWidget(&window, field));
    QVERIFY(!::isChildWidget(pane, sibling));
    QVERIFY(!::isChildWidget(field, pane));
    // inDialog descends from window through its parents, but the dialog between them is a window,
    // and the relation ends there.
    QVERIFY(!::isChildWidget(&window, inDialog));
    QVERIFY(!::isChildWidget(nullptr, field));
    QVERIFY(!::isChildWidget(pane, nullptr));
}

void TestQruvextActions::textWidth()
{
    QLabel label;
    QFont font = label.font();
    // Sizes in pixels do not depend on the resolution of the screen, unlike sizes in points.
    font.setPixelSize(20);
    label.setFont(font);
    const QString text = QStringLiteral("ReasonableSizedXFormername");
    QCOMPARE(getTextWidthForWidget(text, &label), QFontMetrics(font).horizontalAdvance(text));
    QVERIFY(getTextWidthForWidget(text, &label) > getTextWidthForWidget(QStringLiteral("R"), &label));
    // Without a widget the application's font is measured.
    QCOMPARE(getTextWidthForWidget(text, nullptr), QFontMetrics(QApplication::font()).horizontalAdvance(text));
    // The width kept for the last question is not the answer in another font.
    QCOMPARE(getTextWidthForWidget(text, &label), QFontMetrics(font).horizontalAdvance(text));
    font.setPixelSize(30);
    label.setFont(font);
    // Text and widget are the same as before and only the font has grown, so a width remembered
    // for those two alone would be wrong here.
    QCOMPARE(getTextWidthForWidget(text, &label), QFontMetrics(font).horizontalAdvance(text));
}

void TestQruvextActions::standardIconsAreShared()
{
    // The style goes after the widgets that use it.
    std::unique_ptr<QStyle> windows(QStyleFactory::create(QStringLiteral("Windows")));
    // QStyleFactory::create() returns null for a style it does not have.
    QVERIFY(windows);
    QLabel first;
    QLabel second;
    const QIcon up = sharedStandardIcon(QStyle::SP_ArrowUp, &first);
    QVERIFY(!up.isNull());
    // Copies of one icon have the same cacheKey(), so equal keys show that the icon is shared and
    // not merely drawn alike.
    QCOMPARE(sharedStandardIcon(QStyle::SP_ArrowUp, &second).cacheKey(), up.cacheKey());
    QVERIFY(sharedStandardIcon(QStyle::SP_ArrowDown, &first).cacheKey() != up.cacheKey());
    // The style is asked for a new icon here, whose key may differ, so the comparison is by
    // pixels.
    QCOMPARE(up.pixmap(16).toImage(),
        first.style()->standardIcon(QStyle::SP_ArrowUp, nullptr, &first).pixmap(16).toImage());

    // A widget of another style gets that style's icon.
    second.setStyle(windows.get());
    const QIcon windowsUp = sharedStandardIcon(QStyle::SP_ArrowUp, &second);
    QVERIFY(windowsUp.cacheKey() != up.cacheKey());
    QCOMPARE(windowsUp.pixmap(16).toImage(),
        windows->standardIcon(QStyle::SP_ArrowUp, nullptr, &second).pixmap(16).toImage());
}

void TestQruvextActions::setMimeDataHandsDataToClipboard()
{
    // A QPointer becomes null when its object is deleted, which lets the last check see the
    // deletion without touching freed memory.
    QPointer<QMimeData> first = new QMimeData;
    first->setData(QStringLiteral("application/x-ruv-ports"), "[]");
    qruv::setMimeData(first);
    // Compared by address: the clipboard holds the very object, not a copy. From here on the test
    // must not delete it.
    QCOMPARE(QGuiApplication::clipboard()->mimeData(), first.data());
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("application/x-ruv-ports")));
    qruv::setMimeData(nullptr); // nothing happens
    QCOMPARE(QGuiApplication::clipboard()->mimeData(), first.data());
    qruv::setMimeData(new QMimeData);
    QVERIFY(first.isNull()); // the clipboard owned and released it
}

void TestQruvextActions::labelAlignmentProperty()
{
    QWidget row;
    // A property that was never set reads as false.
    QVERIFY(!QRUVLabel::affectsAlignment(&row));
    // The mark is a dynamic property, so any widget can carry it; row is a plain QWidget and no
    // QRUVLabel.
    row.setProperty(QRUVLabel::kAffectsAlignmentPropName, true);
    QVERIFY(QRUVLabel::affectsAlignment(&row));
}

// Makes a main() with the QApplication that widgets need. The .moc include after it brings in the
// meta-object code of the Q_OBJECT classes, which is needed there because they are defined in a
// source file and not in a header.
QTEST_MAIN(TestQruvextActions)
#include "tst_qruvext_app_actions.moc"
