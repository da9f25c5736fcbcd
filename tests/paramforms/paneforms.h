// The parameter forms of the transformer properties pane (both modes, the pane's own form
// definition) and of the output port pane, built here as that pane builds it, so that the
// form engine can be tested on the shapes it serves every day.
#pragma once

#include <QList>
#include <QString>

#include "parameter.h"
#include "ruxtransformerproperties.h"

namespace paneforms {

// Keys of the transformer properties form: the pane's own.
inline const QString& kPackageNameGrp = ::kPackageNameGrp;
inline const QString& kTransformerPropertiesGrp = ::kTransformerPropertiesGrp;
inline const QString& kTransformerCommentGrp = ::kTransformerCommentGrp;
inline const QString& kTransformerPackName = ::kTransformerPackName;
inline const QString& kTransformerName = ::kTransformerName;
inline const QString& kTransformerAliases = ::kTransformerAliases;
inline const QString& kTransformerCategories = ::kTransformerCategories;
inline const QString& kTransformerComments = ::kTransformerComments;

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

ui::param::def::Form transformerPropertiesForm(bool forNewDialog);
ui::param::def::Form outputPortForm();

} // namespace paneforms
