// How the journey programs drive velmora: started by its own start-up code, on a shown and
// active window, and used only as a user uses it: menu entries chosen with the mouse, clicks and
// keys on the widgets, dialogs answered by the modal responder.
#pragma once

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QtTest>

#include <memory>
#include <optional>
#include <vector>

#include "qruvselectionframe.h"
#include "qruvsplashscreen.h"
#include "ruxeditorstartup.h"
#include "ruxeditorwindow.h"
#include "ruxportmgrwidget.h"
#include "transformer.h"
#include "xformdef.h"

namespace journey {

using ui::xform::def::Transformer;

// A port for a definition built in a test: a display name only where one is given, a
// description only where one is given (an empty one is a description too).
template <typename Port>
Port portOf(const QString& name, const QString& displayName = {},
    const std::optional<QString>& description = std::nullopt)
{
    Port port;
    port.name = name;
    if (!displayName.isEmpty())
        port.displayName = displayName;
    if (description)
        port.description = *description;
    return port;
}

// The definition as velmora writes it, so that what equality leaves out (the upgrade warning)
// is compared too.
inline QByteArray asWritten(const Transformer& transformer)
{
    return ui::xform::def::toJsonByteArray(transformer, QJsonDocument::Indented);
}

// One start of velmora: a splash screen, the window shown over it and the file of the
// command line opened, by the program's own start-up steps; then the window is made the
// active one, as the window manager does with a new window.
class Velmora
{
public:
    explicit Velmora(const QStringList& arguments)
    {
        m_arguments.append(QByteArrayLiteral("velmora"));
        for (const QString& argument : arguments)
            m_arguments.append(argument.toLocal8Bit());
        for (QByteArray& argument : m_arguments)
            m_argv.push_back(argument.data());
        m_argv.push_back(nullptr);

        m_splash.reset(ruxeditor::showSplashScreen());
        m_window = std::make_unique<RuxEditorWindow>();
        ruxeditor::showEditorWindow(*m_window, *m_splash, int(m_arguments.size()), m_argv.data());
    }

    ~Velmora()
    {
        m_window.reset();
        m_splash.reset();
    }

    RuxEditorWindow& window() const { return *m_window; }

    bool isActive() const
    {
        m_window->activateWindow();
        return QTest::qWaitForWindowExposed(m_window.get())
            && QTest::qWaitForWindowActive(m_window.get());
    }

private:
    QList<QByteArray> m_arguments;
    std::vector<char*> m_argv;
    std::unique_ptr<QRUVSplashScreen> m_splash;
    std::unique_ptr<RuxEditorWindow> m_window;
};

// The default value of the parameter of the newest version named `name`, in a group or not;
// "(none)" when it has none or there is no such parameter.
inline QString defaultOf(const std::vector<ui::param::def::Parameter>& parameters, const QString& name)
{
    for (const ui::param::def::Parameter& parameter : parameters) {
        if (parameter.name == name)
            return parameter.defaultValue.has_value() ? parameter.defaultValue->toString()
                                                      : QStringLiteral("(none)");
        if (const auto* group = std::get_if<ui::param::def::GroupSettings>(&parameter.settings)) {
            const QString found = defaultOf(group->children, name);
            if (!found.isEmpty())
                return found;
        }
    }
    return QString();
}

inline QString defaultOf(const Transformer& transformer, const QString& name)
{
    const QString found = defaultOf(transformer.versions.constFirst().form.parameters, name);
    return found.isEmpty() ? QStringLiteral("(none)") : found;
}

// ---- what a user touches ---------------------------------------------------------------------

inline QAction* entryOf(const QMenu& menu, const QString& objectName)
{
    for (QAction* action : menu.actions()) {
        if (action->objectName() == objectName)
            return action;
    }
    return nullptr;
}

// A window that is not the active one becomes it, as a click into it makes it with a window
// manager (offscreen has none).
inline void activate(QWidget* window)
{
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
}

// A click, and the events it posted delivered, as the event loop does before the next event
// of a user comes in.
inline void click(
    QWidget* widget, QPoint at = QPoint(), Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    activate(widget->window());
    QTest::mouseClick(
        widget, Qt::LeftButton, modifiers, at.isNull() ? widget->rect().center() : at);
    QCoreApplication::processEvents();
}

// A key pressed, and what it posted delivered.
inline void press(QWidget* widget, Qt::Key key)
{
    QTest::keyClick(widget, key);
    QCoreApplication::processEvents();
}

// Opens the menu by a click on its title in the menu bar and clicks the entry; false when the
// entry is missing, disabled, or the menu does not open or close.
inline bool choose(RuxEditorWindow& window, const QString& menuName, const QString& entryName)
{
    auto* menu = window.findChild<QMenu*>(menuName);
    QAction* entry = menu ? entryOf(*menu, entryName) : nullptr;
    if (!entry)
        return false;
    QMenuBar* bar = window.menuBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
        return false;
    if (!entry->isEnabled() || !entry->isVisible()) {
        QTest::keyClick(menu, Qt::Key_Escape);
        return false;
    }
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    if (!QTest::qWaitFor([menu] { return !menu->isVisible(); }))
        return false;
    // A closed menu hands the activation back to the window it belongs to; a platform without
    // a window manager (offscreen) reports the popup's activation changes late and leaves the
    // window inactive.
    QCoreApplication::processEvents();
    if (window.isVisible())
        activate(&window);
    return true;
}

// A shortcut typed where the keyboard is: into the focus widget of the active window.
inline void typeShortcut(QWidget& window, QKeySequence::StandardKey key)
{
    activate(&window);
    QWidget* focus = QApplication::focusWidget();
    QTest::keySequence(focus ? focus : &window, key);
    QCoreApplication::processEvents();
}

// Clicks the check box in the group's title.
inline void clickCheckBox(QGroupBox& group)
{
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.subControls = QStyle::SC_GroupBoxCheckBox | QStyle::SC_GroupBoxLabel;
    option.text = group.title();
    option.features = QStyleOptionFrame::None;
    const QRect box = group.style()->subControlRect(
        QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, &group);
    click(&group, box.center());
}

// Clicks into the field, selects what it holds and types `text` over it.
inline void typeOver(QWidget* field, const QString& text)
{
    click(field);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// Clicks into the text editor, goes to its end and types a new last line.
inline void appendLine(QPlainTextEdit* editor, const QString& line)
{
    click(editor->viewport());
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, line);
}

inline QStringList rowNames(const RuxPortMgrWidget& panel)
{
    QStringList names;
    for (int position = 0; QRUVSelectionFrame* frame = panel.frameAt(position); ++position)
        names.append(frame->portBanner() ? frame->portName() : QStringLiteral("header"));
    return names;
}

// The row of the port list at that position (0 the header), clicked on its left edge, where
// no banner field takes the click; with Ctrl held, it joins the selection.
inline void clickRow(
    RuxPortMgrWidget& panel, int position, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QRUVSelectionFrame* frame = panel.frameAt(position);
    QVERIFY(frame);
    click(frame, QPoint(4, frame->height() / 2), modifiers);
}

template <typename T> T* named(const QWidget& inside, const QString& objectName)
{
    return inside.findChild<T*>(objectName);
}

inline QDockWidget* dock(const RuxEditorWindow& window, const QString& name)
{
    return window.getDockWidget(name);
}

// The push button inside showing that text (its shortcut mark left out).
inline QPushButton* buttonWithText(const QWidget& inside, const QString& text)
{
    for (QPushButton* button : inside.findChildren<QPushButton*>()) {
        if (button->text().remove(QLatin1Char('&')) == text)
            return button;
    }
    return nullptr;
}

// The upgrade properties dock in front, Replaced By checked and a transformer named.
inline QDockWidget* replacedByTyped(RuxEditorWindow& window)
{
    if (!choose(window, "menuView", "menu_UpgradeProperties"))
        return nullptr;
    QDockWidget* upgrade = dock(window, "UpgradeProperties");
    auto* replacedBy = named<QGroupBox>(*upgrade, "ReplacedByGroupBox");
    if (!replacedBy || !QTest::qWaitFor([replacedBy] { return replacedBy->isVisible(); }))
        return nullptr;
    clickCheckBox(*replacedBy);
    typeOver(named<QLineEdit>(*upgrade, "ReplacedByTransformerName"), "velmora.samples.Welcomer");
    return upgrade;
}

// The text editor inside the group box of that title.
inline QPlainTextEdit* editorInGroup(const QWidget& inside, const QString& title)
{
    for (QGroupBox* group : inside.findChildren<QGroupBox*>()) {
        if (group->title() == title)
            return group->findChild<QPlainTextEdit*>();
    }
    return nullptr;
}

// The screenshots go to the folder VELMORA_JOURNEY_SHOTS names, when it is set.
inline void screenshot(QWidget& window, const QString& name)
{
    const QString folder = qEnvironmentVariable("VELMORA_JOURNEY_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    QCoreApplication::processEvents();
    QVERIFY(window.grab().save(QDir(folder).filePath(name)));
}

} // namespace journey
