#pragma once

// Icons and pixmaps of the RUV resource library. Resource paths such as
// ":/images/new.png" or ":/themes/Default/port_input.svg" name images that this
// library carries; a path it does not carry gives a visible placeholder (and a
// warning), never an empty icon.

#include <QIcon>
#include <QPixmap>
#include <QSize>
#include <QString>

class QRUVResourceManager
{
public:
    QRUVResourceManager() = delete;

    // The icon of a resource image (cached).
    static QIcon getResourceIcon(const QString& resourcePath);

    // The desktop theme's icon named `themeName` when the desktop has one,
    // otherwise getResourceIcon(fallbackResource).
    static QIcon getThemeIcon(const QString& themeName, const QString& fallbackResource);

    // True when the user interface is dark: the theme's "Theme/DarkMode"
    // when it sets one, else whether the application palette's window colour
    // is dark.
    static bool darkMode();

    // A pixmap of `size` (device-independent pixels, drawn for the screen's
    // pixel ratio) of the vector image at `path`, in the given icon mode and
    // state. The library draws its own ".svg" shapes, so no SVG module is needed.
    // Equal requests share one drawn pixmap while Qt's pixmap cache keeps it.
    static QPixmap getPixmapFromSVG(const QString& path, const QSize& size, QIcon::Mode mode = QIcon::Normal,
                                    QIcon::State state = QIcon::Off);

    // `pixmap` scaled smoothly to fill `size` (device-independent pixels), drawn for the pixel
    // ratio `ratio`; null for a null pixmap or an empty size. Equal requests share one scaled
    // copy while Qt's pixmap cache keeps it, so that many widgets showing the same picture at
    // the same size hold it once.
    static QPixmap getScaledPixmap(const QPixmap& pixmap, const QSize& size, qreal ratio);
};
