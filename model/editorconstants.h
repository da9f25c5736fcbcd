// Object names, settings keys and texts of the editor's main window, and the empty transformer.
#pragma once

#include <QString>

#include "transformer.h"

inline const QString kConfigDockObjName = QStringLiteral("Configuration");
inline const QString kUpgradeProperties = QStringLiteral("UpgradeProperties");
inline const QString kExecutionParameters = QStringLiteral("ExecutionParameters");
inline const QString kVersionInfo = QStringLiteral("VersionInfo");
inline const QString kRuxEditorToolbar = QStringLiteral("RuxEditorToolbar");
inline const QString kRuxEditorMenuBar = QStringLiteral("RuxEditorMenuBar");
// Application-settings key of the central splitter's state.
inline const QString kSplitterLocationKey = QStringLiteral("SplitterState");
// Between the application name and the document name in the window title.
inline const QString kFormattedDash = QStringLiteral(" - ");
// First developer-comment line of a new version; "%0" receives the version number.
inline const QString kNewVersionComment = QStringLiteral(
    "================================ Version %0 ========================================");
// An empty transformer: empty information, no versions.
inline const ui::xform::def::Transformer kblank_transformer_info{};
