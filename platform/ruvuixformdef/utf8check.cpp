#include "utf8check.h"

#include <bexa/ex/utf8.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace ui::xform::def {

qsizetype firstInvalidUtf8Byte(QByteArrayView text) noexcept
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    const auto* p = begin;
    while (p < end) {
        // Runs of ASCII, eight bytes at a time.
        while (end - p >= 8) {
            // Copied rather than read through a cast pointer, because p may stand at any
            // alignment. The mask tests the top bit of all eight bytes, so byte order does not
            // matter.
            quint64 word;
            std::memcpy(&word, p, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const std::size_t length = bexa::ex::utf8SequenceLength(
            std::string_view(reinterpret_cast<const char*>(p), static_cast<std::size_t>(end - p)));
        if (length == 0)
            return p - begin;
        p += length;
    }
    return -1;
}

QString lineAndColumn(QByteArrayView utf8, qsizetype offset)
{
    offset = std::clamp<qsizetype>(offset, 0, utf8.size());
    qsizetype line = 1;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        if (utf8.at(i) == '\n') {
            ++line;
            lineStart = i + 1;
        }
    }
    // Columns count characters, not bytes: UTF-8 continuation bytes are skipped.
    qsizetype column = 1;
    // In "aéb" offset 3 is the b: a and é count once each, giving column 3.
    for (qsizetype i = lineStart; i < offset; ++i) {
        if ((static_cast<unsigned char>(utf8.at(i)) & 0xC0) != 0x80)
            ++column;
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

} // namespace ui::xform::def
