// Pasting ports at scale, each figure against the same step with a tenth of the ports, timed
// in the same iterations (the "ratio" counter; a paste that grows in proportion gives 10):
//
// - BM_PastePorts/ports:3000: Edit > Paste of 3,000 input ports below the last input of a
//   version of 20 ports, until the window is idle, against pasting 300 (at most 15).
// - BM_UndoPaste/ports:3000: Edit > Undo of that paste, against undoing a paste of 300 (at most
//   15).
//
// Part of the bench_editor program, whose main makes the window and picks the platform.
#include <benchmark/benchmark.h>

#include <QMimeData>

#include <memory>

#include "againstfloor.h"
#include "editorsteps.h"
#include "generateddefinitions.h"
#include "mimedatautil.h"
#include "qruvselectionframe.h"
#include "qruvwidgetutil.h"
#include "ruxeditorwindow.h"
#include "ruxportmgrwidget.h"
#include "untilidle.h"

using editorbench::fail;
using editorbench::window;

namespace {

constexpr int kShownPorts = 20;
constexpr int kShownInputs = kShownPorts / 2;

// The version of 20 ports shown afresh, its last input selected, `count` input ports copied to
// the clipboard (their names taken, as copies of a version's own ports are).
void prepareToPaste(int count)
{
    editorbench::openUnlessOpen(editorbench::sizesFile({ { kShownPorts, 10 } }));
    window().onVersionSelected(1, false);
    benchsupport::untilIdle();
    QRUVSelectionFrame* lastInput = window().portManager()->frameAt(kShownInputs);
    if (!lastInput || !lastInput->portBanner() || !lastInput->isInput())
        fail("no last input row");
    lastInput->select(true);
    auto data = std::make_unique<QMimeData>();
    ruxeditor::toMimeData(
        ruxeditor::PortMimeData(benchsupport::generatedVersion(1, 2 * count, 0).inputPorts), *data);
    qruv::setMimeData(data.release());
    benchsupport::untilIdle();
}

double timedPaste(int count)
{
    prepareToPaste(count);
    const std::size_t before = window().portManager()->inputPorts().size();
    const double seconds = benchsupport::secondsOf([] { editorbench::trigger("paste"); });
    if (window().portManager()->inputPorts().size() != before + std::size_t(count))
        fail("the paste did not add the ports");
    return seconds;
}

double timedUndoOfPaste(int count)
{
    prepareToPaste(count);
    editorbench::trigger("paste");
    const double seconds = benchsupport::secondsOf([] { editorbench::trigger("undo"); });
    if (window().portManager()->inputPorts().size() != std::size_t(kShownInputs))
        fail("the undo did not take the ports away");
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

} // namespace

BENCHMARK(BM_PastePorts)->ArgName("ports")->Arg(3000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_UndoPaste)->ArgName("ports")->Arg(3000)->Unit(benchmark::kMillisecond)->UseManualTime();
