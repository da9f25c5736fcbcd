// The JSON text of a parameter form definition, the form in which a .ruxj version holds it
// under "form" (docs/ruxj-format.md).
#pragma once

#include <QJsonDocument>
#include <QString>

#include "parameter.h"

namespace ui::param::def::json {

// The form as JSON text, compact or indented; the definition library's reader reads it back
// equal. Empty only when memory ran out.
QString toJsonString(const Form& form, QJsonDocument::JsonFormat format);

} // namespace ui::param::def::json
