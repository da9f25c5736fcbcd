// The editor's speed on large definitions, each figure against a floor measured in the same
// run, in the same iterations where it can be (the "ratio" counter, with its limit). A step
// ends when the window is idle: nothing posted left to deliver and the last paint done.
//
// - BM_OpenAndShow: opening the generated large definition (50 versions × 200 ports × 100
//   parameters) and showing its newest version in the window, against reading and parsing
//   the same file alone (at most 3).
// - BM_SwitchVersion: picking another version in the tool bar's selector, against opening the
//   file and showing its newest version (at most 1.5).
// - BM_ShowVersion: showing a version of `ports` ports, against showing one of 200 ports
//   (at most 15 for 2,000; linear is 10); "row_kB" is the memory a row of the large version
//   keeps allocated (at most 20).
// - BM_PortRenameUndoRedo: one port rename, its undo and its redo on a version of `ports`
//   ports, against the same on a version of 100 ports (at most 2.5).
// - BM_ParameterRenameUndoRedo: one parameter rename in the builder, undo and redo with
//   `parameters` parameters, against the same with 100 (at most 2).
// - BM_PortSelection: one Ctrl-click adding a row to the selection of a list of `ports` rows,
//   against one plain click making a row of that list the primary one (at most 1.5).
// - BM_ClearSelection: one plain click on a row of a list of `ports` rows all selected, which
//   leaves that row alone selected, against one plain click making a row of that list the
//   primary one (at most 3: each row is deselected once, the selection announced once).
// - BM_ColdStart: velmora started until its start page is on screen, against a bare
//   QMainWindow program with a menu and a line of text started the same way (at most 2).
//   Each reports its window on screen on its standard output, and then quits.
//
// The paste benchmarks are in paste_bench.cpp, the steps both share in editorsteps.h.
//
// It runs on the platform QT_QPA_PLATFORM names, offscreen when none is set; on a real
// display under Xvfb: xvfb-run -a env QT_QPA_PLATFORM=xcb build/bench/editor/bench_editor
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

#include <algorithm>
#include <limits>
#include <memory>

#include "againstfloor.h"
#include "editorsteps.h"
#include "generateddefinitions.h"
#include "heapinuse.h"
#include "qruvapplicationoperationstack.h"
#include "qruvcombobox.h"
#include "qruvguibuildercontroller.h"
#include "qruvlineedit.h"
#include "qruvmodalresponder.h"
#include "qruvparameterdefinitioneditor.h"
#include "qruvselectionframe.h"
#include "quitwhenshown.h"
#include "ruxeditorstartup.h"
#include "ruxeditorversionselector.h"
#include "ruxeditorwindow.h"
#include "ruxportconfigurationwidget.h"
#include "ruxportmgrwidget.h"
#include "transformerjson.h"
#include "untilidle.h"
#include "widgetbenchmarks.h"

using ui::xform::def::Transformer;

using editorbench::emptyWindow;
using editorbench::fail;
using editorbench::openAndShow;
using editorbench::scratch;
using editorbench::showVersion;
using editorbench::sizesFile;
using editorbench::window;

namespace {

const benchsupport::GeneratedFiles& generatedFiles()
{
    static const benchsupport::GeneratedFiles files = [] {
        benchsupport::GeneratedFiles written = benchsupport::writeGeneratedFiles(scratch().path());
        if (written.large.isEmpty() || written.small.isEmpty())
            fail("the generated definitions could not be written");
        return written;
    }();
    return files;
}

Transformer readAndParse(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("the definition could not be read");
    QList<QString> errors;
    Transformer read = ui::xform::def::toTransformer(file.readAll(), errors);
    if (!errors.isEmpty())
        fail("the definition did not parse");
    return read;
}

void BM_OpenAndShow(benchmark::State& state)
{
    const QString path = generatedFiles().large;
    benchsupport::againstTimedFloor(
        state,
        [&] {
            emptyWindow();
            return benchsupport::secondsOf([&] { openAndShow(path); });
        },
        [&] { return benchsupport::secondsOf([&] { return readAndParse(path); }); });
}

void BM_SwitchVersion(benchmark::State& state)
{
    const QString path = generatedFiles().large;
    QRUVComboBox* selector = window().versionSelector()->comboBox();
    benchsupport::againstTimedFloor(
        state,
        [&] {
            openAndShow(path);
            // The user's pick: the second entry, the version below the newest.
            const double seconds = benchsupport::secondsOf([&] {
                selector->setCurrentIndex(1);
                benchsupport::untilIdle();
            });
            if (window().currentVersion() != 49)
                fail("the selector did not switch the version");
            return seconds;
        },
        [&] {
            emptyWindow();
            return benchsupport::secondsOf([&] { openAndShow(path); });
        });
}

constexpr int kShownFloorPorts = 200;

// Shows version 1 of the file (`ports` ports) or version 2 (`kShownFloorPorts`) after the
// empty version 3; the seconds of the showing. `rowBytes` gets the memory each row keeps
// allocated.
double showFromEmpty(int version, int ports, double& rowBytes)
{
    showVersion(3);
    const std::size_t before = benchsupport::heapInUse();
    const double seconds = benchsupport::secondsOf([&] { showVersion(version); });
    const std::size_t after = benchsupport::heapInUse();
    if (window().portManager()->inputPorts().size() + window().portManager()->outputPorts().size()
        != std::size_t(ports))
        fail("the version did not show its ports");
    rowBytes = (double(after) - double(before)) / ports;
    return seconds;
}

void BM_ShowVersion(benchmark::State& state)
{
    const int ports = static_cast<int>(state.range(0));
    openAndShow(sizesFile({ { 0, 10 }, { kShownFloorPorts, 10 }, { ports, 10 } }));
    // The least of the runs: the first showing also fills caches the later ones share.
    double rowBytes = std::numeric_limits<double>::max();
    benchsupport::againstTimedFloor(
        state,
        [&] {
            double bytes = 0;
            const double seconds = showFromEmpty(1, ports, bytes);
            rowBytes = std::min(rowBytes, bytes);
            return seconds;
        },
        [&] {
            double bytes = 0;
            return showFromEmpty(2, kShownFloorPorts, bytes);
        });
    state.counters["row_kB"] = benchmark::Counter(rowBytes / 1024);
}

constexpr int kSmallCount = 100;
constexpr int kStepsPerRun = 10;

// Types a new name into `name` (its text with `suffix` added, numbered by the step), commits it,
// undoes and redoes that, `kStepsPerRun` times; the seconds of those steps.
template <class Commit> double timedRenameSteps(QLineEdit& name, const QString& suffix, Commit commit)
{
    QRUVApplicationOperationStack* stack = window().operationStack();
    const QString original = name.text();
    const double seconds = benchsupport::secondsOf([&] {
        for (int step = 0; step < kStepsPerRun; ++step) {
            name.setText(original + suffix.arg(step));
            commit();
            benchsupport::untilIdle();
            stack->undo();
            benchsupport::untilIdle();
            stack->redo();
            benchsupport::untilIdle();
        }
    });
    if (stack->undoCount() != kStepsPerRun)
        fail("the renames were not recorded");
    return seconds;
}

// Renames the `index`-th input port through its pane and commits, undoes and redoes that,
// `kStepsPerRun` times; the seconds of those steps.
double renamePortSteps(int version, int index)
{
    showVersion(version);
    RuxPortMgrWidget* panel = window().portManager();
    QRUVSelectionFrame* row = panel->frameAt(1 + index);
    if (!row || !row->portBanner())
        fail("no such port row");
    row->select(true);
    benchsupport::untilIdle();
    QLineEdit* name = panel->inputPane()->nameEdit();
    return timedRenameSteps(*name, QStringLiteral("_renamed%1"), [panel] {
        bool invalid = false;
        if (panel->endOperation(invalid) != 0)
            fail("the rename was not committed");
    });
}

void BM_PortRenameUndoRedo(benchmark::State& state)
{
    const int ports = static_cast<int>(state.range(0));
    openAndShow(sizesFile({ { kSmallCount, 10 }, { ports, 10 } }));
    benchsupport::againstTimedFloor(
        state, [&] { return renamePortSteps(1, ports / 4); },
        [&] { return renamePortSteps(2, kSmallCount / 4); });
    state.counters["step_us"] = benchmark::Counter(state.counters["ms"] * 1e3 / (3 * kStepsPerRun));
}

// Renames the `index`-th parameter of the form through the builder's pane and commits,
// undoes and redoes that, `kStepsPerRun` times; the seconds of those steps.
double renameParameterSteps(int version, int index)
{
    showVersion(version);
    QRUVGuiBuilderController* builder = window().builderController();
    const QString original = builder->formDefinition().parameters.at(index).name;
    builder->selectParameters({ original });
    benchsupport::untilIdle();
    QLineEdit* name = builder->definitionEditor()->nameEdit();
    return timedRenameSteps(*name, QStringLiteral("_RENAMED%1"), [builder] { builder->commitChanges(); });
}

void BM_ParameterRenameUndoRedo(benchmark::State& state)
{
    const int parameters = static_cast<int>(state.range(0));
    openAndShow(sizesFile({ { 10, kSmallCount }, { 10, parameters } }));
    benchsupport::againstTimedFloor(
        state, [&] { return renameParameterSteps(1, parameters / 2); },
        [&] { return renameParameterSteps(2, kSmallCount / 2); });
    state.counters["step_us"] = benchmark::Counter(state.counters["ms"] * 1e3 / (3 * kStepsPerRun));
}

// A click on the row at `position` of the port list, with `modifiers`, and what it queued.
void clickRow(int position, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(window().portManager()->frameAt(position), Qt::LeftButton, modifiers);
    benchsupport::untilIdle();
}

// The header row alone selected, as after showing the version, untimed.
void selectHeaderAlone()
{
    window().portManager()->selectHeader();
    benchsupport::untilIdle();
}

int portRowCount()
{
    const RuxPortMgrWidget* panel = window().portManager();
    return static_cast<int>(panel->inputPorts().size() + panel->outputPorts().size());
}

// Clicks the first port row of the version shown, then Ctrl-clicks every other row into the
// selection; the seconds of the Ctrl-clicks.
double ctrlClickEveryRow()
{
    selectHeaderAlone();
    const int rows = portRowCount();
    clickRow(1, Qt::NoModifier);
    const double seconds = benchsupport::secondsOf([&] {
        for (int position = 2; position <= rows; ++position)
            clickRow(position, Qt::ControlModifier);
    });
    if (window().portManager()->selectedPorts(false).size() != rows)
        fail("the clicks did not select every row");
    return seconds;
}

// Plain clicks making rows spread over the version shown the primary one, each with the
// header row selected before; the seconds of one click, on average.
double primaryClick()
{
    constexpr int kClicks = 20;
    const int rows = portRowCount();
    double seconds = 0;
    for (int click = 0; click < kClicks; ++click) {
        selectHeaderAlone();
        const int position = 1 + click * (rows - 1) / (kClicks - 1);
        seconds += benchsupport::secondsOf([&] { clickRow(position, Qt::NoModifier); });
        if (window().portManager()->selectedPorts(false).size() != 1)
            fail("the click did not select its row alone");
    }
    return seconds / kClicks;
}

void BM_PortSelection(benchmark::State& state)
{
    const int ports = static_cast<int>(state.range(0));
    openAndShow(sizesFile({ { ports, 10 } }));
    // One Ctrl-click against one primary click.
    benchsupport::againstTimedFloor(
        state, [] { return ctrlClickEveryRow(); }, [] { return primaryClick(); }, ports - 1);
    state.counters["click_us"] = benchmark::Counter(state.counters["ms"] * 1e3 / (ports - 1));
}

// Every row selected by Ctrl-clicks, untimed, then one plain click on a row in the middle of
// the list, which leaves that row alone selected; the seconds of that click.
double clickClearingSelection()
{
    ctrlClickEveryRow();
    const int position = portRowCount() / 2;
    const double seconds
        = benchsupport::secondsOf([&] { clickRow(position, Qt::NoModifier); });
    const QList<QRUVSelectionFrame*> selected = window().portManager()->selectedFrames(false);
    if (selected.size() != 1 || selected.constFirst() != window().portManager()->frameAt(position)
        || !selected.constFirst()->isSelectedPrimary())
        fail("the click did not leave its row alone selected");
    return seconds;
}

void BM_ClearSelection(benchmark::State& state)
{
    const int ports = static_cast<int>(state.range(0));
    openAndShow(sizesFile({ { ports, 10 } }));
    // The click that clears the selection against one primary click.
    benchsupport::againstTimedFloor(
        state, [] { return clickClearingSelection(); }, [] { return primaryClick(); });
}

// Starts `program` with the start-up measurement's switch; the seconds from the start until
// it reports its window on screen. Its quitting afterwards is waited for untimed.
double startUntilShown(const QString& program)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ruxeditor::kQuitWhenShownVariable), QStringLiteral("1"));
    // On the display the run measures on.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QGuiApplication::platformName());
    environment.insert(QStringLiteral("HOME"), scratch().path());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QByteArray output;
    const double seconds = benchsupport::secondsOf([&] {
        process.start(program, {});
        while (!output.contains("shown") && process.waitForReadyRead(60000))
            output += process.readAllStandardOutput();
    });
    if (!output.contains("shown") || !process.waitForFinished(60000) || process.exitCode() != 0)
        fail("a program did not start and quit once shown");
    return seconds;
}

void BM_ColdStart(benchmark::State& state)
{
    benchsupport::againstTimedFloor(
        state, [] { return startUntilShown(QStringLiteral(VELMORA_PROGRAM)); },
        [] { return startUntilShown(QStringLiteral(BARE_WINDOW_PROGRAM)); });
}

} // namespace

// The benchmarks that show a large version untimed in each iteration run a few iterations
// only: a run of their own long enough to count would show it hundreds of times.
BENCHMARK(BM_OpenAndShow)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SwitchVersion)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_ShowVersion)
    ->ArgName("ports")
    ->Arg(2000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_ShowVersion)
    ->ArgName("ports")
    ->Arg(10000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_PortRenameUndoRedo)
    ->ArgName("ports")
    ->Arg(2000)
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_ParameterRenameUndoRedo)
    ->ArgName("parameters")
    ->Arg(1000)
    ->Iterations(6)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_PortSelection)
    ->ArgName("ports")
    ->Arg(2000)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_ClearSelection)
    ->ArgName("ports")
    ->Arg(2000)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv)
{
    // Settings of the run's own, as a fresh user has none.
    qputenv("HOME", scratch().path().toLocal8Bit());
    if (!benchsupport::prepareWidgetBenchmarks(argc, argv))
        return 1;

    QApplication application(argc, argv);
    // As velmora's start-up does.
    ruxeditor::limitPaintingThreads();
    // A dialog no step expects stops the run instead of blocking it.
    ModalResponder responder;
    {
        RuxEditorWindow editor;
        editor.show();
        if (!QTest::qWaitForWindowExposed(&editor))
            fail("the editor window was not exposed");
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
