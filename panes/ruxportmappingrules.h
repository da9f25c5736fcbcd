#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include "optional.h"

// The rules a port mapping row of the upgrade properties must follow: its current port is a
// port of the version on show, its new port one of the newest version, both of one
// direction, and a Direction is given where a name stands for an input and an output alike.
// One function judges a row and says how to force it valid; the pane reports the messages
// and writes the repaired cells.
namespace ruxeditor {

// The Direction cell's words, translated in the general context when shown
// (directionText).
inline constexpr const char* kInDirection = QT_TRANSLATE_NOOP("QObject", "In");
inline constexpr const char* kOutDirection = QT_TRANSLATE_NOOP("QObject", "Out");
QString directionText(const char* direction);

// A Direction cell's text as a mapping's direction: the In word reads as 0, any other text
// as 1, the empty text as unset; and back, 0 as In, any other value as Out.
bexa::dll::optional<int> directionFromText(const QString& text);
QString directionToText(const bexa::dll::optional<int>& direction);

// The port names a mapping row is judged against: those of the version on show (current)
// and of the newest version (new), each as the port list shows them. When the version on
// show is the newest, the new lists are copies of the current ones.
struct PortMappingLists
{
    QList<QString> currentInputs;
    QList<QString> currentOutputs;
    QList<QString> newInputs;
    QList<QString> newOutputs;
    // The outputs, the separator "-----", then the inputs: what the Current and New columns
    // offer.
    QList<QString> currentChoices;
    QList<QString> newChoices;
    bool isLatest = false;
};

// The outputs, then the separator, then the inputs.
QList<QString> portChoices(const QList<QString>& inputs, const QList<QString>& outputs);
// Whether some entry occurs more than once (exact comparison; the separator counts too).
bool hasRepeatedEntry(const QList<QString>& list);

// The three cells of one row: Current, New and Direction (empty when missing).
struct PortMappingRow
{
    QString current;
    QString newPort;
    QString direction;

    friend bool operator==(const PortMappingRow&, const PortMappingRow&) = default;
};

struct PortMappingVerdict
{
    // What is wrong with the row, ready for an HTML message (port names escaped); empty
    // when the row is valid.
    QList<QString> messages;
    // The row forced valid: a name that names no fitting port emptied, a contradicting
    // Direction flipped, an ambiguous empty Direction set to In. Equal to the row when it
    // is valid.
    PortMappingRow repaired;
};

// Judges the complete row at `row` of the mapping model (from 0; both names non-empty); the
// messages name it as the table's row header does, counted from 1. With
// `directionHidden` the Direction column is not offered, so its cell is not judged.
PortMappingVerdict checkPortMappingRow(int row, const PortMappingRow& mapping,
                                       const PortMappingLists& lists, bool directionHidden);

}  // namespace ruxeditor
