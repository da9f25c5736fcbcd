/*
 * Gives dialogs a remembered size and load and save hooks tied to showing and closing. The first
 * show applies the default size and then loadSettings, so a stored size wins; done() saves before
 * the dialog closes. The size limit comes from a replaceable provider shared by all dialogs, or
 * else from the screen.
 */
#include "qruvdialog.h"

#include "qruvappsettings.h"
#include "qruvmodal.h"

#include <QGuiApplication>
#include <QScreen>
#include <QShowEvent>

namespace {

QRUVDialog::MaximumSizeProvider& sizeProvider()
{
    // Created on first use, so it does not depend on the initialization order of other static
    // objects.
    static QRUVDialog::MaximumSizeProvider provider;
    return provider;
}

} // namespace

QRUVDialog::QRUVDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

int QRUVDialog::exec()
{
    return QRUVExecModalDialog(*this);
}

QSize QRUVDialog::sizeHint() const
{
    if (m_defaultSize.isValid())
        return m_defaultSize;
    return QDialog::sizeHint();
}

QString QRUVDialog::sizeSettingsKey(const QString& context)
{
    return context + QStringLiteral("/Dialog Size");
}

void QRUVDialog::loadSizeSettings(const QString& context)
{
    if (context.isEmpty())
        return;
    // A missing entry converts to an invalid QSize, which the next check turns away.
    const QSize stored = qruvext::applicationSettings()->value(sizeSettingsKey(context)).toSize();
    if (!stored.isValid() || stored.isEmpty())
        return;
    const QSize limit = maximumRuvDialogSize(pos(), false);
    // Width and height are limited separately: 1600x900 within 1280x1000 becomes 1280x900. An
    // invalid limit, which a provider may return, means no limit.
    resize(limit.isValid() ? stored.boundedTo(limit) : stored);
}

void QRUVDialog::saveSizeSettings(const QString& context) const
{
    if (context.isEmpty())
        return;
    auto settings = qruvext::applicationSettings();
    settings->setValue(sizeSettingsKey(context), size());
    settings->sync();
}

QSize QRUVDialog::maximumRuvDialogSize(const QPoint& position, bool wholeScreen)
{
    if (sizeProvider())
        return sizeProvider()(position, wholeScreen);
    QScreen* screen = QGuiApplication::screenAt(position);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QSize(1024, 768);
    return wholeScreen ? screen->geometry().size() : screen->availableGeometry().size();
}

void QRUVDialog::setMaximumRuvDialogSizeProvider(MaximumSizeProvider provider)
{
    sizeProvider() = std::move(provider);
}

void QRUVDialog::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
}

void QRUVDialog::loadSettings()
{
}

void QRUVDialog::saveSettings()
{
}

void QRUVDialog::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, such as restoring a minimized window;
    // they must not undo the user's resizing.
    if (!m_settingsLoaded && !event->spontaneous()) {
        m_settingsLoaded = true;
        if (m_defaultSize.isValid())
            resize(m_defaultSize);
        loadSettings();
    }
    QDialog::showEvent(event);
}

void QRUVDialog::done(int result)
{
    // A dialog that was never shown has loaded nothing, so it must not overwrite the stored
    // settings.
    if (m_settingsLoaded)
        saveSettings();
    QDialog::done(result);
}
