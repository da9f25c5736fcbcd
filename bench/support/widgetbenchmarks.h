// What a benchmark program of widgets sets before it makes its QApplication.
#pragma once

#include <benchmark/benchmark.h>

#include <QStandardPaths>
#include <QtGlobal>

#include "ruvsettingsmanager.h"

namespace benchsupport {

// Google Benchmark's options taken from the command line; the offscreen platform unless
// QT_QPA_PLATFORM names another, the platform plugins' chatter off, and the settings of a
// fresh user (built-in defaults, nothing stored). False when the command line holds an
// argument Google Benchmark does not know (it has said so).
inline bool prepareWidgetBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return false;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    QStandardPaths::setTestModeEnabled(true);
    ui::core::SettingsManager::instance()->setUseBuiltInDefaults(true);
    return true;
}

} // namespace benchsupport
