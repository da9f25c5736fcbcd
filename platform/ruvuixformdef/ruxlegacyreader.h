// The reader of legacy definition files (.rux). velmora reads them and saves them as .ruxj;
// it never writes this form. docs/rux-legacy-format.md describes it.
#pragma once

#include <QList>
#include <QString>

#include <vector>

#include "iuicontext.h"
#include "transformer.h"

namespace ui::xform::def {

// Every transformer of the legacy file at `path`, in file order. Errors are appended to
// `errors` as "Line N: message" (or one message about the whole file); the transformers read
// up to an error are still answered, but must not be used once errors were reported. Never
// throws. The context names the file for the parameter readers; this form holds no parameters,
// so it is not asked. Every version is migrated: unmigratedVersions stays empty.
std::vector<RUXTransformer> readRUXTransformersFromFile(const QString& path,
                                                        ui::param::def::IUIContext& context,
                                                        QList<QString>& errors);

// The same, from the file's bytes.
std::vector<RUXTransformer> readRUXTransformers(const QByteArray& content, QList<QString>& errors);

} // namespace ui::xform::def
