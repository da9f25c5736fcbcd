// The parameter forms of the transformer properties pane (both modes) and of the output port
// pane, built here exactly as those panes build them, so that the form engine can be tested
// on the shapes it serves every day.
#pragma once

#include <QList>
#include <QString>

#include "parameter.h"

namespace paneforms {

// Keys of the transformer properties form.
inline const QString kPackageNameGrp = QStringLiteral("packageNameGrp");
inline const QString kTransformerPropertiesGrp = QStringLiteral("transformerPropertiesGrp");
inline const QString kTransformerCommentGrp = QStringLiteral("transformerCommentGrp");
inline const QString kTransformerPackName = QStringLiteral("transformerPackName");
inline const QString kTransformerName = QStringLiteral("transformerName");
inline const QString kTransformerAliases = QStringLiteral("transformerAliases");
inline const QString kTransformerCategories = QStringLiteral("transformerCategories");
inline const QString kTransformerComments = QStringLiteral("comments");

// Keys of the output port form.
inline const QString kAttributesGrp = QStringLiteral("attributesGrp");
inline const QString kAttributesTable = QStringLiteral("attributesTable");
inline const QString kAttrNameCol = QStringLiteral("nameCol");
inline const QString kAttrTypeCol = QStringLiteral("typeCol");
inline const QString kPreservesGrp = QStringLiteral("preservesGrp");
inline const QString kPreservesTable = QStringLiteral("preservesTable");
inline const QString kPreservesInputsCol = QStringLiteral("preservesInputsCol");
inline const QString kPreservesCheckBoxCol = QStringLiteral("preservesCheckBoxCol");
inline const QString kPreservesPrefixCol = QStringLiteral("preservesPrefixCol");
inline const QString kAllInputs = QStringLiteral("<all_inputs>");

// The sixteen category texts, in order.
QList<QString> categoryTexts();

ui::param::def::Form transformerPropertiesForm(bool forNewDialog);
ui::param::def::Form outputPortForm();

} // namespace paneforms
