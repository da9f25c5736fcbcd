/*
 * Turns resource paths and theme names into icons and pixmaps; a path that names no picture gives
 * a placeholder and a single warning. For an ".svg" path the library's own vector shapes are tried
 * first, then Qt's image plugins, then the placeholder. Finished icons stay in a hash by path,
 * while single pixmaps go to QPixmapCache, which may drop them at any time, so a miss there just
 * means drawing again.
 */
#include "qruvresourcemanager.h"

#include "qruvresdrawing.h"
#include "qruvresourceinit.h"
#include "qruvthemesettings.h"

#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImageReader>
#include <QPainter>
#include <QPalette>
#include <QPixmapCache>
#include <QSet>

#include <initializer_list>

namespace {

// Without an application object there is no screen to ask, so pixels are taken one to one.
qreal pixelRatio()
{
    return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
}

// The same picture may be asked for again and again, so the paths already reported are remembered.
void warnMissingOnce(const QString& path)
{
    static QSet<QString> warned;
    if (!warned.contains(path)) {
        warned.insert(path);
        qWarning("qruvres: no image at %s, using a placeholder", qPrintable(path));
    }
}

QPixmap placeholderPixmap(const QSize& size)
{
    return QPixmap::fromImage(qruvres::drawing::drawPlaceholder(size.width(), size.height()));
}

// Draws one of our vector shapes; a null pixmap when the path names none.
QPixmap drawShape(const QString& path, const QSize& size, qreal ratio)
{
    // Drawn in device pixels for a sharp result: 16x16 at ratio 1.5 is a 24x24 image. The ratio
    // set on the pixmap below makes it take up 16x16 again in a layout.
    QImage image(QSize(qRound(size.width() * ratio), qRound(size.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, which would show wherever the shape does not paint.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const bool drawn = qruvres::drawing::drawVectorShape(path, painter, QRectF(QPointF(0, 0), image.size()));
    painter.end();
    if (!drawn)
        return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// The pixmap getPixmapFromSVG answers, drawn anew.
QPixmap drawPixmapFromSVG(const QString& path, const QSize& wanted, qreal ratio, QIcon::Mode mode,
                          QIcon::State state)
{
    QPixmap pixmap = drawShape(path, wanted, ratio);
    if (pixmap.isNull() && QFile::exists(path) && QImageReader(path).canRead()) {
        // An image format plugin can read it (an SVG plugin, or a raster file).
        pixmap = QIcon(path).pixmap(wanted, ratio, QIcon::Normal, state);
    }
    if (pixmap.isNull()) {
        warnMissingOnce(path);
        pixmap = placeholderPixmap(wanted * ratio);
        pixmap.setDevicePixelRatio(ratio);
    }
    if (mode == QIcon::Normal)
        return pixmap;
    // Let Qt derive the disabled, active or selected look from the plain image.
    return QIcon(pixmap).pixmap(wanted, ratio, mode, state);
}

// A key of Qt's pixmap cache: the kind of picture and what it is made from, joined by "|".
// Built by appending, not by QString::arg: every row of the port list asks several.
QString pixmapCacheKey(const char* kind, std::initializer_list<QString> parts)
{
    QString key = QLatin1String(kind);
    key.reserve(96);
    for (const QString& part : parts) {
        key += QLatin1Char('|');
        key += part;
    }
    return key;
}

QString sizeText(const QSize& size)
{
    return QString::number(size.width()) + QLatin1Char('x') + QString::number(size.height());
}

} // namespace

QIcon QRUVResourceManager::getResourceIcon(const QString& resourcePath)
{
    // Must come before the path is looked up, since QFile::exists cannot see resources that are
    // not registered.
    qruvres::ensureResources();
    static QHash<QString, QIcon> cache;
    const auto cached = cache.constFind(resourcePath);
    if (cached != cache.constEnd())
        return cached.value();

    QIcon icon;
    if (resourcePath.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        // Several sizes let QIcon choose a close match instead of scaling one picture for each
        // use.
        for (int edge : {16, 24, 32, 48}) {
            icon.addPixmap(getPixmapFromSVG(resourcePath, QSize(edge, edge)));
        }
    } else if (!resourcePath.isEmpty() && QFile::exists(resourcePath)) {
        icon = QIcon(resourcePath);
    } else {
        warnMissingOnce(resourcePath);
        icon.addPixmap(placeholderPixmap(QSize(32, 32)));
    }
    // Placeholders are kept too, so a picture that turns up at the path later is not noticed.
    cache.insert(resourcePath, icon);
    return icon;
}

QIcon QRUVResourceManager::getThemeIcon(const QString& themeName, const QString& fallbackResource)
{
    // Asked first because fromTheme gives an empty icon for a name the theme lacks, and the
    // fallback would then not be used.
    if (!themeName.isEmpty() && QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    return getResourceIcon(fallbackResource);
}

// A configured value wins, whether true or false. Otherwise the window colour decides on a scale
// of 0 to 255: black (0) is dark, white (255) is not, and exactly 128 counts as light.
bool QRUVResourceManager::darkMode()
{
    const QVariant configured = QRUVThemeSettings::instance()->themeValue(QStringLiteral("Theme/DarkMode"));
    if (configured.isValid())
        return configured.toBool();
    const QPalette palette = qGuiApp ? QGuiApplication::palette() : QPalette();
    return palette.color(QPalette::Window).lightness() < 128;
}

QPixmap QRUVResourceManager::getPixmapFromSVG(const QString& path, const QSize& size, QIcon::Mode mode,
                                              QIcon::State state)
{
    qruvres::ensureResources();
    // A missing, zero or negative size becomes 16x16, so the drawing code gets an area it can
    // paint on.
    const QSize wanted = size.isValid() && !size.isEmpty() ? size : QSize(16, 16);
    const qreal ratio = pixelRatio();

    // Whatever changes the picture has to be in the key, or one variant would be returned for
    // another. At 16x16, ratio 1, Normal and Off, the path is followed by "|16x16|1|0|1".
    const QString key = pixmapCacheKey("qruvres/svg",
        { path, sizeText(wanted), QString::number(ratio), QString::number(int(mode)),
            QString::number(int(state)) });
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    const QPixmap drawn = drawPixmapFromSVG(path, wanted, ratio, mode, state);
    QPixmapCache::insert(key, drawn);
    return drawn;
}

QPixmap QRUVResourceManager::getScaledPixmap(const QPixmap& pixmap, const QSize& size, qreal ratio)
{
    if (pixmap.isNull() || size.isEmpty())
        return QPixmap();
    // cacheKey() changes when a pixmap's contents do, so an altered pixmap does not get the old
    // scaled copy.
    const QString key = pixmapCacheKey("qruvres/scaled",
        { QString::number(pixmap.cacheKey()), sizeText(size), QString::number(ratio) });
    QPixmap scaled;
    if (QPixmapCache::find(key, &scaled))
        return scaled;
    // `size` is in layout units: 20x20 at ratio 2 is scaled to 40x40 pixels and still takes up
    // 20x20. The result fills the size exactly, so a picture of other proportions is stretched.
    scaled = pixmap.scaled(size * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    QPixmapCache::insert(key, scaled);
    return scaled;
}
