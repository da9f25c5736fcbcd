// Timing a measured step against its floor in the same iterations, alternating which goes
// first, so that the machine's load weighs on both alike.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <type_traits>

namespace benchsupport {

// Seconds `run` takes; what it answers is kept from the optimiser.
template <class Run> double secondsOf(Run&& run)
{
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    if constexpr (std::is_void_v<decltype(run())>)
        run();
    else
        benchmark::DoNotOptimize(run());
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs `measured` and `floor` once per iteration, in turns first; each answers the seconds
// its timed part took (either may prepare its state untimed first). The iteration time is
// the measured one's (benchmarks using it set UseManualTime). `floorScale` multiplies the
// floor's time (a floor that stands for several runs of a smaller step). Writes the counters
// "ms", "floor_ms" and "ratio" (measured over scaled floor).
template <class Measured, class Floor>
void againstTimedFloor(
    benchmark::State& state, Measured&& measured, Floor&& floor, double floorScale = 1.0)
{
    double floorSeconds = 0;
    double measuredSeconds = 0;
    bool floorFirst = true;
    for (auto _ : state) {
        double seconds = 0;
        if (floorFirst) {
            floorSeconds += floor();
            seconds = measured();
        } else {
            seconds = measured();
            floorSeconds += floor();
        }
        floorFirst = !floorFirst;
        measuredSeconds += seconds;
        state.SetIterationTime(seconds);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["floor_ms"] = benchmark::Counter(floorSeconds * floorScale * 1e3 / iterations);
    state.counters["ms"] = benchmark::Counter(measuredSeconds * 1e3 / iterations);
    state.counters["ratio"] = benchmark::Counter(measuredSeconds / (floorSeconds * floorScale));
}

// The same for steps timed whole: each run of `measured` and `floor` is timed as it is.
template <class Measured, class Floor>
void againstFloor(
    benchmark::State& state, Measured&& measured, Floor&& floor, double floorScale = 1.0)
{
    againstTimedFloor(
        state, [&] { return secondsOf(measured); }, [&] { return secondsOf(floor); }, floorScale);
}

} // namespace benchsupport
