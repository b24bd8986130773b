#pragma once

#include <QString>

#include <functional>

class QEvent;
class QObject;

// Runs cleanup once the benchmarks are done, while the application object
// still exists: for windows and data modules a benchmark keeps between runs.
void AtBenchmarksEnd(std::function<void()> cleanup);

// One event the main thread's event loop handed out, with everything it ran
// (nested events, painting): its thread CPU time and its wall time.
struct EventSlice {
    const char* ReceiverClass = "";
    QString ReceiverName;
    int Type = 0;
    qint64 CpuNs = 0;
    qint64 WallNs = 0;
};
// Sees every outermost event of the main thread while set; unset by an empty function.
void WatchEventSlices(std::function<void(const EventSlice&)> watch);
// CPU time of the calling thread: its own work, whatever else runs on the machine.
qint64 ThreadCpuNs();
