// How long the counting search takes per bounds pair, and per exercise found.
#include <benchmark/benchmark.h>

#include "search.h"

static void countExercises(benchmark::State& state) {
    const Bounds b{static_cast<int>(state.range(0)), static_cast<int>(state.range(1))};
    std::int64_t found = 0;
    for (auto _ : state) {
        found = searchExercises(b, nullptr);
        benchmark::DoNotOptimize(found);
    }
    state.counters["exercises"] = static_cast<double>(found);
    // Seconds per exercise, shown in ns.
    state.counters["per_exercise"] = benchmark::Counter(
        static_cast<double>(found) * state.iterations(), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(countExercises)->Args({-5, 5})->Args({-8, 8})->Args({-10, 10})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
