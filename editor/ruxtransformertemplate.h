// The fixed template of a new transformer and of a new version.
#pragma once

#include <QList>
#include <QString>

#include "transformer.h"

namespace ruxeditor {

// The name of the transformer's Python module: the part of `transformerName` after its last
// point (the whole name when it has none), in lower case, without "-".
// "pub.pkg.My-Greeter" gives "mygreeter".
QString transformerModuleName(const QString& transformerName);

// The execution instructions of a new transformer: a tee factory that puts the configuration
// on the feature, the Python factory of the transformer's module, and a test factory that sends
// the feature to "Output" or "<REJECTED>".
QList<QString> newTransformerExecutionTemplate(const QString& moduleName);

// Version 1 of a new transformer named `transformerName`: its comment banner and change log,
// the execution instructions, the starter form and the input, "Output" and "<REJECTED>" ports.
ui::xform::def::TransformerVersion newTransformerVersion(const QString& transformerName);

// The first developer-comment line of version `number`.
QString versionBanner(int number);

// Version `number` made from `newest`: its own banner as the only comment, `changeLogText`
// split into lines as the change log, empty upgrade properties and no upgrade warning; all
// else as `newest` has it.
ui::xform::def::TransformerVersion newVersionFrom(const ui::xform::def::TransformerVersion& newest,
                                                  int number, const QString& changeLogText);

// Sorts versions by number, highest first; versions of equal number keep their order.
void sortVersionsHighestFirst(QList<ui::xform::def::TransformerVersion>& versions);

} // namespace ruxeditor
