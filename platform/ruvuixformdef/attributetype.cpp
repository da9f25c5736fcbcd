/*
 * Turns an output attribute's type, width and decimals into one text and parses such a text back,
 * both directions drawing on the same constant table. Writing looks the type up by number and
 * parsing by name; a number absent from the table uses the type<number> form both ways. Parsing
 * collects its results in locals and assigns the attribute only at the end, so a refused text
 * never leaves it half changed.
 */
#include "attributetype.h"

#include <limits>

namespace ui::xform::def {

namespace {

using Type = OutputPort::AttrType;

// Both lookups stop at the first match, so a number or a name may occur once only. The order here
// is also the order of the choices offered.
constexpr AttributeTypeName kNames[] = {
    {Type{0}, "buffer", false, false},
    {Type{1}, "int8", false, false},
    {Type{2}, "int16", false, false},
    {Type{3}, "char", true, false},
    {Type{4}, "varchar", true, false},
    {Type{5}, "number", true, true},
    {Type{6}, "decimal", true, true},
    {Type{7}, "int32", false, false},
    {Type{8}, "int64", false, false},
    {Type{9}, "uint8", false, false},
    {Type{10}, "uint16", false, false},
    {Type{11}, "uint32", false, false},
    {Type{12}, "uint64", false, false},
    {Type{13}, "real32", false, false},
    {Type{14}, "real64", false, false},
    {Type{15}, "boolean", false, false},
    {Type{16}, "date", false, false},
    {Type{17}, "time", false, false},
    {Type{18}, "datetime", false, false},
    {Type{19}, "binarybuffer", false, false},
    {Type{20}, "json", false, false},
    {Type{21}, "xml", false, false},
    {Type{22}, "nvarchar", true, false},
};

const QString kUnnamedPrefix = QStringLiteral("type");

const AttributeTypeName* byType(Type type)
{
    for (const AttributeTypeName& entry : kNames) {
        if (entry.type == type)
            return &entry;
    }
    return nullptr;
}

const AttributeTypeName* byName(QStringView name)
{
    for (const AttributeTypeName& entry : kNames) {
        if (name.compare(QLatin1StringView(entry.name), Qt::CaseInsensitive) == 0)
            return &entry;
    }
    return nullptr;
}

// A whole number in decimal digits, an optional "-" before them, within qint32.
bool parseWhole(QStringView digits, int& out)
{
    bool negative = false;
    if (digits.startsWith(QLatin1Char('-'))) {
        negative = true;
        digits = digits.mid(1);
    }
    // Ten digits are enough for 2147483647, and the limit keeps the sum below well inside qint64.
    // Leading zeros count towards it, so 00000000001 is refused, as are an empty text and a lone
    // minus.
    if (digits.isEmpty() || digits.size() > 10)
        return false;
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
    }
    if (negative)
        value = -value;
    // The sign is applied before this test because the range is lopsided: -2147483648 passes while
    // 2147483648 does not.
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}

// "type<number>" for a type without a name.
bool parseUnnamed(QStringView name, Type& type)
{
    if (!name.startsWith(kUnnamedPrefix, Qt::CaseInsensitive))
        return false;
    int number = 0;
    if (!parseWhole(name.mid(kUnnamedPrefix.size()), number))
        return false;
    // The type is written even when the answer is then false, as for type5, refused because 5 is
    // called number; the caller discards it in that case.
    type = Type{number};
    // A named type is always written by its name.
    return byType(type) == nullptr;
}

} // namespace

const QList<AttributeTypeName>& attributeTypeNames()
{
    static const QList<AttributeTypeName> names(std::begin(kNames), std::end(kNames));
    return names;
}

QList<QString> attributeTypeChoices()
{
    QList<QString> choices;
    for (const AttributeTypeName& entry : kNames)
        choices.append(QString::fromLatin1(entry.name));
    return choices;
}

QString outputPortAttributeTypeAsString(const OutputPort::Attribute& attribute)
{
    const AttributeTypeName* entry = byType(attribute.type);
    QString text = entry ? QString::fromLatin1(entry->name)
                         : kUnnamedPrefix + QString::number(static_cast<qint32>(attribute.type));
    if (attribute.width.has_value() || attribute.decimals.has_value()) {
        text += QLatin1Char('(');
        if (attribute.width.has_value())
            text += QString::number(*attribute.width);
        // The comma belongs to the decimals, so they stay recognisable without a width: decimals 2
        // alone on type 5 give number(,2), a width of 10 alone gives number(10).
        if (attribute.decimals.has_value())
            text += QLatin1Char(',') + QString::number(*attribute.decimals);
        text += QLatin1Char(')');
    }
    return text;
}

bool stringToOutputPortAttributeType(const QString& text, OutputPort::Attribute& attribute,
                                     OutputPort::Attribute fallback)
{
    const QStringView trimmed = QStringView(text).trimmed();
    QStringView name = trimmed;
    bexa::dll::optional<int> width;
    bexa::dll::optional<int> decimals;
    bool valid = true;

    const qsizetype open = trimmed.indexOf(QLatin1Char('('));
    if (open >= 0) {
        name = trimmed.left(open).trimmed();
        if (!trimmed.endsWith(QLatin1Char(')'))) {
            valid = false;
        } else {
            // For number(10,2) the size is 12 and the bracket is at 6, so four characters from
            // position 7 are taken: 10,2.
            const QStringView inside = trimmed.mid(open + 1, trimmed.size() - open - 2);
            const qsizetype comma = inside.indexOf(QLatin1Char(','));
            const QStringView widthText = (comma >= 0 ? inside.left(comma) : inside).trimmed();
            int number = 0;
            if (!widthText.isEmpty()) {
                valid = parseWhole(widthText, number);
                width = number;
            } else if (comma < 0) {
                valid = false; // "name()"
            }
            if (valid && comma >= 0) {
                // Everything after the first comma is read as one number, so (10,2,3) fails on its
                // second comma and (10,) on an empty text.
                valid = parseWhole(inside.mid(comma + 1).trimmed(), number);
                decimals = number;
            }
        }
    }

    Type type{0};
    if (valid) {
        if (const AttributeTypeName* entry = byName(name))
            type = entry->type;
        else
            valid = parseUnnamed(name, type);
    }

    // The local width may already hold a value here, such as the 10 of number(10,x), so all three
    // fields come from the fallback together.
    if (!valid) {
        attribute.type = fallback.type;
        attribute.width = fallback.width;
        attribute.decimals = fallback.decimals;
        return false;
    }
    attribute.type = type;
    attribute.width = width;
    attribute.decimals = decimals;
    return true;
}

} // namespace ui::xform::def
