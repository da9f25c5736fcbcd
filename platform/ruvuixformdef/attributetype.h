// The text form of an output attribute's type, width and decimals, as the output port pane
// shows and edits it: "varchar(20)", "number(10,2)", "int32".
//
// The text is the type's name, then, when the attribute has a width or decimals, the width
// and the decimals in parentheses: "name(width)", "name(width,decimals)" or
// "name(,decimals)". Type numbers without a name are written "type<number>". The table of
// names is in docs/ruxj-format.md.
#pragma once

#include <QList>
#include <QString>

#include "ports.h"

namespace ui::xform::def {

struct AttributeTypeName
{
    OutputPort::AttrType type;
    const char* name;
    bool takesWidth;    // the pane offers a width (widthAttrSet)
    bool takesDecimals; // the pane offers decimals
};

// Every named type, by number.
const QList<AttributeTypeName>& attributeTypeNames();

// The texts the type choice offers: each named type, with "(width)" or "(width,decimals)"
// placeholders left out.
QList<QString> attributeTypeChoices();

// The text of the attribute's type, width and decimals.
QString outputPortAttributeTypeAsString(const OutputPort::Attribute& attribute);

// Sets the type, width and decimals of `attribute` from a type text and answers true. A text
// that names no type, or whose width or decimals are not whole numbers, sets them from
// `fallback` instead and answers false. Names are read without regard to case and to blanks
// around the text. The other fields of `attribute` are left as they are.
bool stringToOutputPortAttributeType(const QString& text, OutputPort::Attribute& attribute,
                                     OutputPort::Attribute fallback);

} // namespace ui::xform::def
