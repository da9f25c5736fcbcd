/*
 * Converts doubles and variants to their JSON forms and decides whether a variant would survive
 * the trip. Writing recurses: writeVariant wraps a payload under its type key, and payloadOf calls
 * back into writeVariant for the elements of variant lists, maps and hashes. Reading serialises
 * the value and leaves the parsing to the text reader. variantWritable walks the same nesting as
 * the writer, so a change to how a type is written has to be matched there.
 */
#include "jsoncodec.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QStringList>
#include <QTime>

namespace ui::xform::def::json {

// ---- numbers ----------------------------------------------------------------------------

namespace {
const QString kNaNText = QStringLiteral("NaN");
const QString kInfinityText = QStringLiteral("Infinity");
const QString kMinusInfinityText = QStringLiteral("-Infinity");
const QString kMinusZeroText = QStringLiteral("-0");
} // namespace

// JSON numbers have no notation for NaN or the infinities, so these leave as strings. Negative
// zero equals 0 in a comparison and is told apart only by its sign bit.
QJsonValue writeDouble(double value)
{
    if (std::isnan(value))
        return kNaNText;
    if (std::isinf(value))
        return value > 0 ? kInfinityText : kMinusInfinityText;
    if (value == 0 && std::signbit(value))
        return kMinusZeroText;
    return QJsonValue(value);
}

// ---- QVariant ---------------------------------------------------------------------------
// One key naming the type, the value beside it. The key is the type's Qt name.

namespace {

namespace key {
const QString null = QStringLiteral("null");
const QString boolean = QStringLiteral("bool");
const QString integer = QStringLiteral("int");
const QString unsignedInteger = QStringLiteral("uint");
const QString longLong = QStringLiteral("qlonglong");
const QString unsignedLongLong = QStringLiteral("qulonglong");
const QString real = QStringLiteral("double");
const QString single = QStringLiteral("float");
const QString string = QStringLiteral("QString");
const QString stringList = QStringLiteral("QStringList");
const QString bytes = QStringLiteral("QByteArray");
const QString list = QStringLiteral("QVariantList");
const QString map = QStringLiteral("QVariantMap");
const QString hash = QStringLiteral("QVariantHash");
const QString date = QStringLiteral("QDate");
const QString time = QStringLiteral("QTime");
const QString dateTime = QStringLiteral("QDateTime");
const QString nullPointer = QStringLiteral("std::nullptr_t");
const QString character = QStringLiteral("QChar");
} // namespace key

// Keys stay bare and each value gets its own type wrapper: a map holding the int 1 under "a"
// becomes {"a": {"int": 1}}.
QJsonValue writeVariantMap(const QVariantMap& map)
{
    QJsonObject object;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        object.insert(it.key(), writeVariant(it.value()));
    return object;
}

QJsonValue writeVariantHash(const QVariantHash& hash)
{
    QJsonObject object;
    for (auto it = hash.cbegin(); it != hash.cend(); ++it)
        object.insert(it.key(), writeVariant(it.value()));
    return object;
}

// Returns the bare payload and reports its type through typeKey. An invalid variant must not come
// here, since it has no type name for the default case to use; writeVariant handles it.
QJsonValue payloadOf(const QVariant& value, QString& typeKey)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        typeKey = key::boolean;
        return value.toBool();
    case QMetaType::Int:
        typeKey = key::integer;
        return value.toInt();
    case QMetaType::UInt:
        typeKey = key::unsignedInteger;
        // QJsonValue has no unsigned constructor, and qint64 holds every 32-bit unsigned value
        // unchanged.
        return static_cast<qint64>(value.toUInt());
    case QMetaType::LongLong:
        typeKey = key::longLong;
        return value.toLongLong();
    case QMetaType::ULongLong:
        // Beyond the range of a JSON integer: as decimal text.
        typeKey = key::unsignedLongLong;
        return QString::number(value.toULongLong());
    case QMetaType::Double:
        typeKey = key::real;
        return writeDouble(value.toDouble());
    case QMetaType::Float:
        typeKey = key::single;
        // Widening a float to double is exact, so narrowing it again gives the same float.
        return writeDouble(static_cast<double>(value.toFloat()));
    case QMetaType::QString:
        typeKey = key::string;
        return value.toString();
    case QMetaType::QStringList:
        typeKey = key::stringList;
        // The elements are plain strings here, whereas a QVariantList wraps each one: ["a"]
        // against [{"QString": "a"}].
        return QJsonArray::fromStringList(value.toStringList());
    case QMetaType::QByteArray:
        typeKey = key::bytes;
        return QString::fromLatin1(value.toByteArray().toBase64());
    case QMetaType::QVariantList: {
        typeKey = key::list;
        QJsonArray array;
        for (const QVariant& element : value.toList())
            array.append(writeVariant(element));
        return array;
    }
    case QMetaType::QVariantMap:
        typeKey = key::map;
        return writeVariantMap(value.toMap());
    case QMetaType::QVariantHash:
        typeKey = key::hash;
        return writeVariantHash(value.toHash());
    case QMetaType::QDate:
        typeKey = key::date;
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::QTime:
        typeKey = key::time;
        return value.toTime().toString(Qt::ISODateWithMs);
    case QMetaType::QDateTime:
        typeKey = key::dateTime;
        // variantWritable tests this very format by reading it back, so the two have to change
        // together. Plain ISODate would drop the milliseconds.
        return value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QChar:
        typeKey = key::character;
        return QString(value.toChar());
    case QMetaType::Nullptr:
        typeKey = key::nullPointer;
        // The key alone separates this from an invalid variant, which also has a null payload.
        return QJsonValue(QJsonValue::Null);
    default:
        // Any other type by its Qt name and its text; read back by conversion from text.
        typeKey = QString::fromLatin1(value.metaType().name());
        return value.toString();
    }
}

} // namespace

QJsonValue writeVariant(const QVariant& value)
{
    QString typeKey;
    // payloadOf fills in typeKey as a side effect, so it has to run before the insert below. An
    // invalid variant gives {"null": null}.
    const QJsonValue payload = value.isValid() ? payloadOf(value, typeKey) : QJsonValue();
    if (!value.isValid())
        typeKey = key::null;
    QJsonObject object;
    object.insert(typeKey, payload);
    return object;
}

bool readVariant(const QJsonValue& value, QVariant& out, ReadContext& ctx)
{
    // A QJsonDocument holds only an array or an object at the top, so the value travels as the
    // single element of an array: {"int": 1} becomes [{"int": 1}].
    const QByteArray text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return readJsonValueText(text, ctx,
                             [&out](JsonTextReader& reader) { return reader.readVariant(out); });
}

// ---- what reads back --------------------------------------------------------------------

bool variantWritable(const QVariant& value, KeyPath& path, QString& problem)
{
    // The path is described as it stands at the moment of the call, so the scope naming the type
    // has to be open before refuse runs.
    const auto refuse = [&](const QString& message) {
        problem = path.describe(message);
        return false;
    };
    switch (value.metaType().id()) {
    // The types in this group pass without a look at the value. UnknownType is the invalid
    // variant, which has the null form.
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QString:
    case QMetaType::QStringList:
    case QMetaType::QByteArray:
    case QMetaType::QChar:
    case QMetaType::Nullptr:
        return true;
    case QMetaType::QVariantList: {
        detail::KeyScope type(path, "QVariantList");
        const QVariantList list = value.toList();
        // The walk stops at the first refusal, so problem describes one value even when several
        // elements would fail.
        for (qsizetype i = 0; i < list.size(); ++i) {
            detail::KeyScope element(path, i);
            if (!variantWritable(list.at(i), path, problem))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        const bool isMap = value.metaType().id() == QMetaType::QVariantMap;
        detail::KeyScope type(path, isMap ? "QVariantMap" : "QVariantHash");
        const auto check = [&](const auto& table) {
            for (auto it = table.cbegin(); it != table.cend(); ++it) {
                detail::KeyScope member(path, it.key());
                if (!variantWritable(it.value(), path, problem))
                    return false;
            }
            return true;
        };
        return isMap ? check(value.toMap()) : check(value.toHash());
    }
    case QMetaType::QDate: {
        const QDate date = value.toDate();
        // Qt gives an empty ISO text for a year outside 0 to 9999, so the year 10000 would be
        // lost. An invalid date skips the test.
        if (date.isValid() && (date.year() < 0 || date.year() > 9999)) {
            detail::KeyScope type(path, "QDate");
            return refuse(QStringLiteral("the year %1 cannot be written (ISO 8601 dates have "
                                         "the years 0 to 9999)")
                              .arg(date.year()));
        }
        return true;
    }
    case QMetaType::QTime:
        return true;
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        // The value is formatted just as payloadOf does it, parsed again and must compare equal,
        // which covers the year limits without a separate test. An invalid value skips this.
        if (dateTime.isValid()
            && QDateTime::fromString(dateTime.toString(Qt::ISODateWithMs), Qt::ISODateWithMs)
                != dateTime) {
            detail::KeyScope type(path, "QDateTime");
            return refuse(QStringLiteral("the date and time %1 cannot be written as ISO 8601 "
                                         "text that reads back the same (years 0 to 9999)")
                              .arg(dateTime.toString()));
        }
        return true;
    }
    default:
        break;
    }
    const QString typeName = QString::fromLatin1(value.metaType().name());
    // Only the type's name is written beside the text, so the name must first lead back to this
    // very type; variantTextReadsBack is asked only when it does.
    if (QMetaType::fromName(value.metaType().name()) != value.metaType()
        || !variantTextReadsBack(value)) {
        detail::KeyScope type(path, typeName);
        return refuse(QStringLiteral("a value of type \"%1\" has no text that reads back as "
                                     "the same value")
                          .arg(typeName));
    }
    return true;
}

} // namespace ui::xform::def::json
