// Validation of UTF-8 text before it is read: the definition readers refuse text that is not
// UTF-8 instead of reading it with replacement characters, which a save would then keep.
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace ui::xform::def {

// The offset of the first byte that does not belong to a well-formed UTF-8 sequence (an
// overlong form, a surrogate, a code point above U+10FFFF, a stray or missing continuation
// byte), or -1 when the whole text is UTF-8.
qsizetype firstInvalidUtf8Byte(QByteArrayView text) noexcept;

// "line L, column C" of a byte offset in UTF-8 text; columns count characters.
QString lineAndColumn(QByteArrayView utf8, qsizetype offset);

} // namespace ui::xform::def
