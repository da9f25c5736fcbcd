// The legacy reader over any bytes: no crash, no sanitizer report.
#include <cstdint>

#include "ruxlegacyreader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QList<QString> errors;
    const auto transformers = ui::xform::def::readRUXTransformers(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), errors);
    (void)transformers;
    return 0;
}
