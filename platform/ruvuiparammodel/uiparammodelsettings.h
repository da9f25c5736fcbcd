// What the parameter model makes of a parameter definition: the value texts of groups and
// check boxes, the meaning of the lettered settings a form sets (which parameter is optional,
// which text has several lines or an encoded value, which group can be opened and closed,
// which table shows its column header), the choices a parameter offers, and the one-string
// form of list, table and multi-line values. docs/parameter-flags.md lists the same rules.
#pragma once

#include <QList>
#include <QString>

#include "iuicontext.h"
#include "parameter.h"

namespace ui::param::model {

// Values of a group parameter: open or closed.
inline constexpr const char* kGroupOpenValue = "OPEN";
inline constexpr const char* kGroupClosedValue = "CLOSED";
// Values of a check box (and of a check-box column) when its settings name none.
inline constexpr const char* kCheckedValue = "YES";
inline constexpr const char* kUncheckedValue = "NO";
// Literal types: the value is the text itself, or the text kept in one line with
// ui::core::ruvParsableTextEncode.
inline constexpr int kPlainLiteralType = 0;
inline constexpr int kEncodedLiteralType = 1;
// GroupSettings::numberA of a group that starts closed.
inline constexpr int kGroupStartsClosed = 1;

// Parameter::flagA false: the value may be left empty. Unset or true: a value is required.
bool isRequired(const def::Parameter& parameter);
// Literal type 1: the value is held encoded (ruvParsableTextEncode); widgets show it decoded.
bool isEncodedText(const def::Parameter& parameter);
// TextSettings::flagC true: the text has several lines.
bool isMultiLineText(const def::Parameter& parameter);
// TextSettings::flagD true: the single-line field offers a button that clears it.
bool hasClearButton(const def::Parameter& parameter);
// GroupSettings::flagA true: the group is a disclosure group the user opens and closes.
bool isDisclosureGroup(const def::Parameter& parameter);
// GroupSettings::numberA 1: a disclosure group starts closed (when no default value says
// otherwise).
bool startsClosed(const def::Parameter& parameter);
// TableSettings::flagG false: the table shows no column header. Unset or true: it does.
bool showsColumnHeader(const def::Parameter& parameter);
// A check box's values: CheckboxSettings::valueA (checked) and valueB (unchecked) as texts,
// else "YES" and "NO".
QString checkedValue(const def::Parameter& parameter);
QString uncheckedValue(const def::Parameter& parameter);

// What a number field accepts (NumberSettings): realA the smallest value and realB the
// largest (unset or not a finite number: no limit), flagA true whole numbers only, realD the
// largest number of decimals (unset or negative: any).
struct NumberRange
{
    bexa::dll::optional<double> minimum;
    bexa::dll::optional<double> maximum;
    bool wholeNumbers = false;
    int decimals = -1;
};
NumberRange numberRange(const def::Parameter& parameter);

// What a file field picks (FileSettings::numberA): 0 a file to read, 1 a file to write, 2 a
// folder; any other value a file to read.
enum class FileMode { Open = 0, Save = 1, Folder = 2 };
FileMode fileMode(const def::Parameter& parameter);
// The filter of a file field's dialog in Qt's form ("Text Files (*.txt);;All Files (*)");
// empty when the settings name none.
QString fileDialogFilter(const def::Parameter& parameter);

// One offered choice: the value it stands for, the text shown and an icon path (empty when
// none).
struct Choice
{
    QString value;
    QString shownText;
    QString iconPath;
};

// The choices a parameter offers, in order:
//   - a user-defined source: the explicit choices (ChoiceElement value, displayText or else
//     the value, textB as icon path);
//   - an attribute-type source: the attribute types of the format named by its textA;
//   - an attribute source: the attributes the context offers to this parameter, else those
//     it offers everywhere;
//   - no choice settings, or any other source: none.
QList<Choice> choicesOf(const def::Parameter& parameter, const def::IUIContext* context);
// The shown text of `value` among `choices`, or `value` itself when no choice has it.
QString shownTextOf(const QList<Choice>& choices, const QString& value);
// Whether a value other than the choices may be typed: text parameters, and drop-downs
// over attribute types (whose texts carry widths and decimals). Other drop-downs only offer
// their choices (a value from elsewhere is still kept).
bool acceptsFreeText(const def::Parameter& parameter);

// The default value as text (QVariant::toString); empty when there is none.
QString defaultValueText(const def::Parameter& parameter);
// The value a new model parameter starts with: its default value when it has one; else a
// group's open or closed value, a check box's unchecked value, and the empty text otherwise.
QString initialValue(const def::Parameter& parameter);

// List values (list boxes, one-column tables, several names in one cell): the items joined
// with blanks, quoted where needed, so that listItems(listValue(x)) == x.
QList<QString> listItems(const QString& value);
QString listValue(const QList<QString>& items);

// Table values: a one-column table's value is listValue of its cells; with more columns each
// row is listValue of its cells and the value is listValue of the rows. Rows read back hold
// exactly `columnCount` cells (missing cells empty, extra ones dropped).
QList<QList<QString>> tableRows(const QString& value, int columnCount);
QString tableValue(const QList<QList<QString>>& rows, int columnCount);

// The text a multi-line or text widget shows for `value`, and the value of a shown text:
// decoded and encoded for literal type 1, unchanged otherwise.
QString shownTextOfValue(const def::Parameter& parameter, const QString& value);
QString valueOfShownText(const def::Parameter& parameter, const QString& text);

} // namespace ui::param::model
