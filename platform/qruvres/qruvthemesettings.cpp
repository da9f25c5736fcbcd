/*
 * Answers theme values and pixmaps from the current theme's folder, then from "Default".
 * themeValue remembers what readThemeFile finds under theme and key, while loadPixmap remembers
 * pixmaps by name alone, so setThemeName has to empty only the pixmap cache. The constructor
 * registers a text converter, through which the typed themeValue can deliver a
 * ui::core::Colour<int> from a string in theme.ini. The zoom and truncation getters check the
 * stored value and replace an unusable one with a default.
 */
#include "qruvthemesettings.h"

#include "qruvresourcemanager.h"
#include "qruvresourceinit.h"
#include "qruvresdrawing.h"

#include "ruvcolour.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>

namespace {

const QString kDefaultTheme = QStringLiteral("Default");

QString themeFolder(const QString& theme)
{
    return QStringLiteral(":/themes/%1/").arg(theme);
}

// The value stored in one theme's settings file; invalid when it has none.
QVariant readThemeFile(const QString& theme, const QString& key)
{
    const QString path = themeFolder(theme) + QStringLiteral("theme.ini");
    if (!QFile::exists(path))
        return {};
    QSettings settings(path, QSettings::IniFormat);
    return settings.value(key);
}

// Theme colours are written "rgb(r, g, b[, a])", "hsv(h, s, v[, a])",
// "hsl(h, s, l[, a])", "cmyk(c, m, y, k[, a])" or "#rrggbb" / "#aarrggbb"
// (quoted in theme.ini, since a bare comma makes a list). Anything else reads as
// the invalid colour.
ui::core::Colour<int> colourFromThemeText(const QString& text)
{
    using Colour = ui::core::Colour<int>;
    const QString trimmed = text.trimmed();
    // In the eight-digit form alpha comes first: "#80ff0000" gives red 255 with alpha 128.
    if (trimmed.startsWith(QLatin1Char('#'))) {
        const QColor colour = QColor::fromString(trimmed);
        if (!colour.isValid())
            return {};
        return Colour(QColor::Rgb, colour.red(), colour.green(), colour.blue(), std::nullopt, colour.alpha());
    }
    // Three integers are required and two more are optional. For "rgb(10, 20, 30, 128)" capture 5
    // is "128" and capture 6 is empty.
    static const QRegularExpression pattern(
        QStringLiteral("^(rgb|hsv|hsl|cmyk)\\(\\s*(-?\\d+)\\s*,\\s*(-?\\d+)\\s*,\\s*(-?\\d+)"
                       "(?:\\s*,\\s*(-?\\d+))?(?:\\s*,\\s*(-?\\d+))?\\s*\\)$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(trimmed);
    if (!match.hasMatch())
        return {};
    const QString model = match.captured(1).toLower();
    const int first = match.captured(2).toInt();
    const int second = match.captured(3).toInt();
    const int third = match.captured(4).toInt();
    const QString fourth = match.captured(5);
    const QString fifth = match.captured(6);
    // Only cmyk has four components, so here the fourth number is required and the fifth is alpha,
    // 255 when left out.
    if (model == QLatin1String("cmyk")) {
        if (fourth.isEmpty())
            return {};
        return Colour(QColor::Cmyk, first, second, third, fourth.toInt(), fifth.isEmpty() ? 255 : fifth.toInt());
    }
    // The other models use the fourth number as alpha, so a fifth one makes the text invalid, as
    // in "rgb(1, 2, 3, 4, 5)".
    if (!fifth.isEmpty())
        return {};
    const QColor::Spec spec = model == QLatin1String("rgb")   ? QColor::Rgb
                              : model == QLatin1String("hsv") ? QColor::Hsv
                                                              : QColor::Hsl;
    return Colour(spec, first, second, third, std::nullopt, fourth.isEmpty() ? 255 : fourth.toInt());
}

} // namespace

QRUVThemeSettings* QRUVThemeSettings::instance()
{
    // Built on the first call, which also registers the resources and the colour converter before
    // a value can be read.
    static QRUVThemeSettings settings;
    return &settings;
}

QRUVThemeSettings::QRUVThemeSettings()
    : m_themeName(kDefaultTheme)
{
    qruvres::ensureResources();
    // Qt refuses a second converter for the same pair of types with a warning, so ask first.
    if (!QMetaType::hasRegisteredConverterFunction<QString, ui::core::Colour<int>>())
        QMetaType::registerConverter<QString, ui::core::Colour<int>>(colourFromThemeText);
}

QString QRUVThemeSettings::themeName() const
{
    return m_themeName;
}

void QRUVThemeSettings::setThemeName(const QString& name)
{
    const QString newName = name.isEmpty() ? kDefaultTheme : name;
    // Setting the same name again keeps the loaded pixmaps. An empty name counts as "Default" in
    // this comparison.
    if (newName == m_themeName)
        return;
    m_themeName = newName;
    m_pixmaps.clear();
}

QVariant QRUVThemeSettings::themeValue(const QString& key, const QVariant& defaultValue) const
{
    // With theme "Dark" and key "Theme/ZoomScale" the cache keys tried are "Dark|Theme/ZoomScale"
    // and then "Default|Theme/ZoomScale".
    for (const QString& theme : {m_themeName, kDefaultTheme}) {
        const QString cacheKey = theme + QLatin1Char('|') + key;
        auto it = m_values.constFind(cacheKey);
        // An invalid value is stored too and marks the key as absent, so the file is not opened
        // again for it. Values once read stay for the life of the object.
        if (it == m_values.constEnd())
            it = m_values.insert(cacheKey, readThemeFile(theme, key));
        if (it.value().isValid())
            return it.value();
        // When the current theme is "Default" itself, this skips a second, identical pass.
        if (theme == kDefaultTheme)
            break;
    }
    return defaultValue;
}

QPixmap QRUVThemeSettings::loadPixmap(const QString& name) const
{
    const auto cached = m_pixmaps.constFind(name);
    if (cached != m_pixmaps.constEnd())
        return cached.value();

    QPixmap pixmap;
    // A full resource path is tried as it stands before the theme folders are searched.
    if (name.startsWith(QLatin1String(":/")) && QFile::exists(name))
        pixmap.load(name);
    // The current theme wins over "Default", and within a folder ".png" wins over ".svg". A file
    // that fails to load leaves the pixmap null, so the next theme is tried.
    for (const QString& theme : {m_themeName, kDefaultTheme}) {
        if (!pixmap.isNull())
            break;
        const QString base = themeFolder(theme) + name;
        if (QFile::exists(base + QStringLiteral(".png")))
            pixmap.load(base + QStringLiteral(".png"));
        else if (QFile::exists(base + QStringLiteral(".svg")))
            pixmap = QRUVResourceManager::getPixmapFromSVG(base + QStringLiteral(".svg"), QSize(32, 32));
    }
    if (pixmap.isNull()) {
        qWarning("qruvres: theme \"%s\" has no pixmap \"%s\", using a placeholder", qPrintable(m_themeName),
                 qPrintable(name));
        pixmap = QPixmap::fromImage(qruvres::drawing::drawPlaceholder(32, 32));
    }
    // The placeholder is cached under the name too, so its warning comes once per name until the
    // theme changes.
    m_pixmaps.insert(name, pixmap);
    return pixmap;
}

double QRUVThemeSettings::defaultZoomScale() const
{
    bool ok = false;
    const double scale = themeValue(QStringLiteral("Theme/ZoomScale"), QVariant(1.0)).toDouble(&ok);
    // Text that is no number clears ok. A stored "1.5" gives 1.5, while "12" and "abc" both give
    // 1.0.
    return (ok && scale >= 0.25 && scale <= 8.0) ? scale : 1.0;
}

Qt::TextElideMode QRUVThemeSettings::getTextTruncationMethod() const
{
    // With no stored value this is empty text, which matches none of the names and ends at
    // ElideRight.
    const QString method = themeValue(QStringLiteral("Theme/TextTruncation")).toString().trimmed();
    if (method.compare(QLatin1String("ElideLeft"), Qt::CaseInsensitive) == 0)
        return Qt::ElideLeft;
    if (method.compare(QLatin1String("ElideMiddle"), Qt::CaseInsensitive) == 0)
        return Qt::ElideMiddle;
    if (method.compare(QLatin1String("ElideNone"), Qt::CaseInsensitive) == 0)
        return Qt::ElideNone;
    return Qt::ElideRight;
}
