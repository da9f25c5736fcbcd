#pragma once

// Action bases of the RUV Qt extension library.
//
// Windows keep a list of actions and refresh them together: every action that
// answers the interface name "IRUVUpdatableAction" to qt_metacast (or
// qobject_cast<IRUVUpdatableAction*>) has its updateState() called.

#include <QAction>
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

class IRUVUpdatableAction
{
public:
    virtual ~IRUVUpdatableAction() = default;
    // Recomputes the action's state (typically its enabled state).
    virtual void updateState() = 0;
};

#define IRUVUpdatableAction_iid "IRUVUpdatableAction"
Q_DECLARE_INTERFACE(IRUVUpdatableAction, IRUVUpdatableAction_iid)

// A QAction with an id, a read-only mode and a state refresh. The id becomes the
// object name; a caller that needs another object name sets it afterwards.
class QRUVAction : public QAction, public IRUVUpdatableAction
{
    Q_OBJECT
    Q_INTERFACES(IRUVUpdatableAction)

public:
    QRUVAction(const QString& id, QObject* parent = nullptr);
    QRUVAction(const QIcon& icon, const QString& text, const QString& id, QObject* parent = nullptr);

    // The id given at construction (it does not follow later object names).
    QString id() const { return m_id; }
    bool isReadOnly() const { return m_readOnly; }

    // The widget the action works for: the one set with setParentWidget, else
    // the parent object when that is a widget, else none. Dialogs the action
    // opens use it as their parent.
    QWidget* parentWidget() const;
    void setParentWidget(QWidget* widget);

    // Sets the enabled state only when it differs, so an unchanged action
    // emits no change signal. Answers whether it changed.
    bool updateEnabled(bool enabled);

public slots:
    // The text with every "&" removed ("&Save As" gives "Save As").
    virtual QString toolbarText() const;
    // A read-only action is hidden; clearing the flag shows it again.
    virtual void setReadOnly(bool readOnly);
    // Does nothing; subclasses with a state rule override it.
    void updateState() override;

private:
    QString m_id;
    bool m_readOnly = false;
    QPointer<QWidget> m_parentWidget;
};

// An action that runs onTriggered() whenever it is triggered (menu, tool button,
// shortcut or trigger()).
class QRUVAbstractTriggeredAction : public QRUVAction
{
    Q_OBJECT

public:
    QRUVAbstractTriggeredAction(const QString& id, QObject* parent = nullptr);
    QRUVAbstractTriggeredAction(const QIcon& icon, const QString& text, const QString& id,
                                QObject* parent = nullptr);

public slots:
    virtual void onTriggered() = 0;
};

// A checkable action that runs onToggled(checked) when the user toggles it
// (menu, tool button, shortcut or trigger()); setChecked() and
// setCheckedSilently() change the check mark without running it.
class QRUVAbstractToggledAction : public QRUVAction
{
    Q_OBJECT

public:
    QRUVAbstractToggledAction(const QString& id, QObject* parent = nullptr);
    QRUVAbstractToggledAction(const QIcon& icon, const QString& text, const QString& id,
                              QObject* parent = nullptr);

    // Sets the check mark without emitting toggled() and without onToggled().
    void setCheckedSilently(bool checked);

public slots:
    virtual void onToggled(bool checked) = 0;
};
