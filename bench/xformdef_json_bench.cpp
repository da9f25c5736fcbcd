// Reading and writing a large definition as .ruxj, against the floor: QJsonDocument parsing
// and writing the same bytes, with no model conversion. Run:
//     build/bench/bench_xformdef_json
// The "ratio" counter of BM_DefinitionAgainstFloor is (definition read + write) / (floor)
// measured in the same iterations; the aim is at most 2.
#include <benchmark/benchmark.h>

#include <QJsonDocument>

#include <chrono>

#include "standardgroups.h"
#include "transformerjson.h"
#include "xformtemplates.h"

using namespace ui::xform::def;
using namespace ui::param::def;

namespace {

constexpr int kVersions = 50;
constexpr int kPorts = 200; // per version: half input, half output
constexpr int kParameters = 100;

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

Transformer largeDefinition()
{
    TransformerVersion version;
    version.comments = {QStringLiteral("A large definition for measuring.")};
    version.changeLog = {QStringLiteral("Generated.")};
    for (int line = 0; line < 30; ++line)
        version.executionTemplate.append(QStringLiteral("    FACTORY_DEF {*} Factory%1 $(XFORMER_NAME)").arg(line));
    for (int i = 0; i < kParameters; ++i)
        version.form.parameters.push_back(parameter(i));
    for (int i = 0; i < kPorts / 2; ++i) {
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
    for (int v = kVersions; v >= 1; --v) {
        version.version = v;
        transformer.versions.append(version);
    }
    return transformer;
}

const QByteArray& largeBytes()
{
    static const QByteArray bytes = toJsonByteArray(largeDefinition(), QJsonDocument::Indented);
    return bytes;
}

// What the editor does: decode the file, read the definition; write it indented.
QByteArray definitionRoundTrip(const QByteArray& bytes)
{
    QList<QString> errors;
    const Transformer transformer = toTransformer(QString::fromUtf8(bytes), errors);
    if (!errors.isEmpty())
        std::abort();
    return toJsonByteArray(transformer, QJsonDocument::Indented);
}

QByteArray floorRoundTrip(const QByteArray& bytes)
{
    return QJsonDocument::fromJson(bytes).toJson(QJsonDocument::Indented);
}

void BM_Floor(benchmark::State& state)
{
    const QByteArray& bytes = largeBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(floorRoundTrip(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_Definition(benchmark::State& state)
{
    const QByteArray& bytes = largeBytes();
    for (auto _ : state)
        benchmark::DoNotOptimize(definitionRoundTrip(bytes));
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// Both in the same iterations, alternating; the time reported is the definition's.
void BM_DefinitionAgainstFloor(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const QByteArray& bytes = largeBytes();
    double floorSeconds = 0;
    double definitionSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(floorRoundTrip(bytes));
        const auto middle = Clock::now();
        benchmark::DoNotOptimize(definitionRoundTrip(bytes));
        const auto end = Clock::now();
        floorSeconds += std::chrono::duration<double>(middle - start).count();
        const double definition = std::chrono::duration<double>(end - middle).count();
        definitionSeconds += definition;
        state.SetIterationTime(definition);
    }
    state.counters["floor_ms"] = benchmark::Counter(floorSeconds * 1e3 / state.iterations());
    state.counters["definition_ms"] =
        benchmark::Counter(definitionSeconds * 1e3 / state.iterations());
    state.counters["ratio"] = benchmark::Counter(definitionSeconds / floorSeconds);
    state.counters["MiB"] = benchmark::Counter(bytes.size() / 1048576.0);
}

} // namespace

BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Definition)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefinitionAgainstFloor)->Unit(benchmark::kMillisecond)->UseManualTime();

BENCHMARK_MAIN();
