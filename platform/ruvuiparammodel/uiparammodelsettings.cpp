/*
 * Interprets a parameter definition for the rest of the model and converts between one-string
 * values and lists, tables or shown text. The functions keep no state: each answer is worked out
 * from the arguments, and choices may also come from the context. Settings are reached through one
 * typed lookup, so a question asked of the wrong kind of parameter gets a neutral answer instead
 * of failing. Reading and writing functions come in pairs that must use the same separator, column
 * count and literal type to undo each other.
 */
#include "uiparammodelsettings.h"

#include "ruvfilefilter.h"
#include "ruvstringlist.h"
#include "uiparammodelattributetypes.h"

#include <algorithm>
#include <cmath>

namespace ui::param::model {

namespace {

// Shared by listItems() and listValue(); a separator changed on one side only would stop lists
// from reading back as written.
const QString kBlank = QStringLiteral(" ");

// Gives null when the settings hold another kind, so callers must test the pointer before using
// it.
template <class Settings>
const Settings* settingsAs(const def::Parameter& parameter)
{
    return std::get_if<Settings>(&parameter.settings);
}

// The fallback replaces an absent or invalid variant only. A valid variant holding an empty string
// is returned as the empty string.
QString variantText(const bexa::dll::optional<QVariant>& value, const char* fallback)
{
    if (value.has_value() && value->isValid())
        return value->toString();
    return QString::fromLatin1(fallback);
}

} // namespace

bool isRequired(const def::Parameter& parameter)
{
    // Only an explicit false makes the value optional; testing the flag alone would treat an unset
    // one as false.
    return !(parameter.flagA.has_value() && !*parameter.flagA);
}

bool isEncodedText(const def::Parameter& parameter)
{
    return static_cast<int>(parameter.literalType) == kEncodedLiteralType;
}

bool isMultiLineText(const def::Parameter& parameter)
{
    // An unset flag and settings of another kind both give false. The clear button and disclosure
    // group tests work the same way.
    const auto* text = settingsAs<def::TextSettings>(parameter);
    return text && text->flagC.has_value() && *text->flagC;
}

bool hasClearButton(const def::Parameter& parameter)
{
    const auto* text = settingsAs<def::TextSettings>(parameter);
    return text && text->flagD.has_value() && *text->flagD;
}

bool isDisclosureGroup(const def::Parameter& parameter)
{
    const auto* group = settingsAs<def::GroupSettings>(parameter);
    return group && group->flagA.has_value() && *group->flagA;
}

bool startsClosed(const def::Parameter& parameter)
{
    const auto* group = settingsAs<def::GroupSettings>(parameter);
    return group && group->numberA.has_value() && *group->numberA == kGroupStartsClosed;
}

bool showsColumnHeader(const def::Parameter& parameter)
{
    const auto* table = settingsAs<def::TableSettings>(parameter);
    // The negation covers three cases at once: an unset flag, a true flag and settings that are no
    // table all give true.
    return !(table && table->flagG.has_value() && !*table->flagG);
}

QString checkedValue(const def::Parameter& parameter)
{
    const auto* box = settingsAs<def::CheckboxSettings>(parameter);
    return box ? variantText(box->valueA, kCheckedValue) : QString::fromLatin1(kCheckedValue);
}

QString uncheckedValue(const def::Parameter& parameter)
{
    const auto* box = settingsAs<def::CheckboxSettings>(parameter);
    return box ? variantText(box->valueB, kUncheckedValue) : QString::fromLatin1(kUncheckedValue);
}

NumberRange numberRange(const def::Parameter& parameter)
{
    NumberRange range;
    const auto* number = settingsAs<def::NumberSettings>(parameter);
    if (!number)
        return range;
    // A limit that is not finite is left unset, so users of the range need to test only
    // has_value().
    if (number->realA.has_value() && std::isfinite(*number->realA))
        range.minimum = *number->realA;
    if (number->realB.has_value() && std::isfinite(*number->realB))
        range.maximum = *number->realB;
    range.wholeNumbers = number->flagA.has_value() && *number->flagA;
    // Whole numbers win over realD. Otherwise realD is capped at 15 before the cast, which keeps
    // it within int, and the cast drops the fraction: 2.7 gives 2 and 40 gives 15. A negative
    // realD leaves decimals at -1, meaning any number.
    if (range.wholeNumbers)
        range.decimals = 0;
    else if (number->realD.has_value() && std::isfinite(*number->realD) && *number->realD >= 0)
        range.decimals = static_cast<int>(std::min(*number->realD, 15.0));
    return range;
}

FileMode fileMode(const def::Parameter& parameter)
{
    const auto* file = settingsAs<def::FileSettings>(parameter);
    // The number is checked before the cast, so a value outside the enum, such as 7, ends as Open.
    if (file && (file->numberA == static_cast<int>(FileMode::Save)
                 || file->numberA == static_cast<int>(FileMode::Folder)))
        return static_cast<FileMode>(file->numberA);
    return FileMode::Open;
}

QString fileDialogFilter(const def::Parameter& parameter)
{
    const auto* file = settingsAs<def::FileSettings>(parameter);
    if (!file || !file->filters.has_value())
        return QString();
    return ui::core::toQtFileFilter(*file->filters);
}

QList<Choice> choicesOf(const def::Parameter& parameter, const def::IUIContext* context)
{
    QList<Choice> choices;
    if (!parameter.choice.has_value())
        return choices;
    const def::ChoiceSettings& settings = *parameter.choice;
    if (std::holds_alternative<def::ChoiceSettings::UserDefinedChoiceSettings>(settings.source)) {
        if (!settings.choices.has_value())
            return choices;
        for (const def::ChoiceElement& element : *settings.choices) {
            Choice choice;
            choice.value = element.value.toString();
            // A display text that is present but empty is kept; only an absent one is replaced by
            // the value.
            choice.shownText = element.displayText.has_value() ? *element.displayText : choice.value;
            if (element.textB.has_value())
                choice.iconPath = *element.textB;
            choices.append(choice);
        }
    } else if (const auto* types =
                   std::get_if<def::ChoiceSettings::AttributeTypeSettings>(&settings.source)) {
        const QString format = types->textA.has_value() ? *types->textA : QString();
        for (const QString& type : attributeTypes(format))
            choices.append({type, type, QString()});
    } else if (std::holds_alternative<def::ChoiceSettings::AttributeSettings>(settings.source)) {
        // Attributes can come only from the context, so without one the list is empty. The other
        // sources do not need it.
        if (!context)
            return choices;
        QList<ruw::AttributeDef> attributes;
        // False from the first call switches to the general list, which replaces anything already
        // put in attributes. True is final, even with an empty list.
        if (!context->getAttributeList(parameter.name, parameter, attributes))
            attributes = context->getAttributeList();
        for (const ruw::AttributeDef& attribute : attributes)
            choices.append({attribute.name, attribute.name, QString()});
    }
    return choices;
}

QString shownTextOf(const QList<Choice>& choices, const QString& value)
{
    // The comparison is exact and case-sensitive, and the first match wins when two choices share
    // a value.
    for (const Choice& choice : choices) {
        if (choice.value == value)
            return choice.shownText;
    }
    return value;
}

bool acceptsFreeText(const def::Parameter& parameter)
{
    if (settingsAs<def::TextSettings>(parameter))
        return true;
    // The choice settings must exist before their source is read. A drop-down without them takes
    // no free text.
    if (settingsAs<def::DropdownSettings>(parameter) && parameter.choice.has_value())
        return std::holds_alternative<def::ChoiceSettings::AttributeTypeSettings>(
            parameter.choice->source);
    return false;
}

QString defaultValueText(const def::Parameter& parameter)
{
    return parameter.defaultValue.has_value() ? parameter.defaultValue->toString() : QString();
}

QString initialValue(const def::Parameter& parameter)
{
    // A default wins over the group and check box rules even when its text is empty: a group with
    // an empty default starts with the empty text, not "OPEN".
    if (parameter.defaultValue.has_value())
        return parameter.defaultValue->toString();
    if (settingsAs<def::GroupSettings>(parameter))
        return QString::fromLatin1(startsClosed(parameter) ? kGroupClosedValue : kGroupOpenValue);
    if (settingsAs<def::CheckboxSettings>(parameter))
        return uncheckedValue(parameter);
    return QString();
}

QList<QString> listItems(const QString& value)
{
    return ui::core::stringToList(value, kBlank, true, true, false, false);
}

QString listValue(const QList<QString>& items)
{
    return ui::core::listToString(items, kBlank, true, false);
}

QList<QList<QString>> tableRows(const QString& value, int columnCount)
{
    // A count of zero or less is treated as one column, here and in tableValue(), so both
    // directions agree on the format.
    const int columns = qMax(1, columnCount);
    QList<QList<QString>> rows;
    for (const QString& item : listItems(value)) {
        // With one column the item is already the cell and must not be split again: "a b" stays
        // one cell. With three columns it is split into "a" and "b", and the resize adds an empty
        // third cell.
        QList<QString> cells = columns == 1 ? QList<QString>{item} : listItems(item);
        cells.resize(columns);
        rows.append(cells);
    }
    return rows;
}

QString tableValue(const QList<QList<QString>>& rows, int columnCount)
{
    const int columns = qMax(1, columnCount);
    QList<QString> items;
    // Each row is taken by copy because it is resized to the column count: with two columns, a row
    // of three cells loses its last one and a row of one gains an empty cell.
    for (QList<QString> cells : rows) {
        cells.resize(columns);
        // Rows are joined twice when there are several columns. The cells "a" and "b" become one
        // item containing a blank, which the outer listValue() then has to quote so that
        // tableRows() finds the row whole.
        items.append(columns == 1 ? cells.first() : listValue(cells));
    }
    return listValue(items);
}

QString shownTextOfValue(const def::Parameter& parameter, const QString& value)
{
    // Must test the same condition as valueOfShownText(); otherwise a text would be decoded for
    // display but stored without being encoded again.
    return isEncodedText(parameter) ? ui::core::ruvParsableTextDecode(value) : value;
}

QString valueOfShownText(const def::Parameter& parameter, const QString& text)
{
    return isEncodedText(parameter) ? ui::core::ruvParsableTextEncode(text) : text;
}

} // namespace ui::param::model
