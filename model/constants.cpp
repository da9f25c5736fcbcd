/*
 * Looks up the revert question's translation afresh per call; with none installed, the English
 * text returns, "%1" unfilled.
 */
#include "constants.h"

#include <QCoreApplication>

QString revertInvalidWarningMessage()
{
    return QCoreApplication::translate(
        "QObject",
        "%1<br><br>Do you want to revert them to the previous valid state? Some fields might "
        "not be revertable and will be forced into a valid state.<br><br>Press No to continue "
        "editing.");
}
