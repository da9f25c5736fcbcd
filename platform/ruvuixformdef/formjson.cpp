/*
 * Writes a form as UTF-8 JSON in one pass through JsonTextWriter and turns a standard exception
 * thrown on the way into a null string.
 */
#include "formjson.h"

#include <exception>

#include "jsontextwriter.h"

namespace ui::param::def::json {

QString toJsonString(const Form& form, QJsonDocument::JsonFormat format)
{
    try {
        ui::xform::def::json::JsonTextWriter writer(format == QJsonDocument::Indented);
        writer.value(form);
        return QString::fromUtf8(writer.take());
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace ui::param::def::json
