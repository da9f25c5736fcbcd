/*
 * Judges one row of the port mapping table and builds its repaired copy. The text helpers turn the
 * Direction cell's translated words into stored values and back, and the list helpers build and
 * test the choices a column offers. checkPortMappingRow() looks both names up in the port lists,
 * then tests in stages: unknown names, names without a common direction, and last the Direction
 * cell. It returns at the first stage that fails, so later stages can rely on the earlier ones.
 */
#include "ruxportmappingrules.h"

#include <QCoreApplication>
#include <QSet>

#include "constants.h"
#include "qruvmessagebox.h"

namespace ruxeditor {

namespace {

// The messages belong to the upgrade properties pane, which shows them.
QString paneText(const char* text)
{
    // Translated at the time of the call, so the constants below stay plain English. The context
    // has to equal the one in their QT_TRANSLATE_NOOP marks, or the lookup falls back to the
    // English text.
    return QCoreApplication::translate("RuxUpgradePropertiesWidget", text);
}

const char* const kCurrentNotValid =
    QT_TRANSLATE_NOOP("RuxUpgradePropertiesWidget", "Port Mapping row %0: Current port '%1' is not a valid port");
const char* const kNewNotValid =
    QT_TRANSLATE_NOOP("RuxUpgradePropertiesWidget", "Port Mapping row %0: New port '%1' is not a valid port");
const char* const kNotSameDirection = QT_TRANSLATE_NOOP(
    "RuxUpgradePropertiesWidget",
    "Port Mapping row %0: Current Port '%1' is not in the same direction as New port '%2'.");
const char* const kDirectionMismatch =
    QT_TRANSLATE_NOOP("RuxUpgradePropertiesWidget", "Port Mapping row %0: direction set does not match port type.");
const char* const kCurrentAmbiguous = QT_TRANSLATE_NOOP(
    "RuxUpgradePropertiesWidget",
    "Port Mapping row %0: Current Port '%1' exist in both diretions, need to specify.");
const char* const kBothAmbiguous = QT_TRANSLATE_NOOP(
    "RuxUpgradePropertiesWidget",
    "Port Mapping row %0: Current Port '%1' and New port '%2' exist in both diretions, need to specify.");

}  // namespace

QString directionText(const char* direction)
{
    return QCoreApplication::translate("QObject", direction);
}

bexa::dll::optional<int> directionFromText(const QString& text)
{
    // The comparison is with the word in the current language, so a text kept from before a
    // language change could read as 1 although it meant In.
    if (text.isEmpty())
        return {};
    return text == directionText(kInDirection) ? 0 : 1;
}

QString directionToText(const bexa::dll::optional<int>& direction)
{
    if (!direction.has_value())
        return QString();
    return directionText(*direction == 0 ? kInDirection : kOutDirection);
}

QList<QString> portChoices(const QList<QString>& inputs, const QList<QString>& outputs)
{
    QList<QString> choices = outputs;
    choices.append(kSeparatorChoice);
    choices.append(inputs);
    return choices;
}

bool hasRepeatedEntry(const QList<QString>& list)
{
    // A set drops duplicates: for A, -----, A, B it holds 3 of the 4 entries, so the answer is
    // true.
    return QSet<QString>(list.cbegin(), list.cend()).size() < list.size();
}

PortMappingVerdict checkPortMappingRow(int row, const PortMappingRow& mapping,
                                       const PortMappingLists& lists, bool directionHidden)
{
    PortMappingVerdict verdict;
    verdict.repaired = mapping;
    // Counted from 1, as the table's row header counts. One pass of arg(): a name holding "%2"
    // stays as it is.
    const QString rowText = QString::number(row + 1);
    // The escaped copies are for the messages only. The lookups use the raw names, because a name
    // with an ampersand would match no port once escaped.
    const QString current = QRUVMessageBox::htmlEscaped(mapping.current);
    const QString newPort = QRUVMessageBox::htmlEscaped(mapping.newPort);

    const bool latest = lists.isLatest;
    const bool curIn = lists.currentInputs.contains(mapping.current);
    const bool curOut = lists.currentOutputs.contains(mapping.current);
    const bool newIn = lists.newInputs.contains(mapping.newPort);
    const bool newOut = lists.newOutputs.contains(mapping.newPort);
    // On the newest version the new port is not looked up, and the current port alone decides both
    // matches below.
    const bool newUnknown = !latest && !newIn && !newOut;
    const bool inMatch = curIn && (latest || newIn);
    const bool outMatch = curOut && (latest || newOut);

    // Both names are judged here before returning, so a row with two unknown ports gets both
    // messages at once.
    if (!curIn && !curOut) {
        verdict.messages.append(paneText(kCurrentNotValid).arg(rowText, current));
        verdict.repaired.current.clear();
        if (newUnknown) {
            verdict.messages.append(paneText(kNewNotValid).arg(rowText, newPort));
            verdict.repaired.newPort.clear();
        }
        return verdict;
    }
    if (newUnknown) {
        verdict.messages.append(paneText(kNewNotValid).arg(rowText, newPort));
        verdict.repaired.newPort.clear();
        return verdict;
    }
    // Each name exists, but for example the current one only as an input and the new one only as
    // an output. Neither is wrong by itself, so both cells are emptied.
    if (!latest && !inMatch && !outMatch) {
        verdict.messages.append(paneText(kNotSameDirection).arg(rowText, current, newPort));
        verdict.repaired.current.clear();
        verdict.repaired.newPort.clear();
        return verdict;
    }
    if (directionHidden)
        return verdict;

    const QString in = directionText(kInDirection);
    const QString out = directionText(kOutDirection);
    // At least one of inMatch and outMatch holds by now, so flipping a contradicting Direction
    // gives one that fits: In on a port that is only an output becomes Out.
    if (!mapping.direction.isEmpty()) {
        if (mapping.direction == in && !inMatch) {
            verdict.messages.append(paneText(kDirectionMismatch).arg(rowText));
            verdict.repaired.direction = out;
        } else if (mapping.direction == out && !outMatch) {
            verdict.messages.append(paneText(kDirectionMismatch).arg(rowText));
            verdict.repaired.direction = in;
        }
        return verdict;
    }

    // A name that is both an output and an input occurs twice in the choices. Between two versions
    // both names must be ambiguous before a Direction is demanded, since a new port that is only
    // an output already settles it.
    const bool currentTwice = lists.currentChoices.count(mapping.current) >= 2;
    if (latest && currentTwice) {
        verdict.messages.append(paneText(kCurrentAmbiguous).arg(rowText, current));
        verdict.repaired.direction = in;
    } else if (!latest && currentTwice && lists.newChoices.count(mapping.newPort) >= 2) {
        verdict.messages.append(paneText(kBothAmbiguous).arg(rowText, current, newPort));
        verdict.repaired.direction = in;
    }
    return verdict;
}

}  // namespace ruxeditor
