/*
 * Appends strings, doubles and untyped JSON values to the writer's one output buffer as UTF-8
 * text. The typed templates of the header call into these methods for their scalars. A QVariant is
 * checked first, then converted to a QJsonValue, which json() walks recursively with the same
 * bracket, key and scalar helpers. A value that has to be refused ends the writing with an
 * exception that carries its key path.
 */
#include "jsontextwriter.h"

#include <QLocale>

namespace ui::xform::def::json {

namespace {
const char kHex[] = "0123456789abcdef";
} // namespace

// Walks the UTF-16 units of the text, escaping what JSON demands and encoding the rest as UTF-8 by
// hand. An empty text gives just the two quotes.
void JsonTextWriter::string(const QString& text)
{
    m_out += '"';
    const char16_t* units = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = units[i];
        if (c < 0x80) {
            switch (c) {
            case '"':
                m_out += "\\\"";
                break;
            case '\\':
                m_out += "\\\\";
                break;
            case '\b':
                m_out += "\\b";
                break;
            case '\f':
                m_out += "\\f";
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\r':
                m_out += "\\r";
                break;
            case '\t':
                m_out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    m_out += "\\u00";
                    m_out += kHex[c >> 4];
                    m_out += kHex[c & 0xF];
                } else {
                    m_out += static_cast<char>(c);
                }
            }
            continue;
        }
        char32_t code = c;
        // A valid pair is one code point, and the extra ++i keeps its low half from being taken
        // for a lone surrogate. D83D DE00 becomes U+1F600, written as F0 9F 98 80.
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            code = QChar::surrogateToUcs4(c, units[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c)) {
            // A lone surrogate has no UTF-8 form: escaped, so that it is read back as it was.
            m_out += "\\u";
            m_out += kHex[(c >> 12) & 0xF];
            m_out += kHex[(c >> 8) & 0xF];
            m_out += kHex[(c >> 4) & 0xF];
            m_out += kHex[c & 0xF];
            continue;
        }
        // The length follows the code point: U+00E9 takes two bytes (C3 A9), U+20AC three (E2 82
        // AC).
        if (code < 0x800) {
            m_out += static_cast<char>(0xC0 | (code >> 6));
            m_out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            m_out += static_cast<char>(0xE0 | (code >> 12));
            m_out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            m_out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            m_out += static_cast<char>(0xF0 | (code >> 18));
            m_out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            m_out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            m_out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    m_out += '"';
}

void JsonTextWriter::real(double number)
{
    // Where writeDouble answers a string instead of a number, that string is written quoted, so
    // both writers give such a double the same form.
    const QJsonValue special = writeDouble(number);
    if (special.isString()) {
        string(special.toString());
        return;
    }
    m_out += QByteArray::number(number, 'g', QLocale::FloatingPointShortest);
}

void JsonTextWriter::refuse(const QString& message) const
{
    throw WriteRefused{m_path.describe(message)};
}

void JsonTextWriter::variant(const QVariant& value)
{
    QString problem;
    // Checked before the first character of the value is appended; the path goes in so that the
    // problem can name the place.
    if (!variantWritable(value, m_path, problem))
        throw WriteRefused{problem};
    json(writeVariant(value));
}

void JsonTextWriter::json(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        boolean(value.toBool());
        break;
    case QJsonValue::Double: {
        // A whole number (also beyond 2^53) as its digits; any other as the shortest text
        // that reads back the same double.
        const qint64 whole = value.toInteger(0);
        // toInteger answers its argument when the value is not a whole number, so two different
        // defaults tell the cases apart: 7 gives 7 and 7, while 2.5 gives 0 and 1 and goes to
        // real().
        if (whole == value.toInteger(1))
            integer(whole);
        else
            real(value.toDouble());
        break;
    }
    case QJsonValue::String:
        string(value.toString());
        break;
    case QJsonValue::Array: {
        beginArray();
        const QJsonArray array = value.toArray();
        for (const QJsonValue item : array) {
            element();
            json(item);
        }
        endArray();
        break;
    }
    case QJsonValue::Object: {
        beginObject();
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            key(it.key());
            json(it.value());
        }
        endObject();
        break;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        null();
        break;
    }
}

} // namespace ui::xform::def::json
