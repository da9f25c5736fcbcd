#include "jsoncodec.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QMetaType>
#include <QStringList>
#include <QTime>

namespace ui::xform::def::json {

// ---- ReadContext ------------------------------------------------------------------------

ReadContext::ReadContext(QList<QString>& errors) : m_errors(errors)
{
    m_path.reserve(32);
}

QString ReadContext::pathText() const
{
    QString text;
    for (const Segment& segment : m_path) {
        if (segment.index >= 0) {
            text += QLatin1Char('[') + QString::number(segment.index) + QLatin1Char(']');
            continue;
        }
        if (!text.isEmpty())
            text += QLatin1Char('.');
        if (segment.key)
            text += QLatin1StringView(segment.key);
        else
            text += segment.dynamicKey;
    }
    return text;
}

void ReadContext::append(const QString& path, const QString& message)
{
    if (m_stopped)
        return;
    if (m_count >= kMaxErrors) {
        m_errors.append(QStringLiteral("Too many errors; reading stopped."));
        m_stopped = true;
        return;
    }
    ++m_count;
    m_errors.append(path.isEmpty() ? message : path + QStringLiteral(": ") + message);
}

void ReadContext::error(const QString& message)
{
    append(pathText(), message);
}

void ReadContext::errorAtKey(const QString& key, const QString& message)
{
    const QString path = pathText();
    append(path.isEmpty() ? key : path + QLatin1Char('.') + key, message);
}

bool ReadContext::enter()
{
    if (m_depth >= kMaxNestingDepth) {
        error(QStringLiteral("nested deeper than %1 levels").arg(kMaxNestingDepth));
        return false;
    }
    ++m_depth;
    return true;
}

// ---- numbers ----------------------------------------------------------------------------

namespace {
const QString kNaNText = QStringLiteral("NaN");
const QString kInfinityText = QStringLiteral("Infinity");
const QString kMinusInfinityText = QStringLiteral("-Infinity");
const QString kMinusZeroText = QStringLiteral("-0");
} // namespace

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

bool readDouble(const QJsonValue& value, double& out, ReadContext& ctx)
{
    if (value.isDouble()) {
        out = value.toDouble();
        return true;
    }
    if (value.isString()) {
        const QString text = value.toString();
        if (text == kNaNText) {
            out = std::numeric_limits<double>::quiet_NaN();
            return true;
        }
        if (text == kInfinityText) {
            out = std::numeric_limits<double>::infinity();
            return true;
        }
        if (text == kMinusInfinityText) {
            out = -std::numeric_limits<double>::infinity();
            return true;
        }
        if (text == kMinusZeroText) {
            out = -0.0;
            return true;
        }
    }
    ctx.error(QStringLiteral(
        "expected a number or one of \"NaN\", \"Infinity\", \"-Infinity\", \"-0\""));
    return false;
}

bool readInteger(const QJsonValue& value, qint64 min, qint64 max, qint64& out, ReadContext& ctx)
{
    // toInteger answers its default for a number that is not whole (or too large): asking
    // with two defaults tells those apart from a real integer.
    const qint64 first = value.toInteger(0);
    const bool whole = value.isDouble() && first == value.toInteger(1);
    if (!whole) {
        ctx.error(QStringLiteral("expected an integer"));
        return false;
    }
    if (first < min || first > max) {
        ctx.error(QStringLiteral("expected an integer from %1 to %2").arg(min).arg(max));
        return false;
    }
    out = first;
    return true;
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
        return writeDouble(static_cast<double>(value.toFloat()));
    case QMetaType::QString:
        typeKey = key::string;
        return value.toString();
    case QMetaType::QStringList:
        typeKey = key::stringList;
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
        return value.toDateTime().toString(Qt::ISODateWithMs);
    case QMetaType::QChar:
        typeKey = key::character;
        return QString(value.toChar());
    case QMetaType::Nullptr:
        typeKey = key::nullPointer;
        return QJsonValue(QJsonValue::Null);
    default:
        // Any other type by its Qt name and its text; read back by conversion from text.
        typeKey = QString::fromLatin1(value.metaType().name());
        return value.toString();
    }
}

bool expectString(const QJsonValue& value, QString& out, ReadContext& ctx)
{
    if (!value.isString()) {
        ctx.error(QStringLiteral("expected a string"));
        return false;
    }
    out = value.toString();
    return true;
}

bool readVariantPayload(const QString& typeKey, const QJsonValue& value, QVariant& out,
                        ReadContext& ctx)
{
    if (typeKey == key::null) {
        if (!value.isNull()) {
            ctx.error(QStringLiteral("expected null"));
            return false;
        }
        out = QVariant();
        return true;
    }
    if (typeKey == key::boolean) {
        bool flag = false;
        if (!readValue(value, flag, ctx))
            return false;
        out = QVariant(flag);
        return true;
    }
    if (typeKey == key::integer) {
        int number = 0;
        if (!readValue(value, number, ctx))
            return false;
        out = QVariant(number);
        return true;
    }
    if (typeKey == key::unsignedInteger) {
        uint number = 0;
        if (!readValue(value, number, ctx))
            return false;
        out = QVariant(number);
        return true;
    }
    if (typeKey == key::longLong) {
        qlonglong number = 0;
        if (!readValue(value, number, ctx))
            return false;
        out = QVariant(number);
        return true;
    }
    if (typeKey == key::unsignedLongLong) {
        QString text;
        if (!expectString(value, text, ctx))
            return false;
        bool ok = false;
        const qulonglong number = text.toULongLong(&ok);
        if (!ok || text != QString::number(number)) {
            ctx.error(QStringLiteral("expected an unsigned integer in decimal digits"));
            return false;
        }
        out = QVariant(number);
        return true;
    }
    if (typeKey == key::real || typeKey == key::single) {
        double number = 0;
        if (!readDouble(value, number, ctx))
            return false;
        out = typeKey == key::real ? QVariant(number) : QVariant(static_cast<float>(number));
        return true;
    }
    if (typeKey == key::string) {
        QString text;
        if (!expectString(value, text, ctx))
            return false;
        out = QVariant(text);
        return true;
    }
    if (typeKey == key::stringList) {
        QStringList strings;
        if (!readValue(value, strings, ctx))
            return false;
        out = QVariant(strings);
        return true;
    }
    if (typeKey == key::bytes) {
        QString text;
        if (!expectString(value, text, ctx))
            return false;
        auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) {
            ctx.error(QStringLiteral("expected base64 text"));
            return false;
        }
        out = QVariant(decoded.decoded);
        return true;
    }
    if (typeKey == key::list) {
        if (!value.isArray()) {
            ctx.error(QStringLiteral("expected an array"));
            return false;
        }
        detail::DepthScope depth(ctx);
        if (!depth.entered())
            return false;
        QVariantList list;
        const QJsonArray array = value.toArray();
        list.reserve(array.size());
        bool ok = true;
        qsizetype index = 0;
        for (const QJsonValue element : array) {
            if (ctx.stopped())
                return false;
            detail::KeyScope scope(ctx, index++);
            QVariant item;
            ok = readVariant(element, item, ctx) && ok;
            list.append(item);
        }
        if (ok)
            out = QVariant(list);
        return ok;
    }
    if (typeKey == key::map || typeKey == key::hash) {
        if (!value.isObject()) {
            ctx.error(QStringLiteral("expected an object"));
            return false;
        }
        detail::DepthScope depth(ctx);
        if (!depth.entered())
            return false;
        QVariantMap map;
        QVariantHash hash;
        const QJsonObject object = value.toObject();
        bool ok = true;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (ctx.stopped())
                return false;
            const QString itemKey = it.key();
            detail::KeyScope scope(ctx, itemKey);
            QVariant item;
            ok = readVariant(it.value(), item, ctx) && ok;
            if (typeKey == key::map)
                map.insert(itemKey, item);
            else
                hash.insert(itemKey, item);
        }
        if (ok)
            out = typeKey == key::map ? QVariant(map) : QVariant(hash);
        return ok;
    }
    if (typeKey == key::date || typeKey == key::time || typeKey == key::dateTime) {
        QString text;
        if (!expectString(value, text, ctx))
            return false;
        QVariant parsed;
        if (typeKey == key::date)
            parsed = QDate::fromString(text, Qt::ISODate);
        else if (typeKey == key::time)
            parsed = QTime::fromString(text, Qt::ISODateWithMs);
        else
            parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
        // An empty text is the invalid date or time; any other text must parse.
        if (!text.isEmpty() && parsed.toString().isEmpty()) {
            ctx.error(QStringLiteral("expected an ISO 8601 %1").arg(typeKey));
            return false;
        }
        out = parsed;
        return true;
    }
    if (typeKey == key::character) {
        QString text;
        if (!expectString(value, text, ctx))
            return false;
        if (text.size() != 1) {
            ctx.error(QStringLiteral("expected a text of one character"));
            return false;
        }
        out = QVariant(text.at(0));
        return true;
    }
    if (typeKey == key::nullPointer) {
        if (!value.isNull()) {
            ctx.error(QStringLiteral("expected null"));
            return false;
        }
        out = QVariant::fromValue(nullptr);
        return true;
    }
    const QMetaType type = QMetaType::fromName(typeKey.toUtf8());
    if (!type.isValid()) {
        ctx.error(QStringLiteral("unknown value type \"%1\"").arg(typeKey));
        return false;
    }
    QString text;
    if (!expectString(value, text, ctx))
        return false;
    QVariant converted(text);
    // The value is written again as its text: only a value whose text reads back as the same
    // value is taken, so that a file read is never saved in a form that cannot be read.
    const auto readsBack = [&type](const QVariant& value) {
        QVariant again(value.toString());
        return again.convert(type) && again == value;
    };
    if (!QMetaType::canConvert(converted.metaType(), type) || !converted.convert(type)
        || !readsBack(converted)) {
        ctx.error(QStringLiteral("cannot read a value of type \"%1\" from \"%2\"")
                      .arg(typeKey, text));
        return false;
    }
    out = std::move(converted);
    return true;
}

} // namespace

QJsonValue writeVariant(const QVariant& value)
{
    QString typeKey;
    const QJsonValue payload = value.isValid() ? payloadOf(value, typeKey) : QJsonValue();
    if (!value.isValid())
        typeKey = key::null;
    QJsonObject object;
    object.insert(typeKey, payload);
    return object;
}

bool readVariant(const QJsonValue& value, QVariant& out, ReadContext& ctx)
{
    const QString expected =
        QStringLiteral("expected an object with one key naming the value's type");
    if (!value.isObject()) {
        ctx.error(expected);
        return false;
    }
    const QJsonObject object = value.toObject();
    if (object.size() != 1) {
        ctx.error(expected);
        return false;
    }
    detail::DepthScope depth(ctx);
    if (!depth.entered())
        return false;
    const auto it = object.constBegin();
    const QString typeKey = it.key();
    detail::KeyScope scope(ctx, typeKey);
    return readVariantPayload(typeKey, it.value(), out, ctx);
}

// ---- conditions -------------------------------------------------------------------------

namespace detail {

QString unknownKindMessage(const QString& kind, const QString& expected)
{
    return QStringLiteral("unknown kind \"%1\" (expected one of %2)").arg(kind, expected);
}

namespace {

// The keys of a combinator or a negation: "kind" and `termKey`. A missing `termKey` stands
// for a combinator without its list (or a negation without its term); `present` says which.
bool readCombinatorKeys(const QJsonObject& object, const char* termKey, ReadContext& ctx,
                        QJsonValue& term, bool& present)
{
    bool ok = true;
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        const QString k = it.key();
        if (k != QLatin1StringView(kKindKey) && k != QLatin1StringView(termKey)) {
            ctx.errorAtKey(k, QStringLiteral("unknown key"));
            ok = false;
        }
    }
    const auto it = object.constFind(QLatin1StringView(termKey));
    present = it != object.constEnd();
    if (present)
        term = it.value();
    return ok;
}

} // namespace

bool readCondition(const QJsonValue& json, Condition& out, ReadContext& ctx)
{
    using namespace ui::condexpr;
    if (json.isNull()) {
        out.reset();
        return true;
    }
    if (!json.isObject()) {
        ctx.error(QStringLiteral("expected an object or null"));
        return false;
    }
    DepthScope depth(ctx);
    if (!depth.entered())
        return false;
    const QJsonObject object = json.toObject();
    const int index = readKindIndex(object, kConditionKindNames, ctx);
    if (index < 0)
        return false;
    out.emplaceKind(index);
    bool ok = false;
    out.visitKind([&](int, auto& alternative) {
        using A = Bare<decltype(alternative)>;
        if constexpr (std::is_same_v<A, AllOf<kUtf16>> || std::is_same_v<A, AnyOf<kUtf16>>) {
            QJsonValue terms;
            bool present = false;
            if (!readCombinatorKeys(object, kTermsKey, ctx, terms, present))
                return;
            if (!present) {
                alternative.terms.reset();
                ok = true;
                return;
            }
            KeyScope scope(ctx, kTermsKey);
            std::vector<Condition> conditions;
            if (!readValue(terms, conditions, ctx))
                return;
            *alternative.conditions() = std::move(conditions);
            ok = true;
        } else if constexpr (std::is_same_v<A, Not<kUtf16>>) {
            QJsonValue term;
            bool present = false;
            if (!readCombinatorKeys(object, kTermKey, ctx, term, present))
                return;
            if (!present) {
                alternative.term.reset();
                ok = true;
                return;
            }
            KeyScope scope(ctx, kTermKey);
            Condition negated;
            if (!readCondition(term, negated, ctx))
                return;
            *alternative.condition() = std::move(negated);
            ok = true;
        } else {
            ok = readFields(object, alternative, ctx, kKindKeyOnly);
        }
    });
    return ok;
}

} // namespace detail

} // namespace ui::xform::def::json
