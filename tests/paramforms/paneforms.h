// The parameter forms of the transformer properties pane (both modes) and of the output port
// pane, the panes' own form definitions, so that the form engine can be tested on the shapes
// it serves every day.
#pragma once

#include <QList>
#include <QString>

#include "parameter.h"
#include "ruxportconfigurationwidget.h"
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

// Keys of the output port form: the pane's own.
inline const QString& kAttributesGrp = ::kAttributesGrp;
inline const QString& kAttributesTable = ::kAttributesTable;
inline const QString& kAttrNameCol = ::kAttrNameCol;
inline const QString& kAttrTypeCol = ::KAttrTypeCol;
inline const QString& kPreservesGrp = ::kPreservesGrp;
inline const QString& kPreservesTable = ::kPreservesTable;
inline const QString& kPreservesInputsCol = ::kPreservesInputsCol;
inline const QString& kPreservesCheckBoxCol = ::KPreservesCheckBoxCol;
inline const QString& kPreservesPrefixCol = ::KPreservesPrefixCol;
inline const QString& kAllInputs = ::kAllInputs;

ui::param::def::Form transformerPropertiesForm(bool forNewDialog);
ui::param::def::Form outputPortForm();

} // namespace paneforms
