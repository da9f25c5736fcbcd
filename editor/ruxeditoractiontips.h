// Texts the editor's actions share.
#pragma once

#include <QKeySequence>
#include <QRegularExpression>
#include <QString>

namespace ruxeditor {

// A tool tip `pattern` whose "%0" shows `shortcut` in portable text ("Save (%0)" gives
// "Save (Ctrl+S)"). Where the platform has no such key the brackets around "%0", and the
// blank before them, are left out ("Save As(%0)" gives "Save As").
inline QString toolTipWithShortcut(const QString& pattern, const QKeySequence& shortcut)
{
    const QString keys = shortcut.toString(QKeySequence::PortableText);
    if (!keys.isEmpty())
        return QString(pattern).replace(QStringLiteral("%0"), keys);
    static const QRegularExpression bracketedKeys(QStringLiteral("\\s*\\(%0\\)"));
    return QString(pattern).remove(bracketedKeys).remove(QStringLiteral("%0"));
}

} // namespace ruxeditor
