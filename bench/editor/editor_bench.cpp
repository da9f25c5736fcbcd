// The editor's speed on large definitions, each figure against a floor measured in the same
// run, in the same iterations where it can be (the "ratio" counter, with its limit):
//
// - BM_OpenAndShow: opening the generated large definition (50 versions × 200 ports × 100
//   parameters) and showing its newest version in the window, against reading and parsing
//   the same file alone (at most 3).
// - BM_SwitchVersion: picking another version in the tool bar's selector, against opening the
//   file and showing its newest version (at most 1.5).
// - BM_PortRenameUndoRedo: one port rename, its undo and its redo on a version of `ports`
//   ports, against the same on a version of 100 ports (at most 1.3).
// - BM_ParameterRenameUndoRedo: one parameter rename in the builder, undo and redo with
//   `parameters` parameters, against the same with 100 (at most 1.3).
// - BM_PortSelection: Ctrl-clicking every row of a port list of `ports` rows into the
//   selection, against doing it `ports` / 100 times on a list of 100 rows (at most 1.5).
// - BM_ColdStart: velmora started until its start page is on screen, against a bare
//   QMainWindow program started the same way (at most 1.5).
//
// Run the Release build on the offscreen platform (the program sets it when none is set):
//     build-rel/bench/editor/bench_editor --benchmark_repetitions=3
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdlib>
#include <memory>

#include "againstfloor.h"
#include "generateddefinitions.h"
#include "qruvapplicationoperationstack.h"
#include "qruvcombobox.h"
#include "qruvguibuildercontroller.h"
#include "qruvlineedit.h"
#include "qruvmodalresponder.h"
#include "qruvparameterdefinitioneditor.h"
#include "qruvselectionframe.h"
#include "quitwhenshown.h"
#include "ruvsettingsmanager.h"
#include "ruxeditorversionselector.h"
#include "ruxeditorwindow.h"
#include "ruxportconfigurationwidget.h"
#include "ruxportmgrwidget.h"
#include "transformerjson.h"

using ui::xform::def::Transformer;

namespace {

// The folder the generated files go to, for the whole run.
QTemporaryDir& scratch()
{
    static QTemporaryDir folder;
    return folder;
}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "bench_editor: %s\n", what);
    std::abort();
}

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

// A definition of two versions, written once per size pair: version 2 of `smallPorts` ports
// and `smallParameters` parameters, version 1 of `largePorts` and `largeParameters`.
QString twoSizesFile(int smallPorts, int smallParameters, int largePorts, int largeParameters)
{
    const QString path = QDir(scratch().path())
                             .filePath(QStringLiteral("sizes_%1_%2_%3_%4.ruxj")
                                           .arg(smallPorts)
                                           .arg(smallParameters)
                                           .arg(largePorts)
                                           .arg(largeParameters));
    if (QFile::exists(path))
        return path;
    Transformer transformer;
    transformer.info.name = QStringLiteral("bench.sizes.Definition");
    transformer.versions.append(benchsupport::generatedVersion(2, smallPorts, smallParameters));
    transformer.versions.append(benchsupport::generatedVersion(1, largePorts, largeParameters));
    if (!benchsupport::writeDefinitionFile(transformer, path))
        fail("a definition of two sizes could not be written");
    return path;
}

RuxEditorWindow& window()
{
    RuxEditorWindow* shown = RuxEditorWindow::instance();
    if (!shown)
        fail("no editor window");
    return *shown;
}

// What is still queued (layouts, deferred rebuilds) belongs to the step that queued it.
void settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Opens `path` and shows its first version; stops the run when it does not show.
void openAndShow(const QString& path)
{
    window().openTransformer(path);
    settle();
    if (window().filePath() != path || window().isStartpageActive())
        fail("the definition did not open");
}

// Takes the open document out of the window, untimed, so that a step shows into an empty
// window rather than tearing the last one down.
void emptyWindow()
{
    window().portManager()->clearPorts();
    window().builderController()->setForm(ui::param::def::Form(), QString());
    window().operationStack()->clear();
    settle();
}

void showVersion(int version)
{
    if (window().currentVersion() != version)
        window().onVersionSelected(version, false);
    window().operationStack()->clear();
    settle();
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
                settle();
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
            stack->undo();
            stack->redo();
            settle();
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
    settle();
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
    openAndShow(twoSizesFile(kSmallCount, 10, ports, 10));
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
    settle();
    QLineEdit* name = builder->definitionEditor()->nameEdit();
    return timedRenameSteps(*name, QStringLiteral("_RENAMED%1"), [builder] { builder->commitChanges(); });
}

void BM_ParameterRenameUndoRedo(benchmark::State& state)
{
    const int parameters = static_cast<int>(state.range(0));
    openAndShow(twoSizesFile(10, kSmallCount, 10, parameters));
    benchsupport::againstTimedFloor(
        state, [&] { return renameParameterSteps(1, parameters / 2); },
        [&] { return renameParameterSteps(2, kSmallCount / 2); });
    state.counters["step_us"] = benchmark::Counter(state.counters["ms"] * 1e3 / (3 * kStepsPerRun));
}

// Clicks the first port row, then Ctrl-clicks every other row into the selection, `times`
// times (the selection cleared untimed in between); the seconds of the clicks.
double selectAllRows(int version, int times)
{
    showVersion(version);
    RuxPortMgrWidget* panel = window().portManager();
    const int rows = static_cast<int>(panel->inputPorts().size() + panel->outputPorts().size());
    double seconds = 0;
    for (int time = 0; time < times; ++time) {
        panel->selectHeader();
        settle();
        seconds += benchsupport::secondsOf([&] {
            QTest::mouseClick(panel->frameAt(1), Qt::LeftButton);
            for (int position = 2; position <= rows; ++position)
                QTest::mouseClick(panel->frameAt(position), Qt::LeftButton, Qt::ControlModifier);
            settle();
        });
        if (panel->selectedPorts(false).size() != rows)
            fail("the clicks did not select every row");
    }
    return seconds;
}

void BM_PortSelection(benchmark::State& state)
{
    const int ports = static_cast<int>(state.range(0));
    openAndShow(twoSizesFile(kSmallCount, 10, ports, 10));
    benchsupport::againstTimedFloor(
        state, [&] { return selectAllRows(1, 1); },
        [&] { return selectAllRows(2, ports / kSmallCount); });
}

// Starts `program` with the start-up measurement's switch and waits for it to end; the
// seconds from the start to the end.
double startUntilShown(const QString& program)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(ruxeditor::kQuitWhenShownVariable), QStringLiteral("1"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), scratch().path());
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    return benchsupport::secondsOf([&] {
        process.start(program, {});
        if (!process.waitForFinished(60000) || process.exitCode() != 0
            || !process.readAllStandardOutput().contains("shown"))
            fail("a program did not start and quit once shown");
    });
}

void BM_ColdStart(benchmark::State& state)
{
    benchsupport::againstTimedFloor(
        state, [] { return startUntilShown(QStringLiteral(VELMORA_PROGRAM)); },
        [] { return startUntilShown(QStringLiteral(BARE_WINDOW_PROGRAM)); });
}

} // namespace

BENCHMARK(BM_OpenAndShow)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_SwitchVersion)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_PortRenameUndoRedo)
    ->ArgName("ports")
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_ParameterRenameUndoRedo)
    ->ArgName("parameters")
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_PortSelection)
    ->ArgName("ports")
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_ColdStart)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_LOGGING_RULES"))
        qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
    // Settings of the run's own, as a fresh user has none.
    qputenv("HOME", scratch().path().toLocal8Bit());
    QStandardPaths::setTestModeEnabled(true);
    ui::core::SettingsManager::instance()->setUseBuiltInDefaults(true);

    QApplication application(argc, argv);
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
