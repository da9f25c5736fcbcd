/*
 * Finds where bytes stop being UTF-8 and turns a byte offset into a position a person can look up.
 * Both functions only read the view and count offsets from its start, so a result of the first
 * other than -1 can be passed straight to the second.
 */
#include "utf8check.h"

#include <algorithm>
#include <cstring>

namespace ui::xform::def {

qsizetype firstInvalidUtf8Byte(QByteArrayView text) noexcept
{
    const auto* const begin = reinterpret_cast<const unsigned char*>(text.data());
    const auto* const end = begin + text.size();
    const auto* p = begin;
    while (p < end) {
        // Runs of ASCII, eight bytes at a time.
        while (end - p >= 8) {
            quint64 word;
            // Copied rather than read through a cast pointer, because p need not be aligned for a
            // quint64. The mask tests the top bit of each byte, so byte order does not matter.
            std::memcpy(&word, p, sizeof word);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        // The length of the sequence and the range of its second byte (which rules out
        // overlong forms, surrogates and code points above U+10FFFF).
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return p - begin;
        }
        // Must come before p[1] is read. With E2 82 at the end of the text, length is 3 but two
        // bytes remain, so the offset of E2 is returned.
        if (end - p < length)
            return p - begin;
        if (p[1] < low || p[1] > high)
            return p - begin;
        for (int i = 2; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return p - begin;
        }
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
    for (qsizetype i = lineStart; i < offset; ++i) {
        if ((static_cast<unsigned char>(utf8.at(i)) & 0xC0) != 0x80)
            ++column;
    }
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

} // namespace ui::xform::def
