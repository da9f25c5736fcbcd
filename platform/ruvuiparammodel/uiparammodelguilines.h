// GUI lines: parameter definitions written one per line of text, as docs/gui-lines.md
// describes them. The reader turns them into a form definition; model::Form reads them
// through it.
#pragma once

#include <QList>
#include <QString>

#include "parameter.h"

namespace ui::param::model {

// The form the lines define, parameters in the order of their lines (group members inside
// their groups). A line that is empty or cannot be read adds nothing; reading never fails.
def::Form formFromGuiLines(const QList<QString>& lines);

} // namespace ui::param::model
