// The port list at scale, each figure against the same step at a tenth of the size, timed in
// the same iterations (the "ratio" counter; a list that grows in proportion gives 10):
//
// - BM_PastePorts/ports:3000: Edit > Paste of 3,000 input ports below an input of a version of
//   20 ports, until the window is idle, against pasting 300 (at most 15).
// - BM_UndoPaste/ports:3000: Edit > Undo of that paste, against undoing a paste of 300 (at most
//   15).
// - BM_ShowPorts/ports:2000 and ports:10000: a version of that many ports picked in the version
//   selector, until the window is idle, against a version of a tenth of them (at most 15;
//   10,000 ports within 5 s).
//
// These run in the bench_editor program, on the offscreen platform unless QT_QPA_PLATFORM
// names another (xcb under xvfb-run).
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "againstfloor.h"
#include "generateddefinitions.h"
#include "mimedatautil.h"
#include "qruvapplicationoperationstack.h"
#include "qruvselectionframe.h"
#include "qruvwidgetutil.h"
#include "ruxeditorwindow.h"
#include "ruxportmgrwidget.h"

namespace {

[[noreturn]] void stop(const char* what)
{
    std::fprintf(stderr, "bench_editor (ports): %s\n", what);
    std::abort();
}

RuxEditorWindow& editor()
{
    RuxEditorWindow* shown = RuxEditorWindow::instance();
    if (!shown)
        stop("no editor window");
    return *shown;
}

// Until the window is idle: what a step posted (layouts, deferred work) belongs to it.
void untilIdle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A definition whose versions, numbered from 1, have these numbers of ports (and 10
// parameters each), written once per list of sizes; the newest is the last one.
QString definitionOfSizes(const QList<int>& ports)
{
    QStringList sizes;
    for (int count : ports)
        sizes.append(QString::number(count));
    const QString path = QDir(folder().path())
                             .filePath(QStringLiteral("ports_%1.ruxj").arg(sizes.join('_')));
    if (QFile::exists(path))
        return path;
    ui::xform::def::Transformer transformer;
    transformer.info.name = QStringLiteral("bench.ports.Definition");
    for (qsizetype i = ports.size() - 1; i >= 0; --i)
        transformer.versions.append(benchsupport::generatedVersion(int(i) + 1, ports.at(i), 10));
    if (!benchsupport::writeDefinitionFile(transformer, path))
        stop("a definition could not be written");
    return path;
}

void open(const QString& path)
{
    if (editor().filePath() != path) {
        editor().openTransformer(path);
        untilIdle();
    }
    if (editor().filePath() != path || editor().isStartpageActive())
        stop("the definition did not open");
}

void trigger(const char* action)
{
    QAction* found = editor().findChild<QAction*>(QString::fromLatin1(action));
    if (!found || !found->isEnabled())
        stop("an Edit action is missing or disabled");
    found->trigger();
    untilIdle();
}

// The version of 20 ports shown afresh, its last input selected, `count` input ports copied to
// the clipboard (their names taken, as copies of a version's own ports are).
void prepareToPaste(int count)
{
    open(definitionOfSizes({ 20 }));
    editor().onVersionSelected(1, false);
    untilIdle();
    RuxPortMgrWidget* panel = editor().portManager();
    QRUVSelectionFrame* lastInput = panel->frameAt(10);
    if (!lastInput || !lastInput->portBanner() || !lastInput->isInput())
        stop("no last input row");
    lastInput->select(true);
    auto data = std::make_unique<QMimeData>();
    ruxeditor::toMimeData(
        ruxeditor::PortMimeData(benchsupport::generatedVersion(1, 2 * count, 0).inputPorts), *data);
    qruv::setMimeData(data.release());
    untilIdle();
}

double timedPaste(int count)
{
    prepareToPaste(count);
    const std::size_t before = editor().portManager()->inputPorts().size();
    const double seconds = benchsupport::secondsOf([] { trigger("paste"); });
    if (editor().portManager()->inputPorts().size() != before + std::size_t(count))
        stop("the paste did not add the ports");
    return seconds;
}

double timedUndoOfPaste(int count)
{
    prepareToPaste(count);
    trigger("paste");
    const double seconds = benchsupport::secondsOf([] { trigger("undo"); });
    if (editor().portManager()->inputPorts().size() != 10)
        stop("the undo did not take the ports away");
    return seconds;
}

void BM_PastePorts(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    benchsupport::againstTimedFloor(
        state, [count] { return timedPaste(count); }, [count] { return timedPaste(count / 10); });
}

void BM_UndoPaste(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    benchsupport::againstTimedFloor(state, [count] { return timedUndoOfPaste(count); },
        [count] { return timedUndoOfPaste(count / 10); });
}

// The version numbered `version` picked, from the other one, until the window is idle.
double timedShow(const QString& path, int version)
{
    open(path);
    editor().onVersionSelected(version == 1 ? 2 : 1, false);
    untilIdle();
    return benchsupport::secondsOf([version] {
        editor().onVersionSelected(version, false);
        untilIdle();
    });
}

void BM_ShowPorts(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    // Version 1 has the ports measured, version 2 a tenth of them.
    const QString path = definitionOfSizes({ count, count / 10 });
    benchsupport::againstTimedFloor(
        state, [&path] { return timedShow(path, 1); }, [&path] { return timedShow(path, 2); });
}

} // namespace

BENCHMARK(BM_PastePorts)->ArgName("ports")->Arg(3000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_UndoPaste)->ArgName("ports")->Arg(3000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ShowPorts)
    ->ArgName("ports")
    ->Arg(2000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
