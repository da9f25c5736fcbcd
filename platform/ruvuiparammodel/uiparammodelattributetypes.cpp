/*
 * Answers with one fixed list of type texts whatever format key is passed, built on the first call
 * and reused afterwards.
 */
#include "uiparammodelattributetypes.h"

namespace ui::param::model {

// Positions in the list carry meaning: "int32", for example, sits at index 7, and an entry
// inserted before it would shift it and all that follow.
QList<QString> attributeTypes(const QString& format)
{
    (void)format;
    // In type-number order; the types that take a width (and decimals) come with a usual one.
    static const QList<QString> types{
        QStringLiteral("buffer"),       QStringLiteral("int8"),          QStringLiteral("int16"),
        QStringLiteral("char(20)"),     QStringLiteral("varchar(200)"),  QStringLiteral("number(10,2)"),
        QStringLiteral("decimal(10,2)"), QStringLiteral("int32"),        QStringLiteral("int64"),
        QStringLiteral("uint8"),        QStringLiteral("uint16"),        QStringLiteral("uint32"),
        QStringLiteral("uint64"),       QStringLiteral("real32"),        QStringLiteral("real64"),
        QStringLiteral("boolean"),      QStringLiteral("date"),          QStringLiteral("time"),
        QStringLiteral("datetime"),     QStringLiteral("binarybuffer"),  QStringLiteral("json"),
        QStringLiteral("xml"),          QStringLiteral("nvarchar(200)"),
    };
    // The copy shares its data with the static list until a caller changes it, and such a change
    // leaves the static list alone.
    return types;
}

} // namespace ui::param::model
