#include <benchmark/benchmark.h>

#include "tube/colour_field.h"

static void BM_Placeholder(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(colourField.frontPlanes[0][0][0]);
}
BENCHMARK(BM_Placeholder);
