#pragma once

#include "filefilter.h"  // ui::core::FileFilter: patterns, then description
#include "ruvlocalizer.h"

#include <QList>
#include <QRegularExpression>
#include <QString>

// File filters. A filter string alternates descriptions and pattern lists,
// separated by "|": "Json Files (*.json)|*.json|All Files (*)|*". A pattern
// list separates its patterns with ";". A description may write a blank as "_"
// and may carry a parenthesised summary of its patterns, which is dropped when
// the string is read; Qt's file dialogs get the patterns from the list instead.
namespace ui::core {

// Reads a filter string. Fewer than two parts give no filters; a last part
// without a partner is ignored.
inline QList<FileFilter> toFilterList(const QString& filter)
{
    static const QRegularExpression kFilterInDesc(QStringLiteral("\\s*\\([^)]*\\)"));

    QList<FileFilter> filters;
    const QList<QString> parts = filter.split(QLatin1Char('|'), Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (parts.size() < 2)
        return filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts.at(i);
        description.replace(QLatin1Char('_'), QLatin1Char(' '));
        description.remove(kFilterInDesc);
        QString patterns = parts.at(i + 1);
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        filters.append(FileFilter{patterns.split(QLatin1Char(';'), Qt::KeepEmptyParts, Qt::CaseSensitive),
                                  description});
    }
    return filters;
}

// The filter string of Qt's file dialogs: "Description (*.a *.b)" entries
// joined with ";;"; filters without patterns are left out.
inline QString toQtFileFilter(const QList<FileFilter>& filters)
{
    QList<QString> entries;
    for (const FileFilter& filter : filters) {
        if (filter.patterns.isEmpty())
            continue;
        entries.append(Localizer::localize(filter.description) + QStringLiteral(" (")
                       + filter.patterns.join(QLatin1Char(' ')).toLower() + QLatin1Char(')'));
    }
    return entries.join(QStringLiteral(";;"));
}

}  // namespace ui::core
