/*
 * Adds an id, a target widget and a read-only flag to QAction, and routes triggered() to a virtual
 * handler of the subclass. The two abstract classes make that connection in their constructors, so
 * a subclass has only to implement the handler.
 */
#include "qruvaction.h"

#include <QSignalBlocker>
#include <QWidget>

QRUVAction::QRUVAction(const QString& id, QObject* parent)
    : QAction(parent)
    , m_id(id)
{
    setObjectName(id);
}

QRUVAction::QRUVAction(const QIcon& icon, const QString& text, const QString& id, QObject* parent)
    : QAction(icon, text, parent)
    , m_id(id)
{
    setObjectName(id);
}

QWidget* QRUVAction::parentWidget() const
{
    // The QPointer turns null when the widget is destroyed, so the parent object then takes over
    // again.
    if (m_parentWidget)
        return m_parentWidget;
    return qobject_cast<QWidget*>(parent());
}

void QRUVAction::setParentWidget(QWidget* widget)
{
    m_parentWidget = widget;
}

bool QRUVAction::updateEnabled(bool enabled)
{
    if (isEnabled() == enabled)
        return false;
    setEnabled(enabled);
    return true;
}

QString QRUVAction::toolbarText() const
{
    QString result = text();
    result.remove(QLatin1Char('&'));
    return result;
}

void QRUVAction::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    setVisible(!readOnly);
}

void QRUVAction::updateState()
{
}

QRUVAbstractTriggeredAction::QRUVAbstractTriggeredAction(const QString& id, QObject* parent)
    : QRUVAction(id, parent)
{
    // The connection names a virtual method, so it reaches the subclass's override although only
    // this base part exists while it is made.
    connect(this, &QAction::triggered, this, &QRUVAbstractTriggeredAction::onTriggered);
}

QRUVAbstractTriggeredAction::QRUVAbstractTriggeredAction(const QIcon& icon, const QString& text, const QString& id,
                                                         QObject* parent)
    : QRUVAction(icon, text, id, parent)
{
    connect(this, &QAction::triggered, this, &QRUVAbstractTriggeredAction::onTriggered);
}

QRUVAbstractToggledAction::QRUVAbstractToggledAction(const QString& id, QObject* parent)
    : QRUVAction(id, parent)
{
    // A checkable action updates its mark before triggered() goes out, so onToggled() gets the
    // state after the click.
    setCheckable(true);
    // triggered(bool) comes only from the user's activation (or trigger()),
    // never from setChecked(), which is what tells the two apart.
    connect(this, &QAction::triggered, this, &QRUVAbstractToggledAction::onToggled);
}

QRUVAbstractToggledAction::QRUVAbstractToggledAction(const QIcon& icon, const QString& text, const QString& id,
                                                     QObject* parent)
    : QRUVAction(icon, text, id, parent)
{
    setCheckable(true);
    connect(this, &QAction::triggered, this, &QRUVAbstractToggledAction::onToggled);
}

void QRUVAbstractToggledAction::setCheckedSilently(bool checked)
{
    // Lasts to the end of the function, then restores the previous blocking state.
    const QSignalBlocker blocker(this);
    setChecked(checked);
}
