// toTransformer over any bytes: no crash, no sanitizer report. A definition read without
// errors was valid JSON to QJsonDocument too (the reader takes no more than it does) and is
// written and read back to the same text; a definition that cannot be written is refused
// with a message, never written.
#include <cstdint>
#include <cstdlib>

#include <QJsonDocument>
#include <QJsonParseError>

#include "transformerjson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace ui::xform::def;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<QString> errors;
    const Transformer transformer = toTransformer(bytes, errors);
    if (!errors.isEmpty())
        return 0;
    QJsonParseError parseError;
    if (!QJsonDocument::fromJson(bytes, &parseError).isObject())
        std::abort();
    const QByteArray written = toJsonByteArray(transformer, errors, QJsonDocument::Compact);
    if (written.isEmpty()) {
        if (errors.isEmpty())
            std::abort();
        return 0;
    }
    const Transformer back = toTransformer(written, errors);
    if (!errors.isEmpty() || toJsonByteArray(back, QJsonDocument::Compact) != written)
        std::abort();
    return 0;
}
