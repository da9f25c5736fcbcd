/*
 * Converts transformer definitions and port lists to and from JSON text. Reading goes through
 * readDocument, which checks the encoding, runs the caller's read function over a JsonTextReader
 * and sorts the outcome into three results; toTransformer and readPorts supply that function and
 * decide what may be kept. Objects already parsed are turned back into text first, so they take
 * the same path as bytes. Definitions are written by a JsonTextWriter, ports by json::writeValue.
 * Standard exceptions end here as a message or an empty result.
 */
#include "transformerjson.h"

#include <QJsonParseError>
#include <QSet>

#include <exception>
#include <optional>

#include "jsoncodec.h"
#include "jsontextreader.h"
#include "jsontextwriter.h"
#include "utf8check.h"

namespace ui::xform::def {

namespace {

// Shared by reading and writing: both refuse a definition without versions, so none is saved that
// could not be opened again.
const QString kNoVersions = QStringLiteral("There should be at least one version in the transformer.");

void reportFailure(QList<QString>& errors, const char* what, const char* reason)
{
    errors.append(QStringLiteral("%1 failed: %2").arg(QLatin1StringView(what), QString::fromLocal8Bit(reason)));
}

QString notJson(const QByteArray& utf8, const QString& reason, qsizetype offset)
{
    return QStringLiteral("The text is not valid JSON: %1 at offset %2 (%3).")
        .arg(reason)
        .arg(offset)
        .arg(lineAndColumn(utf8, offset));
}

enum class ReadResult {
    Read,        // no error
    ValueErrors, // the text is a JSON object; `errors` says which values are at fault
    NotRead,     // the text is not UTF-8, not JSON or no object: nothing of it is to be used
};

// Reads the JSON object in `utf8` with read(reader, ctx), which answers false after errors.
// When anything failed, QJsonDocument tells whether the text is JSON at all, in its own
// words and places; only then do the reader's messages count.
template <class Read>
ReadResult readDocument(const QByteArray& utf8, QList<QString>& errors, Read&& read)
{
    const qsizetype invalid = firstInvalidUtf8Byte(utf8);
    if (invalid >= 0) {
        errors.append(QStringLiteral("The text is not UTF-8: invalid byte at offset %1 (%2).")
                          .arg(invalid)
                          .arg(lineAndColumn(utf8, invalid)));
        return ReadResult::NotRead;
    }
    // The reader's messages are held back here and reach `errors` only once the text has proved to
    // be a JSON object; otherwise they would stand beside a message that makes them meaningless.
    QList<QString> found;
    json::ReadContext ctx(found);
    json::JsonTextReader reader(utf8, ctx);
    std::optional<json::SyntaxError> syntax;
    bool ok = false;
    try {
        // Text such as "[1]" is thrown out here, but the message comes from the isObject() test
        // below, because QJsonDocument accepts an array.
        if (reader.peek() != '{')
            throw json::SyntaxError{reader.offset(), "not an object"};
        ok = read(reader, ctx);
        if (!reader.atEnd())
            throw json::SyntaxError{reader.offset(), "garbage at the end of the document"};
    } catch (const json::ReadingStopped&) {
        // Reading was broken off early; what has been collected in found still decides the
        // message.
        ok = false;
    } catch (const json::SyntaxError& error) {
        syntax = error;
        ok = false;
    }
    // Both conditions are needed: a read function may answer true although messages were added, or
    // false without adding one.
    if (ok && found.isEmpty())
        return ReadResult::Read;

    QJsonParseError parseError;
    // The second parse is paid for only after a failure. Its verdict comes first: for an object
    // followed by stray text, the parser's own error is reported and not the one thrown above.
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        errors.append(notJson(utf8, parseError.errorString(), parseError.offset));
        return ReadResult::NotRead;
    }
    if (!document.isObject()) {
        errors.append(QStringLiteral("The text is not a JSON object."));
        return ReadResult::NotRead;
    }
    if (syntax) {
        // JSON to QJsonDocument, which would drop a character here.
        errors.append(notJson(utf8, QString::fromLatin1(syntax->reason), syntax->offset));
        return ReadResult::NotRead;
    }
    // Keeps the promise that a failed read leaves at least one message, since callers recognise
    // failure by the list.
    if (found.isEmpty())
        found.append(QStringLiteral("The text could not be read."));
    errors.append(found);
    return ReadResult::ValueErrors;
}

template <class Port>
std::vector<Port> readPorts(const QByteArray& utf8, const char* portsKey, QList<QString>& errors)
{
    std::vector<Port> ports;
    // Keys given twice at the top leave the whole object unread.
    bool topLevelDuplicate = false;
    try {
        const ReadResult result = readDocument(utf8, errors, [&](json::JsonTextReader& reader,
                                                                 json::ReadContext& ctx) {
            QSet<QString> keys;
            bool ok = true;
            bool first = true;
            json::JsonTextReader::Key key;
            reader.beginObject();
            while (reader.nextMember(key, first)) {
                const QString name = key.text();
                // The second value is skipped so that the loop can go on to the next member and
                // report further errors. The flag is needed besides ok, because a single bad port
                // also clears ok but must not cost the others.
                if (keys.contains(name)) {
                    ctx.error(json::detail::duplicateKeyMessage(name));
                    topLevelDuplicate = true;
                    ok = false;
                    reader.skipValue();
                    continue;
                }
                keys.insert(name);
                if (!key.is(portsKey)) {
                    reader.skipValue();
                    continue;
                }
                json::detail::KeyScope scope(ctx, portsKey);
                if (reader.peek() != '[') {
                    ctx.error(QStringLiteral("expected an array"));
                    reader.skipValue();
                    ok = false;
                    continue;
                }
                bool firstPort = true;
                qsizetype index = 0;
                reader.beginArray();
                while (reader.nextElement(firstPort)) {
                    // The index advances for ports that fail as well, so messages give the
                    // position in the text. If [1] of three ports fails, two are returned and a
                    // later message still says [2].
                    json::detail::KeyScope element(ctx, index++);
                    Port port;
                    if (reader.read(port))
                        ports.push_back(std::move(port));
                    else
                        ok = false;
                }
            }
            return ok;
        });
        // NotRead can come after ports were already stored, for instance when the syntax breaks
        // behind the third one, so they are dropped. With ValueErrors the readable ports stay.
        if (result == ReadResult::NotRead || topLevelDuplicate)
            ports.clear();
    } catch (const std::exception& e) {
        reportFailure(errors, "Reading the ports", e.what());
        ports.clear();
    }
    return ports;
}

// Offsets in messages about such an object refer to this compact text, not to the text it was
// first parsed from.
QByteArray compactText(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

template <class Port>
QJsonArray writePorts(const std::vector<Port>& ports)
{
    try {
        return json::writeValue(ports).toArray();
    } catch (const std::exception&) {
        // There is no error list to report to, so a failure looks the same as an empty list of
        // ports.
        return {};
    }
}

} // namespace

Transformer toTransformer(const QByteArray& utf8, QList<QString>& errors)
{
    try {
        Transformer transformer;
        const ReadResult result = readDocument(
            utf8, errors,
            [&transformer](json::JsonTextReader& reader, json::ReadContext&) {
                return reader.read(transformer);
            });
        // The transformer may be partly filled at this point; an empty one is returned in its
        // place.
        if (result != ReadResult::Read)
            return {};
        if (transformer.versions.isEmpty()) {
            errors.append(kNoVersions);
            return {};
        }
        return transformer;
    } catch (const std::exception& e) {
        reportFailure(errors, "Reading the definition", e.what());
        return {};
    }
}

Transformer toTransformer(const QString& text, QList<QString>& errors)
{
    // The inner call handles its own exceptions; this block is for the conversion to UTF-8, which
    // allocates before that call begins.
    try {
        return toTransformer(text.toUtf8(), errors);
    } catch (const std::exception& e) {
        reportFailure(errors, "Reading the definition", e.what());
        return {};
    }
}

QByteArray toJsonByteArray(const Transformer& transformer, QList<QString>& errors,
                           QJsonDocument::JsonFormat format)
{
    try {
        if (transformer.versions.isEmpty()) {
            errors.append(kNoVersions);
            return {};
        }
        json::JsonTextWriter writer(format == QJsonDocument::Indented);
        writer.value(transformer);
        // Reached only when the whole definition was written. A refusal part of the way leaves
        // through a catch block and the empty return below, so no cut-off text gets out.
        return writer.take();
    } catch (const json::WriteRefused& refused) {
        errors.append(refused.problem);
    } catch (const std::exception& e) {
        reportFailure(errors, "Writing the definition", e.what());
    }
    return {};
}

QByteArray toJsonByteArray(const Transformer& transformer, QJsonDocument::JsonFormat format)
{
    try {
        // The messages are dropped with this list; the caller can tell a refusal only by the empty
        // result.
        QList<QString> errors;
        return toJsonByteArray(transformer, errors, format);
    } catch (const std::exception&) {
        return {};
    }
}

QJsonArray fromInputPorts(const std::vector<InputPort>& ports)
{
    return writePorts(ports);
}

QJsonArray fromOutputPorts(const std::vector<OutputPort>& ports)
{
    return writePorts(ports);
}

std::vector<InputPort> toInputPorts(const QByteArray& json, QList<QString>& errors)
{
    return readPorts<InputPort>(json, "inputPorts", errors);
}

std::vector<OutputPort> toOutputPorts(const QByteArray& json, QList<QString>& errors)
{
    return readPorts<OutputPort>(json, "outputPorts", errors);
}

std::vector<InputPort> toInputPorts(const QJsonObject& object, QList<QString>& errors)
{
    try {
        return toInputPorts(compactText(object), errors);
    } catch (const std::exception& e) {
        reportFailure(errors, "Reading the ports", e.what());
        return {};
    }
}

std::vector<OutputPort> toOutputPorts(const QJsonObject& object, QList<QString>& errors)
{
    try {
        return toOutputPorts(compactText(object), errors);
    } catch (const std::exception& e) {
        reportFailure(errors, "Reading the ports", e.what());
        return {};
    }
}

} // namespace ui::xform::def
