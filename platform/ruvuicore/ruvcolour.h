#pragma once

#include <QColor>
#include <QMetaType>

#include <optional>
#include <type_traits>

namespace ui::core {

// A colour as the theme settings store it: three components, a fourth one for
// CMYK, an alpha value and the colour model (QColor's spec) that gives the
// components their meaning. The default is the invalid colour (-1, -1, -1).
template <typename T>
struct Colour
{
    T c1 = T(-1);
    T c2 = T(-1);
    T c3 = T(-1);
    std::optional<T> c4;
    T alpha = T(255);
    QColor::Spec spec = QColor::Rgb;

    Colour() = default;
    Colour(QColor::Spec colourSpec, T first, T second, T third, std::optional<T> fourth = std::nullopt,
           T alphaValue = T(255))
        : c1(first), c2(second), c3(third), c4(fourth), alpha(alphaValue), spec(colourSpec)
    {
    }

    // Read as unsigned numbers: the first component is at most 359 for HSV and
    // HSL and at most 255 otherwise; the second, the third, the fourth (when
    // present and the colour model is CMYK) and alpha are at most 255.
    bool isValid() const
    {
        const bool hue = spec == QColor::Hsv || spec == QColor::Hsl;
        return asUnsigned(c1) <= (hue ? 359u : 255u) && asUnsigned(c2) <= 255u && asUnsigned(c3) <= 255u
               && (spec != QColor::Cmyk || !c4 || asUnsigned(*c4) <= 255u) && asUnsigned(alpha) <= 255u;
    }

    // The QColor of this colour by its spec (RGB, HSV, CMYK with the fourth
    // component, HSL, each with its alpha); any other spec, or components out
    // of range, give an invalid QColor.
    QColor toQColorI() const
    {
        static_assert(std::is_integral_v<T>, "toQColorI needs integer components");
        if (!isValid())
            return QColor();
        const int a = int(c1), b = int(c2), c = int(c3), al = int(alpha);
        switch (spec) {
        case QColor::Rgb:
            return QColor::fromRgb(a, b, c, al);
        case QColor::Hsv:
            return QColor::fromHsv(a, b, c, al);
        case QColor::Cmyk:
            return QColor::fromCmyk(a, b, c, c4 ? int(*c4) : 0, al);
        case QColor::Hsl:
            return QColor::fromHsl(a, b, c, al);
        default:
            return QColor();
        }
    }

    friend bool operator==(const Colour&, const Colour&) = default;

private:
    static unsigned long long asUnsigned(T value)
    {
        if constexpr (std::is_signed_v<T>)
            return static_cast<unsigned long long>(static_cast<std::make_unsigned_t<T>>(value));
        else
            return static_cast<unsigned long long>(value);
    }
};

}  // namespace ui::core

Q_DECLARE_METATYPE(ui::core::Colour<int>)
