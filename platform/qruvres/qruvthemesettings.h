#pragma once

// Values and pixmaps of the current RUV theme. A theme is a folder
// ":/themes/<name>/" holding "theme.ini" and its pixmaps; a value or pixmap that
// the current theme lacks is taken from the "Default" theme.

#include <QHash>
#include <QPixmap>
#include <QString>
#include <QVariant>

#include <type_traits>

class QRUVThemeSettings
{
public:
    static QRUVThemeSettings* instance();

    QString themeName() const;
    // Switches to another theme folder; an unknown name keeps the "Default" look.
    void setThemeName(const QString& name);

    // The theme's value at "<group>/<key>", or `defaultValue` when no theme has it.
    QVariant themeValue(const QString& key, const QVariant& defaultValue = QVariant()) const;

    // The same, converted to the type of `defaultValue`; `defaultValue` also when
    // the stored value does not convert.
    template <typename T>
        requires(!std::is_same_v<T, QVariant> && !std::is_array_v<T>)
    T themeValue(const QString& key, const T& defaultValue) const
    {
        const QVariant value = themeValue(key, QVariant());
        if (!value.isValid() || !value.canConvert<T>())
            return defaultValue;
        return value.value<T>();
    }

    // The theme's pixmap `name` (for example "banner_xformer_t"): a ".png" or
    // ".svg" of that name in the theme folder, or a resource path. Never null:
    // a name no theme carries gives a placeholder.
    QPixmap loadPixmap(const QString& name) const;

    // Scale applied to themed pixmaps ("Theme/ZoomScale", 1.0 by default;
    // values outside 0.25 to 8 count as 1.0).
    double defaultZoomScale() const;

    // How texts are shortened ("Theme/TextTruncation": ElideLeft, ElideMiddle,
    // ElideRight or ElideNone; ElideRight by default).
    Qt::TextElideMode getTextTruncationMethod() const;

private:
    QRUVThemeSettings();

    QString m_themeName;
    mutable QHash<QString, QVariant> m_values; // "<theme>|<key>" -> value (invalid: absent)
    mutable QHash<QString, QPixmap> m_pixmaps;
};
