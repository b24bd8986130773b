#pragma once

#include <functional>

// Runs cleanup once the benchmarks are done, while the application object
// still exists: for windows and data modules a benchmark keeps between runs.
void AtBenchmarksEnd(std::function<void()> cleanup);
