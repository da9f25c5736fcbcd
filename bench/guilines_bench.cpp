// Tools > JSON Definition Conversion at scale, against reading the same text from its file as
// the dialog's Load File... does (the floor), measured in the same iterations. `lines` GUI lines
// of about 42 bytes each: 50,000 lines are a 2.1 MB file.
//
// - BM_GuiLinesToJson: the conversion proper, the lines prepared, read into a form and written
//   as compact JSON (JSONConversionDialog::jsonOf).
// - BM_DialogConversion: what the user waits for once the typing pauses or a file is loaded:
//   the dialog on show converts its input and shows the JSON (updateJson), painted.
//
// "ms" is one conversion (aim: well under a second at 50,000 lines); "ratio" is that over the
// floor, so that growth beyond the text's own cost shows. Run the Release build on the
// offscreen platform (the program sets it when none is set):
//     build-rel/bench/bench_guilines
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtTest>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "againstfloor.h"
#include "jsonconversiondialog.h"
#include "qruvcodeeditor.h"
#include "widgetbenchmarks.h"

namespace {

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "bench_guilines: %s\n", what);
    std::abort();
}

// Line `i` of a generated file: the mix a hand-written form has, parameters of several types
// with their defaults, a group now and then over earlier parameters, and the lines the dialog
// prepares (a leading "-", runs of blanks, a default that refers to a parameter).
QString generatedLine(int i)
{
    const QString n = QString::number(i);
    switch (i % 8) {
    case 0:
        return QStringLiteral("GUI TEXT NAME_%1 Name of feature %1").arg(n);
    case 1:
        return QStringLiteral("DEFAULT_VALUE NAME_%1 Feature %1").arg(QString::number(i - 1));
    case 2:
        return QStringLiteral("GUI OPTIONAL CHOICE STYLE_%1 Plain%Fancy,Fancy_style Style").arg(n);
    case 3:
        return QStringLiteral("-GUI INTEGER COUNT_%1 How many times  ").arg(n);
    case 4:
        return QStringLiteral("DEFAULT_VALUE COUNT_%1 $(NAME_%2)").arg(QString::number(i - 1), n);
    case 5:
        return QStringLiteral("GUI FILENAME OUT_%1 \"Text (*.txt)|*.txt\" Where to write").arg(n);
    case 6:
        return QStringLiteral("GUI CHECKBOX ON_%1 Switched on").arg(n);
    default:
        return QStringLiteral("GUI GROUP G_%1 NAME_%2%STYLE_%3 Group %1")
            .arg(n, QString::number(i - 7), QString::number(i - 5));
    }
}

// The generated file of `lines` lines, written once per size for the whole run.
const QString& generatedFile(int lines)
{
    static QTemporaryDir folder;
    static std::map<int, QString> files;
    auto it = files.find(lines);
    if (it == files.end()) {
        QStringList text;
        text.reserve(lines);
        for (int i = 0; i < lines; ++i)
            text.append(generatedLine(i));
        const QString path = folder.filePath(QStringLiteral("guilines-%1.txt").arg(lines));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(text.join(QLatin1Char('\n')).toUtf8()) < 0)
            fail("the generated GUI lines could not be written");
        it = files.emplace(lines, path).first;
    }
    return it->second;
}

// The whole file as text, as Load File... reads it.
QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        fail("the generated GUI lines could not be read");
    QTextStream in(&file);
    return in.readAll();
}

void fileSizeCounter(benchmark::State& state, const QString& path)
{
    state.counters["MiB"] = benchmark::Counter(static_cast<double>(QFile(path).size()) / 1048576.0);
}

void BM_GuiLinesToJson(benchmark::State& state)
{
    const QString& path = generatedFile(static_cast<int>(state.range(0)));
    const QString text = readText(path);
    benchsupport::againstFloor(
        state, [&] { return JSONConversionDialog::jsonOf(text).size(); },
        [&] { return readText(path).size(); });
    fileSizeCounter(state, path);
}

void BM_DialogConversion(benchmark::State& state)
{
    const QString& path = generatedFile(static_cast<int>(state.range(0)));
    // Two inputs in turns, so that every conversion shows another JSON.
    const QString texts[]
        = { readText(path), readText(path) + QStringLiteral("\nGUI TEXT ONE_MORE") };
    JSONConversionDialog dialog(nullptr);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog))
        fail("the dialog was not exposed");
    int turn = 0;
    benchsupport::againstTimedFloor(
        state,
        [&] {
            dialog.inputEditor()->setText(texts[turn++ % 2]);
            QCoreApplication::processEvents();
            return benchsupport::secondsOf([&] {
                dialog.updateJson();
                QCoreApplication::processEvents();
            });
        },
        [&] { return benchsupport::secondsOf([&] { return readText(path).size(); }); });
    if (dialog.outputEditor()->text().isEmpty())
        fail("the conversion gave no JSON");
    fileSizeCounter(state, path);
}

} // namespace

BENCHMARK(BM_GuiLinesToJson)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_DialogConversion)
    ->Arg(5000)
    ->Arg(20000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

int main(int argc, char** argv)
{
    // The dialog keeps its size in the settings: built-in defaults, nothing stored.
    if (!benchsupport::prepareWidgetBenchmarks(argc, argv))
        return 1;
    QApplication application(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
