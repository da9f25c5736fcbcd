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

#include <chrono>
#include <map>
#include <tuple>

#include "standardgroups.h"
#include "transformerjson.h"
#include "xformtemplates.h"

using namespace ui::xform::def;
using namespace ui::param::def;

namespace {

// Five kinds of parameter take turns by `i % 5`, so a definition exercises text, number, choice,
// checkbox and group code in equal shares when the count is a multiple of five. With 10
// parameters, indices 0 and 5 are texts, 1 and 6 numbers, 2 and 7 choices, 3 and 8 checkboxes, 4
// and 9 standard groups.
Parameter parameter(int i)
{
    switch (i % 5) {
    case 0: {
        Parameter p(QStringLiteral("TEXT_%1").arg(i), QStringLiteral("Text %1").arg(i),
                    Parameter::LiteralType{0}, TextSettings{}, QVariant(QStringLiteral("value")));
        p.supportedValueTypes = Parameter::SupportedValueTypes::fromInt(3);
        return p;
    }
    case 1: {
        NumberSettings number;
        number.realA = 0.0;
        number.realB = 100.5;
        return Parameter(QStringLiteral("NUMBER_%1").arg(i), QStringLiteral("Number %1").arg(i),
                         Parameter::LiteralType{0}, number, QVariant(i * 1.5));
    }
    case 2: {
        ChoiceSettings choice;
        choice.choices = std::vector<ChoiceElement>{
            ChoiceElement(QStringLiteral("a"), QStringLiteral("Choice A")),
            ChoiceElement(QStringLiteral("b"), QStringLiteral("Choice B")),
            ChoiceElement(QStringLiteral("c"), QStringLiteral("Choice C"))};
        return Parameter(QStringLiteral("CHOICE_%1").arg(i), QStringLiteral("Choice %1").arg(i),
                         Parameter::LiteralType{0}, DropdownSettings{},
                         QVariant(QStringLiteral("a")), {}, {}, {}, {}, {}, std::move(choice));
    }
    case 3: {
        CheckboxSettings check;
        check.valueA = QVariant(QStringLiteral("Yes"));
        check.valueB = QVariant(QStringLiteral("No"));
        Parameter p(QStringLiteral("CHECK_%1").arg(i), QStringLiteral("Check %1").arg(i),
                    Parameter::LiteralType{0}, check, QVariant(QStringLiteral("No")));
        // The condition compares with the choice parameter made just before this one: index 8
        // gives CHECK_8, which depends on CHOICE_7. The reference resolves because index `i - 1`
        // falls in case 2 whenever `i` falls in case 3; reordering the cases would break that.
        DynamicProperty<ParamVisibilityState> visibility;
        ConditionClause<ParamVisibilityState> clause;
        ui::condexpr::Equals<ui::condexpr::kUtf16> equals;
        equals.lhs = ui::condexpr::Text(QStringLiteral("$(CHOICE_%1)").arg(i - 1));
        equals.rhs = ui::condexpr::Text(QStringLiteral("b"));
        clause.condition = equals;
        clause.value = ParamVisibilityState{1};
        visibility.clauses.push_back(clause);
        p.visibility = visibility;
        return p;
    }
    default:
        return createGroupProcessingGroup();
    }
}

// `versions` versions, each with `ports` ports (half input, half output) and `parameters`
// parameters.
Transformer definition(int versions, int ports, int parameters)
{
    // One version is built in full and then reused, so the cost of making a definition hardly
    // depends on `versions`, while the written JSON grows with it.
    TransformerVersion version;
    version.comments = {QStringLiteral("A large definition for measuring.")};
    version.changeLog = {QStringLiteral("Generated.")};
    for (int line = 0; line < 30; ++line)
        version.executionTemplate.append(QStringLiteral("    FACTORY_DEF {*} Factory%1 $(XFORMER_NAME)").arg(line));
    for (int i = 0; i < parameters; ++i)
        version.form.parameters.push_back(parameter(i));
    // Each pass adds one input and one output port, so 20 ports become 10 of each; an odd count
    // loses its last port to the integer division.
    for (int i = 0; i < ports / 2; ++i) {
        InputPort input;
        input.name = QStringLiteral("Input%1").arg(i);
        input.description = QStringLiteral("Features for part %1").arg(i);
        version.inputPorts.push_back(input);
        OutputPort output;
        output.name = QStringLiteral("Output%1").arg(i);
        output.displayName = QStringLiteral("Output %1").arg(i);
        OutputPort::Attribute attribute;
        attribute.name = constantValue(QStringLiteral("_result%1").arg(i));
        attribute.type = OutputPort::AttrType{4};
        attribute.width = 200;
        output.attributes = {attribute, createRejectedAttributesAdded().front()};
        output.preservesAttributes.push_back({});
        version.outputPorts.push_back(output);
    }
    Transformer transformer;
    transformer.info.name = QStringLiteral("bench.large.Definition");
    transformer.info.categories = {QStringLiteral("Measuring")};
    // Versions are appended from the highest number down, so 5 versions are stored as 5, 4, 3, 2,
    // 1. They differ in nothing but that number.
    for (int v = versions; v >= 1; --v) {
        version.version = v;
        transformer.versions.append(version);
    }
    return transformer;
}

// Three forms of one definition. The bytes are written from the transformer and the document is
// parsed from those bytes, so a benchmark and its floor work on the same content.
struct Sample
{
    Transformer transformer;
    QByteArray bytes;
    QJsonDocument document;
};

// The samples are kept for the life of the process, because the library may call a benchmark
// function several times while it settles the iteration count. The returned reference stays valid
// when later sizes are added, since inserting into a std::map does not move its elements.
const Sample& sample(const benchmark::State& state)
{
    static std::map<std::tuple<int, int, int>, Sample> samples;
    const auto key = std::make_tuple(static_cast<int>(state.range(0)),
                                     static_cast<int>(state.range(1)),
                                     static_cast<int>(state.range(2)));
    auto it = samples.find(key);
    if (it == samples.end()) {
        Sample made;
        made.transformer = definition(std::get<0>(key), std::get<1>(key), std::get<2>(key));
        made.bytes = toJsonByteArray(made.transformer, QJsonDocument::Indented);
        made.document = QJsonDocument::fromJson(made.bytes);
        // A failed write or parse ends the run here, as timing an empty sample would still give
        // plausible numbers.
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

// Times `measured` and `floor` in the same iterations, alternating their order; the time
// reported is the measured one's.
template <class Measured, class Floor>
void againstFloor(benchmark::State& state, qsizetype bytes, Measured measured, Floor floor)
{
    using Clock = std::chrono::steady_clock;
    double floorSeconds = 0;
    double measuredSeconds = 0;
    bool floorFirst = true;
    for (auto _ : state) {
        // The result of `run()` is a temporary that dies at the end of its statement, before the
        // clock is read again. Freeing the transformer or the document is therefore part of the
        // time on both sides.
        const auto time = [](auto&& run) {
            const auto start = Clock::now();
            benchmark::DoNotOptimize(run());
            return std::chrono::duration<double>(Clock::now() - start).count();
        };
        double seconds = 0;
        // Whichever side runs second may profit from caches and freed memory the first one left
        // behind; changing places each iteration spreads that over both.
        if (floorFirst) {
            floorSeconds += time(floor);
            seconds = time(measured);
        } else {
            seconds = time(measured);
            floorSeconds += time(floor);
        }
        floorFirst = !floorFirst;
        measuredSeconds += seconds;
        // The loop's own clock would cover the floor as well. This value is reported only because
        // `sizes` turns on manual time, so a benchmark registered without it would show the sum of
        // both.
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = benchmark::Counter(floorSeconds * 1e3 / iterations);
    state.counters["ms"] = benchmark::Counter(measuredSeconds * 1e3 / iterations);
    // The ratio divides the total times instead of averaging the ratios: floors of 2 and 4 ms
    // against 3 and 6 ms give 9 / 6 = 1.5, and long iterations weigh more.
    state.counters["ratio"] = benchmark::Counter(measuredSeconds / floorSeconds);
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
