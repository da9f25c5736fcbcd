#pragma once

#include <QString>

namespace ui::core {

// Translates texts that reach the UI core library already composed (file filter
// descriptions and the like), in the translation context kContext.
class Localizer
{
public:
    static constexpr const char* kContext = "ui::core::Localizer";

    // The installed translation of `text`, or `text` itself when there is none.
    static QString localize(const QString& text);
};

}  // namespace ui::core
