// Writing a whole file at once.
#pragma once

#include <QByteArray>
#include <QString>

namespace ui::core {

// Replaces the content of the file at `path` by `data`, all or nothing: the old file stays as
// it was unless every byte of the new content was written. False when the file could not be
// written.
bool saveWholeFile(const QString& path, const QByteArray& data);

} // namespace ui::core
