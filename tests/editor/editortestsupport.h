// What the editor window's tests share: settings of their own, recording panes and actions
// to put into the window, and events sent the way Qt delivers them.
#pragma once

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include <functional>

#include "iruxoperationwidget.h"
#include "qruvaction.h"
#include "ruvsettingsmanager.h"
#include "ruxeditorwindow.h"

namespace editortest {

// The settings name the window keeps its state and recent files under.
inline const QString kSettingsName = QStringLiteral("RUV Velmora");

// Every test program gets a settings folder of its own (programs run in parallel and the
// window's settings name is fixed): a fresh home folder, in Qt's test mode.
inline void useOwnSettingsFolder()
{
    static QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    ui::core::SettingsManager::instance()->setUseBuiltInDefaults(false);
}

inline QString settingsPath()
{
    return ui::core::SettingsManager::instance()->applicationSettingsPath(kSettingsName);
}

inline void clearSettings()
{
    QFile::remove(settingsPath());
}

// Shows the window and its main page; false when the window never came on screen.
inline bool showOnMainPage(RuxEditorWindow& window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.showMainPage();
    return true;
}

// A dock pane that records its calls into a shared log, by its name. It holds a line edit, so
// events can go to a widget inside it.
class FakePane : public QWidget, public IRuxOperationWidget
{
public:
    FakePane(const QString& name, QStringList& log, QWidget* parent = nullptr)
        : QWidget(parent), m_name(name), m_log(log)
    {
        setObjectName(name);
        auto* layout = new QVBoxLayout(this);
        m_field = new QLineEdit(this);
        layout->addWidget(m_field);
    }

    QLineEdit* field() const { return m_field; }

    int endOperation(bool& interrupted) override
    {
        m_log.append(m_name);
        if (asksAboutInvalidInput)
            interrupted = true;
        return answer;
    }

    QString getWarningMessage() const override
    {
        if (whileAskedForWarning)
            whileAskedForWarning();
        return warning;
    }

    bool holdsPendingChange() const override { return answer == 0; }

    int answer = 1;
    bool asksAboutInvalidInput = false;
    QString warning;
    std::function<void()> whileAskedForWarning;

private:
    QString m_name;
    QStringList& m_log;
    QLineEdit* m_field = nullptr;
};

// An action that counts its state refreshes.
class RecordingAction : public QRUVAction
{
public:
    explicit RecordingAction(const QString& id, QObject* parent = nullptr) : QRUVAction(id, parent) {}
    void updateState() override { ++updates; }
    int updates = 0;
};

// Counts the events of one type that reach an object (after the application's filters).
class EventProbe : public QObject
{
public:
    EventProbe(QObject* watched, QEvent::Type type) : m_type(type) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == m_type)
            ++received;
        return false;
    }
    int received = 0;

private:
    QEvent::Type m_type;
};

inline void sendPress(QObject* target)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

inline void sendFocusIn(QObject* target)
{
    QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(target, &focusIn);
}

// The entries of a menu, tool bar or list: "|" for a separator, a sub-menu's object name, an
// action's object name.
inline QStringList entryNames(const QList<QAction*>& actions)
{
    QStringList names;
    for (const QAction* action : actions) {
        if (!action)
            names.append(QStringLiteral("(none)"));
        else if (action->isSeparator())
            names.append(QStringLiteral("|"));
        else if (action->menu())
            names.append(action->menu()->objectName());
        else
            names.append(action->objectName());
    }
    return names;
}

} // namespace editortest
