#pragma once

#include <QString>
#include <QStringList>

// Starts a companion RUV application, detached, with `arguments` handed over as
// they are (a list, no shell, so blanks, quotes and ";" in them stay part of
// their argument).
//
// Selectors and where their program is found:
//   0  RUV Flowloom: the application setting "RUV Commands/Flowloom" (an
//      executable path), else "ruvflowloom" beside the running program, else
//      "ruvflowloom" on the PATH.
// A selector without a program, a program that is not there and one that
// fails to start are reported to the user (an error box, answered by the
// ModalResponder in tests) and answer false; true when the program started.
enum RUVCommandSelector
{
    kRUVFlowloomCommand = 0,
};

bool RunRUVCommand(int selector, const QStringList& arguments);

// The program RunRUVCommand starts for `selector`; empty when none is found.
QString ruvCommandProgram(int selector);
