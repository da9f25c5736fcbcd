// toTransformer over any text: no crash, no sanitizer report; a definition read without
// errors is written and read back to the same text.
#include <cstdint>
#include <cstdlib>

#include "transformerjson.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace ui::xform::def;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QList<QString> errors;
    const Transformer transformer = toTransformer(text, errors);
    if (!errors.isEmpty())
        return 0;
    const QByteArray written = toJsonByteArray(transformer, QJsonDocument::Compact);
    const Transformer back = toTransformer(QString::fromUtf8(written), errors);
    if (!errors.isEmpty() || toJsonByteArray(back, QJsonDocument::Compact) != written)
        std::abort();
    return 0;
}
