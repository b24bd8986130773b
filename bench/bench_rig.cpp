// The rig link: how long a frequency turned on the rig (served by rigctld)
// takes to reach the entry panel's hand-over, and what polling costs in CPU
// at the panel's one-second interval. Needs rigctld on the path.
#include "RigctldServer.h"
#include "core/FrequencyConversion.h"
#include "data/TAdm.h"
#include "station/rig/HamlibModelList.h"
#include "station/rig/HamlibRig.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/RigX.h"
#include "station/rig/TOmniRigX.h"
#include "station/rig/TfmOmniRig.h"
#include "widgets/FormStorage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>

namespace {

// Runs the event loop until the condition holds or the time is up.
bool WaitFor(const std::function<bool()>& done, int ms) {
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::usleep(200);
    }
    return true;
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

RigSettings NetRig(const RigctldServer& server, int intervalMs) {
    RigSettings s;
    s.Model = NetRigctlModel();
    s.Port = server.Address();
    s.PollIntervalMs = intervalMs;
    return s;
}

// Another program turns the rig; the time until the panel hands the new frequency on.
void RigFrequencyToEntry(benchmark::State& state) {
    const int intervalMs = static_cast<int>(state.range(0));
    QTemporaryDir home;
    qputenv("VORNIK_HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    RigctldServer server;
    if (!server.Start()) {
        state.SkipWithError("rigctld did not start");
        return;
    }
    TAdm adm({QStringLiteral("vornik")});
    FormStorage storage;
    NetRig(server, intervalMs).Save(storage, 1);
    TOmniRigX omniRig;
    TfmOmniRig panel(omniRig, storage, adm);
    panel.CatWanted = [] { return true; };
    panel.KhzTextOfMhz = [](const QString& text) { return FrequencyToKhzText(text); };
    int handed = 0;
    QObject::connect(&panel, &TfmOmniRig::FrequencyChanged, [&handed](int hz) { handed = hz; });
    // The panel reads its rig settings at connect; the poll interval is the benchmark's.
    omniRig.Connect(NetRig(server, intervalMs), RigSettings{});
    adm.CatActive = true;
    if (!WaitFor([&] { return omniRig.Rig1.Status() == int(RigStatus::Online); }, 10000)) {
        state.SkipWithError("rigctld not reached");
        return;
    }
    HamlibRig other;
    QString error;
    other.Open(NetRig(server, intervalMs), error);
    int hz = 14000000;
    for (auto _ : state) {
        hz += 100;
        QElapsedTimer timer;
        timer.start();
        other.SetFrequency(OmniRigParam::FREQ, hz, error);
        WaitFor([&] { return handed == hz; }, 10000);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
    }
    omniRig.Disconnect();
}
BENCHMARK(RigFrequencyToEntry)
    ->Arg(1000)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// The share of one CPU the program spends polling one rig at the interval.
void PollingCpu(benchmark::State& state) {
    const bool network = state.range(0) == 1;
    RigctldServer server;
    if (network && !server.Start()) {
        state.SkipWithError("rigctld did not start");
        return;
    }
    RigX rig(1);
    RigSettings settings = network ? NetRig(server, 1000) : RigSettings{};
    if (!network) {
        settings.Model = DummyRigModel();
        settings.PollIntervalMs = 1000;
    }
    rig.Start(settings);
    WaitFor([&] { return rig.Status() == int(RigStatus::Online); }, 10000);
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpuStart = ProcessCpuSeconds();
        QElapsedTimer timer;
        timer.start();
        // Idle in the event loop, as the program does between clock ticks.
        QEventLoop idle;
        QTimer::singleShot(10000, &idle, &QEventLoop::quit);
        idle.exec();
        cpu += ProcessCpuSeconds() - cpuStart;
        wall += timer.nsecsElapsed() / 1e9;
    }
    state.counters["cpu_percent"] = 100.0 * cpu / wall;
    rig.Stop();
}
BENCHMARK(PollingCpu)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
