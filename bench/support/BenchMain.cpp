// The one entry point of every benchmark program: an application object
// (drawing offscreen unless a platform is chosen) around the benchmark runner.
#include "BenchMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <benchmark/benchmark.h>

#include <ctime>
#include <utility>
#include <vector>

namespace {

// A function-local static is built on first use, so cleanups can be registered even during static
// initialization of another source file.
std::vector<std::function<void()>>& Cleanups() {
    static std::vector<std::function<void()>> cleanups;
    return cleanups;
}

std::function<void(const EventSlice&)>& SliceWatch() {
    static std::function<void(const EventSlice&)> watch;
    return watch;
}

// Times the outermost events of the main thread for WatchEventSlices.
class BenchApplication : public QApplication {
public:
    using QApplication::QApplication;

    // Measures an event only when a watch is set, no other delivery is under way on this thread
    // and the thread is the application's own. An event sent from inside a handler finds depth_ at
    // 1 and is delivered unmeasured, its time counting towards the outer slice.
    bool notify(QObject* receiver, QEvent* event) override {
        if (!SliceWatch() || depth_ > 0 || QThread::currentThread() != thread())
            return Deliver(receiver, event);
        EventSlice slice;
        // The receiver is described before delivery, because a handler may delete it.
        slice.ReceiverClass = receiver->metaObject()->className();
        slice.ReceiverName = receiver->objectName();
        slice.Type = int(event->type());
        const qint64 cpu = ThreadCpuNs();
        QElapsedTimer wall;
        wall.start();
        const bool handled = Deliver(receiver, event);
        slice.WallNs = wall.nsecsElapsed();
        slice.CpuNs = ThreadCpuNs() - cpu;
        // The handler may have unset the watch meanwhile, and calling an empty function would
        // throw.
        if (SliceWatch())
            SliceWatch()(slice);
        return handled;
    }

private:
    bool Deliver(QObject* receiver, QEvent* event) {
        ++depth_;
        // The destructor lowers the depth after notify has returned, and also when an exception
        // leaves it.
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{depth_};
        return QApplication::notify(receiver, event);
    }

    // Per thread: a worker's events never count as the main thread's.
    static thread_local int depth_;
};

thread_local int BenchApplication::depth_ = 0;

} // namespace

void AtBenchmarksEnd(std::function<void()> cleanup) {
    Cleanups().push_back(std::move(cleanup));
}

void WatchEventSlices(std::function<void(const EventSlice&)> watch) {
    SliceWatch() = std::move(watch);
}

qint64 ThreadCpuNs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

int main(int argc, char** argv) {
    // The platform is chosen when the application object is built, so the default must be set
    // before that.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Cleanups run in the order they were registered.
    for (const auto& cleanup : Cleanups())
        cleanup();
    return 0;
}
