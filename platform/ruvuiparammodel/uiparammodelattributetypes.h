// The attribute types a data format offers for new attributes, as type texts: a type name,
// with its width in parentheses for the character types ("char(20)", "varchar(200)") and
// width and decimals for decimals ("decimal(10,2)"). Each text names a type with a width and
// decimals that the user changes in place.
#pragma once

#include <QList>
#include <QString>

namespace ui::param::model {

// The types offered for `format` (a format key such as "ZKW"). Every format offers the same
// general-purpose types here; an empty or unknown key gets them too.
QList<QString> attributeTypes(const QString& format);

} // namespace ui::param::model
