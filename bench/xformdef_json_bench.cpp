// Reading and writing definitions as .ruxj, each against its floor measured in the same
// iterations: reading the bytes against QJsonDocument::fromJson of the same bytes, writing a
// definition against QJsonDocument::toJson of the same document (both indented). Run the
// Release build:
//     build-rel/bench/bench_xformdef_json
// Every benchmark's "ratio" counter is the definition's time over the floor's (read aim at
// most 1.5, write aim at most 1); its arguments are the versions, the ports per version and
// the parameters per version, so that growth shows. BM_ReadText reads the same bytes through
// the text form (decoded first), against the same floor.
#include <benchmark/benchmark.h>

#include <QJsonDocument>

#include <map>
#include <tuple>

#include "againstfloor.h"
#include "generateddefinitions.h"
#include "transformerjson.h"

using namespace ui::xform::def;
using namespace ui::param::def;

namespace {

// Three forms of one definition. The bytes are written from the transformer and the document is
// parsed from those bytes, so a benchmark and its floor work on the same content.
struct Sample
{
    Transformer transformer;
    QByteArray bytes;
    QJsonDocument document;
};

const Sample& sample(const benchmark::State& state)
{
    static std::map<std::tuple<int, int, int>, Sample> samples;
    const auto key = std::make_tuple(static_cast<int>(state.range(0)),
                                     static_cast<int>(state.range(1)),
                                     static_cast<int>(state.range(2)));
    auto it = samples.find(key);
    if (it == samples.end()) {
        Sample made;
        made.transformer = benchsupport::generatedDefinition(
            std::get<0>(key), std::get<1>(key), std::get<2>(key));
        made.bytes = toJsonByteArray(made.transformer, QJsonDocument::Indented);
        made.document = QJsonDocument::fromJson(made.bytes);
        if (made.bytes.isEmpty() || made.document.isNull())
            std::abort();
        it = samples.emplace(key, std::move(made)).first;
    }
    return it->second;
}

// An error aborts, so a read that gave up early cannot pass for a fast one.
Transformer readBytes(const QByteArray& bytes)
{
    QList<QString> errors;
    Transformer transformer = toTransformer(bytes, errors);
    if (!errors.isEmpty())
        std::abort();
    return transformer;
}

Transformer readText(const QByteArray& bytes)
{
    QList<QString> errors;
    // The decoding from UTF-8 happens inside the timed call, so the ratio of the text form
    // includes it.
    Transformer transformer = toTransformer(QString::fromUtf8(bytes), errors);
    if (!errors.isEmpty())
        std::abort();
    return transformer;
}

// The definition's step against its floor, with the file's size as a counter.
template <class Measured, class Floor>
void againstFloor(benchmark::State& state, qsizetype bytes, Measured measured, Floor floor)
{
    benchsupport::againstFloor(state, measured, floor);
    state.counters["MiB"] = benchmark::Counter(static_cast<double>(bytes) / 1048576.0);
}

void BM_Read(benchmark::State& state)
{
    // The sample is made or looked up before the timed loop, so building it costs the benchmark
    // nothing.
    const Sample& s = sample(state);
    againstFloor(state, s.bytes.size(), [&] { return readBytes(s.bytes); },
                 [&] { return QJsonDocument::fromJson(s.bytes); });
}

void BM_ReadText(benchmark::State& state)
{
    const Sample& s = sample(state);
    againstFloor(state, s.bytes.size(), [&] { return readText(s.bytes); },
                 [&] { return QJsonDocument::fromJson(s.bytes); });
}

void BM_Write(benchmark::State& state)
{
    // The floor's document was parsed when the sample was made, so both sides time writing alone.
    const Sample& s = sample(state);
    againstFloor(state, s.bytes.size(),
                 [&] { return toJsonByteArray(s.transformer, QJsonDocument::Indented); },
                 [&] { return s.document.toJson(QJsonDocument::Indented); });
}

// The order of the arguments must match the `range` indices that `sample` reads. The last two
// sizes differ only in the versions, 5 against 50, so time that grows linearly should rise about
// tenfold between them.
void sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgNames({"versions", "ports", "parameters"});
    benchmark->Args({1, 20, 10});
    benchmark->Args({5, 200, 100});
    benchmark->Args({50, 200, 100});
    benchmark->Unit(benchmark::kMillisecond)->UseManualTime();
}

} // namespace

BENCHMARK(BM_Read)->Apply(sizes);
BENCHMARK(BM_ReadText)->Apply(sizes);
BENCHMARK(BM_Write)->Apply(sizes);

BENCHMARK_MAIN();
