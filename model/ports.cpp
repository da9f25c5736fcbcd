/*
 * Works out the text shown for a port and compares ports by value. Both display-text overrides go
 * through displayTextOrCamelCaseName, which converts the port's name only when no usable display
 * name is set. Nothing here changes a port or keeps state between calls.
 */
#include "ports.h"

namespace ui::xform::def {

QString changeToCamelCase(const QString& name)
{
    QString result;
    result.reserve(name.size());
    bool wordStart = true;
    QChar previous;
    for (const QChar c : name) {
        if (c == u'_' || c.isSpace()) { // word separators are dropped
            wordStart = true;
        } else if (c.isLetterOrNumber()) {
            // "NewInput" is two words already: a capital after a small letter starts one.
            if (c.isUpper() && previous.isLower())
                wordStart = true;
            result.append(wordStart ? c.toUpper() : c.toLower());
            wordStart = false;
        } else {
            result.append(c);
            wordStart = true;
        }
        // Keeps the character as written, not as converted: with the converted one, "OUTPUT" would
        // see a small "u" before the "T" and come out as "OuTpUt".
        previous = c;
    }
    // A name made of separators only is shown as it is.
    return result.isEmpty() ? name : result;
}

QString BasePort::displayTextOrCamelCaseName() const
{
    if (displayName.has_value() && !displayName->isEmpty())
        return *displayName;
    return changeToCamelCase(name);
}

QString InputPort::getTemplateName(bool) const
{
    return templateName.has_value() ? *templateName : QString();
}

QString OutputPort::getTemplateName(bool) const
{
    return QString();
}

bool operator==(const InputPort& a, const InputPort& b)
{
    // The fields are named by hand, so one added to VELMORA_INPUT_PORT_FIELDS is ignored by
    // equality until it is named here too.
    return a.name == b.name && a.displayName == b.displayName
        && a.conditionalFlag == b.conditionalFlag && a.templateName == b.templateName
        && a.description == b.description;
}

bool operator==(const OutputPort& a, const OutputPort& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_OUTPUT_PORT_FIELDS)
}

bool operator==(const OutputPort::PreservesAttributes& a, const OutputPort::PreservesAttributes& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_PRESERVES_ATTRIBUTES_FIELDS)
}

bool operator==(const OutputPort::Attribute& a, const OutputPort::Attribute& b)
{
    VELMORA_RECORD_EQUALITY_BODY(VELMORA_ATTRIBUTE_FIELDS)
}

} // namespace ui::xform::def
