#pragma once

#include <QString>

// Lays out JSON text for reading: one member or element per line, indented by
// four blanks per level, "key": value with one blank after the colon, empty
// objects and arrays kept as {} and []. Only white space outside strings
// changes: member order, duplicate members, number spellings and string
// escapes stay exactly as written.
//
// Text that is not a JSON object or array (QJsonDocument decides) is answered
// unchanged.
QString ruvLayoutJson(const QString& text);
