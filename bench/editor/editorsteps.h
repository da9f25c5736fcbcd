// What the editor benchmarks share: the folder of the run, the definitions they write into it,
// and the steps that open and show them in the editor window, each ended when the window is
// idle (benchsupport::untilIdle).
#pragma once

#include <QList>
#include <QString>
#include <QTemporaryDir>

class RuxEditorWindow;

namespace editorbench {

// The folder the generated files go to, for the whole run; velmora's settings too.
QTemporaryDir& scratch();

// Stops the run with `what`: a step that did not do what it times.
[[noreturn]] void fail(const char* what);

// The editor window the run's main made.
RuxEditorWindow& window();

// The size of one version of a definition written for a benchmark.
struct VersionSize
{
    int ports;
    int parameters;
};

// A definition of one version per size, written once per list of sizes: the first size is the
// newest version, numbered as many as there are sizes; the last is version 1.
QString sizesFile(const QList<VersionSize>& sizes);

// Opens `path` and shows its newest version; stops the run when it does not show.
void openAndShow(const QString& path);

// The same, unless `path` is open already.
void openUnlessOpen(const QString& path);

// Shows version `version` of the open definition, with an empty undo stack.
void showVersion(int version);

// Takes the open document out of the window, so that a step shows into an empty window
// rather than tearing the last one down.
void emptyWindow();

// Triggers the window's action named `objectName`; stops the run when it is missing or off.
void trigger(const char* objectName);

} // namespace editorbench
