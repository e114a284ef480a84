// Cost of the engine's millisecond clock, read by every layer many times a frame.
#include <benchmark/benchmark.h>

#include "engine/core/KMiscTools.h"

static void BM_GetMilliseconds(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(KMiscTools::getMilliseconds());
}
BENCHMARK(BM_GetMilliseconds);

static void BM_MakeFilePath(benchmark::State& state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(KMiscTools::makeFilePath("data/properties/default.xml"));
}
BENCHMARK(BM_MakeFilePath);
