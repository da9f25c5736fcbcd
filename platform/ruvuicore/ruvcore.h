#pragma once

#include <QString>

namespace ui::core {

// Values the UI core library hands every form and editor alike.
class Core
{
public:
    // The type a new attribute gets unless the user picks another: a text of up to 200
    // characters, as the attribute types of the data formats write it.
    static inline const QString kDefaultAttributeType = QStringLiteral("varchar(200)");
};

}  // namespace ui::core
