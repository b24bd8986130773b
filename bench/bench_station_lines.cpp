// Station lines: how exactly the keyer keeps its schedule of dots and dashes
// while the machine is busy, and how long PTT takes from SetPtt to the line
// (a serial line in memory) and to the rig's PTT as rigctld reports it, also
// from the digital window's PTT handler.
// Needs rigctld on the path for the last one.
#include "RigctldServer.h"
#include "digimode/ScriptedEngine.h"
#include "digimode/transmit/PttHandler.h"
#include "station/keyer/KeyerTiming.h"
#include "station/keyer/TCWtype.h"
#include "station/lines/PttSwitch.h"
#include "station/lines/TLptPortConnection.h"
#include "station/rig/HamlibModelList.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/RigX.h"
#include "widgets/FormStorage.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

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

// Threads that keep every core busy while they live, perCore of them for each core.
class BusyMachine {
public:
    explicit BusyMachine(unsigned perCore = 1) {
        const unsigned count = perCore * std::max(2u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < count; ++i)
            threads_.emplace_back([this] {
                volatile double x = 1;
                while (!stop_)
                    x = std::sqrt(x + 1);
            });
    }
    ~BusyMachine() {
        stop_ = true;
        for (std::thread& t : threads_)
            t.join();
    }

private:
    std::atomic<bool> stop_ = false;
    std::vector<std::thread> threads_;
};

// 200 key-downs of "5" (five dots) at the speed given in characters a
// minute, with one, then two, busy threads for every core; each edge of the
// key line against the ideal schedule that starts 50 ms (the transmitter's
// lead) after the text is handed over, and each element's length against its
// own (the error an operator hears).
void KeyerSchedule(benchmark::State& state) {
    const int speed = static_cast<int>(state.range(0));
    const auto perCore = static_cast<unsigned>(state.range(1));
    const QString text(40, QLatin1Char('5'));
    KeyerTiming timing;
    timing.Speed = speed;
    std::vector<double> ideal; // ms after the text is handed over
    double at = 50;
    for (QChar c : text)
        for (const KeyStep& step : KeyingPlan::Character(c, timing)) {
            if (step.Down)
                ideal.push_back(at);
            at += step.Ms;
            if (step.Down)
                ideal.push_back(at);
        }
    double meanSum = 0, worst = 0, drift = 0, worstElement = 0, elementSum = 0;
    int elementsOver5Ms = 0, elementCount = 0;
    int runs = 0;
    for (auto _ : state) {
        std::mutex mutex;
        std::vector<Clock::time_point> edges;
        edges.reserve(ideal.size());
        TCWtype keyer;
        keyer.SetSpeed(speed);
        keyer.SetSound(false);
        keyer.KeyLine = [&](bool) {
            const auto now = Clock::now();
            const std::lock_guard lock(mutex);
            edges.push_back(now);
        };
        BusyMachine busy(perCore);
        const auto start = Clock::now();
        keyer.SendText(text);
        WaitFor([&] { return !keyer.IsSending() && !keyer.IsKeying(); }, 600000);
        if (edges.size() != ideal.size()) {
            state.SkipWithError("the keyer sent a different number of edges");
            return;
        }
        double sum = 0;
        for (size_t i = 0; i < edges.size(); ++i) {
            const double actual = std::chrono::duration<double, std::milli>(edges[i] - start).count();
            const double deviation = std::abs(actual - ideal[i]);
            sum += deviation;
            worst = std::max(worst, deviation);
        }
        double elements = 0;
        for (size_t i = 0; i + 1 < edges.size(); i += 2) {
            const double length = std::chrono::duration<double, std::milli>(edges[i + 1] - edges[i]).count();
            const double error = std::abs(length - (ideal[i + 1] - ideal[i]));
            elements += error;
            worstElement = std::max(worstElement, error);
            elementsOver5Ms += error > 5 ? 1 : 0;
            ++elementCount;
        }
        elementSum += elements / double(edges.size() / 2);
        drift = std::chrono::duration<double, std::milli>(edges.back() - start).count() - ideal.back();
        meanSum += sum / double(edges.size());
        ++runs;
    }
    state.counters["mean_dev_ms"] = meanSum / runs;
    state.counters["worst_dev_ms"] = worst;
    state.counters["drift_ms"] = drift;
    state.counters["mean_element_ms"] = elementSum / runs;
    state.counters["worst_element_ms"] = worstElement;
    // The share of elements more than 5 ms off: the worst alone may be the
    // machine's (a virtual machine's processor held by its host), not the keyer's.
    state.counters["elements_over_5ms_pct"] = 100.0 * elementsOver5Ms / std::max(1, elementCount);
}
BENCHMARK(KeyerSchedule)
    ->ArgsProduct({{60, 240}, {1, 2}})
    ->ArgNames({"cpm", "busy_per_core"})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The machine's own share of that error: a bare thread at the same
// real-time priority, woken at absolute deadlines 50 ms apart under the same
// load, and how late each wake-up comes. On a virtual machine whose host holds
// its processors now and then, no priority inside it helps against that.
void WakeUpBaseline(benchmark::State& state) {
    const auto perCore = static_cast<unsigned>(state.range(0));
    double worst = 0, sum = 0;
    int late5 = 0, count = 0;
    for (auto _ : state) {
        BusyMachine busy(perCore);
        std::thread sleeper([&] {
            sched_param param{};
            param.sched_priority = sched_get_priority_max(SCHED_FIFO);
            pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
            auto deadline = Clock::now();
            for (int i = 0; i < 400; ++i) {
                deadline += std::chrono::milliseconds(50);
                std::this_thread::sleep_until(deadline);
                const double late = std::chrono::duration<double, std::milli>(Clock::now() - deadline).count();
                worst = std::max(worst, late);
                sum += late;
                late5 += late > 5 ? 1 : 0;
                ++count;
            }
        });
        sleeper.join();
    }
    state.counters["mean_late_ms"] = sum / std::max(1, count);
    state.counters["worst_late_ms"] = worst;
    state.counters["late_over_5ms_pct"] = 100.0 * late5 / std::max(1, count);
}
BENCHMARK(WakeUpBaseline)->Arg(1)->Arg(2)->ArgName("busy_per_core")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

class MemoryLines : public SerialLines {
public:
    QString Device() const override { return QStringLiteral("/dev/memory"); }
    bool SetLine(Line, bool on) override {
        state = on;
        return true;
    }
    std::atomic<bool> state = false;
};

// SetPtt to the serial line's change, through the line driver's interface.
void PttToSerialLine(benchmark::State& state) {
    TLptPortConnection lpt(QStringList{});
    MemoryLines* lines = nullptr;
    PttSwitch ptt(lpt, [&lines](const QString&, QString*) -> std::unique_ptr<SerialLines> {
        auto made = std::make_unique<MemoryLines>();
        lines = made.get();
        return made;
    });
    PttSettings settings;
    settings.Port = QStringLiteral("/dev/memory");
    settings.CwPttLines = PttSettings::RtsLine;
    ptt.Apply(settings);
    bool on = false;
    for (auto _ : state) {
        on = !on;
        ptt.SetPtt(on);
        if (!lines || lines->state != on)
            state.SkipWithError("the line did not follow");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PttToSerialLine)->Unit(benchmark::kMicrosecond);

// rigctld's own PTT state, asked over a connection of its own.
bool RigctldPtt(QTcpSocket& socket, bool& on) {
    socket.write("t\n");
    if (!socket.waitForReadyRead(2000))
        return false;
    on = socket.readAll().trimmed() == "1";
    return true;
}

// A rig served by rigctld (keying itself), the link to it and a probe
// connection that asks rigctld for its PTT state.
struct RigctldRig {
    RigctldServer server{{"-P", "RIG"}};
    RigX rig{1};
    QTcpSocket probe;

    // Empty when ready; else why not.
    const char* Start() {
        if (!server.Start())
            return "rigctld did not start";
        rig.Start(RigSettings{.Model = NetRigctlModel(), .Port = server.Address(), .SerialSpeed = 0,
                              .PollIntervalMs = 1000, .PttType = {}});
        if (!WaitFor([&] { return rig.Status() == int(RigStatus::Online); }, 10000))
            return "rigctld not reached";
        probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(server.Port()));
        if (!probe.waitForConnected(5000))
            return "no probe connection";
        return nullptr;
    }
    ~RigctldRig() { rig.Stop(); }

    // Switches with ptt(on) until rigctld reports the new state, alternating on and off.
    void Measure(benchmark::State& state, const std::function<void(bool)>& ptt) {
        bool on = false;
        for (auto _ : state) {
            on = !on;
            ptt(on);
            bool reported = !on;
            while (reported != on)
                if (!RigctldPtt(probe, reported)) {
                    state.SkipWithError("rigctld did not answer");
                    return;
                }
        }
        state.SetItemsProcessed(state.iterations());
    }
};

// SetPtt with "Omni-rig Rig1" until rigctld reports the rig transmitting (and back).
void PttToRigctld(benchmark::State& state) {
    RigctldRig rigctld;
    if (const char* error = rigctld.Start()) {
        state.SkipWithError(error);
        return;
    }
    TLptPortConnection lpt(QStringList{});
    PttSwitch ptt(lpt);
    ptt.RigCatActive = [] { return true; };
    ptt.RigPtt = [&rigctld](bool on) { rigctld.rig.SetTx(on ? OmniRigParam::TX : OmniRigParam::RX); };
    PttSettings settings;
    settings.Port = PttSettings::RigPort;
    ptt.Apply(settings);
    rigctld.Measure(state, [&ptt](bool on) { ptt.SetPtt(on); });
}
BENCHMARK(PttToRigctld)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

// The digital window's OnPTT with "Omni-rig Rig2" stored, through the rig
// panel's chosen rig, until rigctld reports the rig transmitting (and back).
void DigitalOnPttToRigctld(benchmark::State& state) {
    RigctldRig rigctld;
    if (const char* error = rigctld.Start()) {
        state.SkipWithError(error);
        return;
    }
    QTemporaryDir folder;
    FormStorage storage(folder.filePath(QStringLiteral("registry.ini")));
    storage.SaveValue(QStringLiteral("MMvari1"), QStringLiteral("MMVARIstrPTTPort"), QStringLiteral("Omni-rig Rig2"));
    ScriptedEngine engine;
    TLptPortConnection lpt(QStringList{});
    PttSwitch lines(lpt);
    PttHandler handler(engine, storage, lines);
    handler.CatActive = [] { return true; };
    handler.SetRigParam = [&rigctld](int param) { rigctld.rig.SetTx(param); };
    rigctld.Measure(state, [&handler](bool on) { handler.MMVARIPTT(on ? 1 : 0); });
}
BENCHMARK(DigitalOnPttToRigctld)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

} // namespace
