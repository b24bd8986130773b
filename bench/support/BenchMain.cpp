// The one entry point of every benchmark program: an application object
// (drawing offscreen unless a platform is chosen) around the benchmark runner.
#include "BenchMain.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <utility>
#include <vector>

namespace {

std::vector<std::function<void()>>& Cleanups() {
    static std::vector<std::function<void()>> cleanups;
    return cleanups;
}

} // namespace

void AtBenchmarksEnd(std::function<void()> cleanup) {
    Cleanups().push_back(std::move(cleanup));
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& cleanup : Cleanups())
        cleanup();
    return 0;
}
