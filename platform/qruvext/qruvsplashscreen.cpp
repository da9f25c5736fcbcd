/*
 * Paints the start-up picture into a pixmap, hands it to QSplashScreen and then shows a first
 * status message. The picture is needed before the base class is constructed, so the drawing is a
 * free function that gets the names and the pixel ratio as arguments. Picture and message take the
 * product name from the same conversion of the application name.
 */
#include "qruvsplashscreen.h"

#include "qruvresourcemanager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {

QPixmap drawSplash(const QString& product, const QString& appName, qreal ratio)
{
    const QSize size(520, 300);
    // All positions below are logical units. At ratio 2 the pixmap holds 1040 x 600 device pixels
    // but is still painted as 520 x 300.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);

    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area(0, 0, size.width(), size.height());
    QLinearGradient background(area.topLeft(), area.bottomRight());
    background.setColorAt(0, QColor(0x26, 0x32, 0x38));
    background.setColorAt(1, QColor(0x45, 0x27, 0x6e));
    p.setPen(Qt::NoPen);
    p.setBrush(background);
    p.drawRect(area);
    // A band of light along the bottom, where the status messages go.
    p.setBrush(QColor(255, 255, 255, 28));
    p.drawRect(QRectF(0, size.height() - 44, size.width(), 44));

    QString iconPath = QStringLiteral(":/images/%1.png").arg(appName);
    if (!QFile::exists(iconPath))
        iconPath = QStringLiteral(":/images/ruv_application.png");
    const QPixmap icon = QRUVResourceManager::getResourceIcon(iconPath).pixmap(QSize(96, 96), ratio);
    // The source rectangle counts the icon's own pixels and the target counts logical units, so a
    // 192 pixel icon at ratio 2 fills the 96 unit square exactly.
    p.drawPixmap(QRectF(36, 70, 96, 96), icon, QRectF(QPointF(0, 0), icon.size()));

    QFont title = QGuiApplication::font();
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(156, 72, size.width() - 176, 56), Qt::AlignLeft | Qt::AlignVCenter, product);

    QFont subtitle = QGuiApplication::font();
    subtitle.setPixelSize(15);
    p.setFont(subtitle);
    p.setPen(QColor(0xcf, 0xd8, 0xdc));
    const QString version = QCoreApplication::applicationVersion();
    const QString line =
        version.isEmpty() ? QString() : QCoreApplication::translate("QRUVSplashScreen", "Version %1").arg(version);
    p.drawText(QRectF(158, 128, size.width() - 176, 30), Qt::AlignLeft | Qt::AlignVCenter, line);
    p.end();
    return pixmap;
}

} // namespace

QRUVSplashScreen::QRUVSplashScreen(const QString& appName, QScreen* screen)
    : QSplashScreen(screen,
                    drawSplash(productName(appName), appName,
                               screen ? screen->devicePixelRatio()
                                      : (qGuiApp ? qGuiApp->devicePixelRatio() : 1.0)))
{
    setObjectName(QStringLiteral("QRUVSplashScreen"));
    showMessage(tr("Starting %1...").arg(productName(appName)), Qt::AlignLeft | Qt::AlignBottom, Qt::white);
}

QString QRUVSplashScreen::productName(const QString& appName)
{
    QString rest = appName.trimmed();
    QString prefix;
    // The length test keeps a bare "ruv" from losing its whole name: it becomes "Ruv", while
    // "ruvx" becomes "RUV X".
    if (rest.size() > 3 && rest.startsWith(QLatin1String("ruv"), Qt::CaseInsensitive)) {
        prefix = QStringLiteral("RUV ");
        rest = rest.mid(3);
    }
    if (!rest.isEmpty())
        rest[0] = rest.at(0).toUpper();
    return prefix + rest;
}
