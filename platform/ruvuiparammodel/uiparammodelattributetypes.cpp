#include "uiparammodelattributetypes.h"

namespace ui::param::model {

QList<QString> attributeTypes(const QString& format)
{
    (void)format;
    static const QList<QString> types{
        QStringLiteral("buffer"),      QStringLiteral("char(20)"),   QStringLiteral("varchar(200)"),
        QStringLiteral("decimal(10,2)"), QStringLiteral("boolean"),  QStringLiteral("int8"),
        QStringLiteral("int16"),       QStringLiteral("int32"),      QStringLiteral("int64"),
        QStringLiteral("uint8"),       QStringLiteral("uint16"),     QStringLiteral("uint32"),
        QStringLiteral("uint64"),      QStringLiteral("real32"),     QStringLiteral("real64"),
        QStringLiteral("date"),        QStringLiteral("time"),       QStringLiteral("datetime"),
    };
    return types;
}

} // namespace ui::param::model
