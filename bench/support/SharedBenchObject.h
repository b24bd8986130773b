#pragma once

#include "BenchMain.h"

#include <benchmark/benchmark.h>

#include <memory>

// The one object of type T the benchmarks of a program share: made by the
// first that asks, dropped once all have run. Null, and the benchmark
// skipped with `failure`, when it is not ready.
template <class T> T* SharedBenchObject(benchmark::State& state, const char* failure) {
    static std::unique_ptr<T> shared;
    if (!shared) {
        shared = std::make_unique<T>();
        AtBenchmarksEnd([] { shared.reset(); });
    }
    if (shared->ready)
        return shared.get();
    state.SkipWithError(failure);
    return nullptr;
}
