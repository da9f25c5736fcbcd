// Texts the editor's actions share.
#pragma once

#include <QKeySequence>
#include <QString>

namespace ruxeditor {

// A tool tip `pattern` whose "%0" shows `shortcut` in portable text ("Save (%0)" gives
// "Save (Ctrl+S)"); the shortcut part is empty where the platform has no such key.
inline QString toolTipWithShortcut(const QString& pattern, const QKeySequence& shortcut)
{
    return QString(pattern).replace(QStringLiteral("%0"), shortcut.toString(QKeySequence::PortableText));
}

} // namespace ruxeditor
