/*
 * Resolves the name to an image resource and loads it once for both uses; a null widget skips the
 * first, and the application's own icon is still filled in if unset.
 */
#include "qruvapplicationicon.h"

#include "qruvresourcemanager.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

void initApplicationIcon(QWidget* widget, const QString& appName)
{
    QString path = QStringLiteral(":/images/%1.png").arg(appName);
    if (appName.isEmpty() || !QFile::exists(path))
        path = QStringLiteral(":/images/ruv_application.png");
    const QIcon icon = QRUVResourceManager::getResourceIcon(path);
    if (widget)
        widget->setWindowIcon(icon);
    if (qApp && QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(icon);
}
