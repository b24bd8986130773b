// A node replaying its history: 100,000 "DX de" lines (or 100,000 "To ALL"
// announcements) written to the cluster connection at once, through the node
// window, the spot store with its look-ups against the kept million-contact
// log set, and the spot grid. Reported: lines per second, the worst stall of
// the event loop while the burst is read (the longest gap between the ticks
// of a 1 ms timer), which the window must keep under 50 ms, and the longest
// single event of the window thread (a slice of the read, a repaint), whose
// CPU time must stay under 20 ms. VORNIK_BENCH_SLICES_MS=n lists every event
// of more than n ms of CPU time on stderr.
#include "BenchMain.h"
#include "SampledCallLogSet.h"
#include "cluster/spots/AdmSpotLookups.h"
#include "cluster/spots/TelnetSpotGrid.h"
#include "cluster/spots/TelnetSpotStore.h"
#include "cluster/telnet/TelnetConnection.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "core/FrequencyConversion.h"
#include "data/settings/SecretStore.h"
#include "data/settings/TIni.h"
#include "widgets/FormStorage.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int kSpots = 100000;
// The CPU time no single event of the window thread may take.
constexpr qint64 kSliceAimNs = 20000000;

// The burst as DXSpider lays its lines out, timed now.
QByteArray Burst(const QStringList& calls) {
    static const double kBandsKhz[] = {1820,  3510,  3600,  7010,  7074,  7150,  10110, 14010,
                                       14074, 14200, 18080, 21020, 21250, 24900, 28020, 28400};
    QRandomGenerator random(17);
    const QByteArray time = QDateTime::currentDateTimeUtc().toString(QStringLiteral("HHmm")).toLatin1() + 'Z';
    QByteArray burst;
    burst.reserve(kSpots * 80);
    for (int i = 0; i < kSpots; ++i) {
        const double khz = kBandsKhz[random.bounded(int(std::size(kBandsKhz)))] + random.bounded(300) / 10.0;
        const QByteArray freq = QByteArray::number(khz, 'f', 1);
        QByteArray line = "DX de SK" + QByteArray::number(random.bounded(40)) + "-#:";
        line = line.leftJustified(24 - freq.size(), ' ') + freq;
        line = line.leftJustified(26, ' ') + calls[random.bounded(int(calls.size()))].toLatin1();
        line = line.leftJustified(39, ' ') + "CW 12 dB 25 WPM CQ";
        burst += line.leftJustified(70, ' ') + time + "\r\n";
    }
    return burst;
}

// The announcement lines of a node's history, all in one write.
QByteArray AnnouncementBurst() {
    QByteArray burst;
    burst.reserve(kSpots * 64);
    for (int i = 0; i < kSpots; ++i)
        burst += "To ALL de G4ABC: announcement " + QByteArray::number(i) + " of the node's history\r\n";
    return burst;
}

// Reads a burst through the cluster panel, the spot store and the spot grid;
// done tells when every line of it was handled; dxPage shows the spot grid instead of the node window.
void ReadBurst(benchmark::State& state, const QByteArray& burst,
               const std::function<bool(int routedSpots, int routedAnnouncements)>& done, bool dxPage = false) {
    SampledCallLogSet* set = SampledCallLogSet::Kept(state, {97, 2000, 7});
    if (!set)
        return;
    QTemporaryDir folder;
    TIni ini;
    ini.SetFilename(folder.filePath(QStringLiteral("vornik.INI")));
    FormStorage storage(folder.filePath(QStringLiteral("registry.ini")), SecretStore::Backend::FileOnly);
    SecretStore secrets(SecretStore::Backend::FileOnly);
    TelnetPanel2 panel(ini, storage, secrets, folder.path() + QLatin1Char('/'));
    AdmSpotLookups lookups(set->adm, set->index, [] { return ConfirmationRules(); });
    TelnetSpotStore store(ProgramBandTable(), lookups);
    TelnetSpotGrid grid(store, ProgramBandTable(), storage);
    panel.SetSpotPage(&grid);
    panel.resize(1000, 600);
    panel.show();
    if (dxPage)
        panel.TelnetPageControl.setCurrentWidget(&panel.TabSheet6);
    // The window's first showing is over before the burst comes.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    int spots = 0;
    int announcements = 0;
    QObject::connect(&panel.Connection(), &TelnetConnection::SpotLinesReceived, &store,
                     [&store, &spots](const QStringList& lines) {
                         spots += int(lines.size());
                         store.LoadToTelnetDxClaster(lines);
                     });
    QObject::connect(&panel.Connection(), &TelnetConnection::LinesRouted, &panel,
                     [&announcements](const TelnetLineRouter::Batch& batch) {
                         announcements += int(batch.Announcements.size());
                     });
    QTcpServer node;
    node.listen(QHostAddress::LocalHost);
    // As DXSpider: a greeting and "login: " without a line end; once logged in, the history in one write.
    QObject::connect(&node, &QTcpServer::newConnection, &node, [&node, &burst] {
        while (QTcpSocket* client = node.nextPendingConnection()) {
            client->write("\r\nWelcome to the FAKE-1 DX cluster\r\n\r\nlogin: ");
            QObject::connect(client, &QTcpSocket::readyRead, client, [client, &burst] {
                if (client->canReadLine() && client->property("history").isNull()) {
                    client->setProperty("history", true);
                    client->write(burst);
                }
            });
        }
    });

    const double listOverMs = qEnvironmentVariable("VORNIK_BENCH_SLICES_MS", QStringLiteral("-1")).toDouble();
    bool bursting = false;
    int eventsOfBurst = 0;
    EventSlice worstSlice;
    qint64 worstSliceWallNs = 0;
    // On a virtual machine whose host takes the processor away unreported, a thread's CPU clock runs on
    // meanwhile: a rare long event may be the host's. The share of long events tells the two apart.
    int eventsOverAim = 0;
    int events = 0;
    WatchEventSlices([&](const EventSlice& slice) {
        if (!bursting)
            return;
        ++eventsOfBurst;
        ++events;
        if (slice.CpuNs > kSliceAimNs)
            ++eventsOverAim;
        if (slice.CpuNs > worstSlice.CpuNs)
            worstSlice = slice;
        worstSliceWallNs = std::max(worstSliceWallNs, slice.WallNs);
        if (listOverMs >= 0 && double(slice.CpuNs) / 1e6 > listOverMs)
        {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            // Its end on the monotonic clock, to find it in a profile.
            fprintf(stderr, "%s %s event %d (%d of the burst): %.1f ms CPU, %.1f ms, ended %ld.%09ld\n",
                    slice.ReceiverClass, qUtf8Printable(slice.ReceiverName), slice.Type, eventsOfBurst,
                    double(slice.CpuNs) / 1e6, double(slice.WallNs) / 1e6, long(now.tv_sec), now.tv_nsec);
        }
    });
    qint64 worstStallNs = 0;
    qint64 worstStallCpuNs = 0;
    QElapsedTimer sinceTick;
    qint64 cpuAtTick = 0;
    QTimer ticks;
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, &ticks, [&] {
        worstStallNs = std::max(worstStallNs, sinceTick.nsecsElapsed());
        const qint64 cpu = ThreadCpuNs();
        worstStallCpuNs = std::max(worstStallCpuNs, cpu - cpuAtTick);
        cpuAtTick = cpu;
        sinceTick.restart();
    });
    for (auto _ : state) {
        store.ClearSpots();
        spots = 0;
        announcements = 0;
        panel.Connection().ConnectToNode(QStringLiteral("127.0.0.1"), node.serverPort(),
                                         {QStringLiteral("N0CALL"), QStringLiteral("N0CALL"), QString()});
        sinceTick.start();
        cpuAtTick = ThreadCpuNs();
        ticks.start();
        bursting = true;
        eventsOfBurst = 0;
        while (!done(spots, announcements))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // The grid and the pages show the burst's end.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        bursting = false;
        ticks.stop();
        if (listOverMs >= 0)
            fprintf(stderr, "%d events in the burst\n", eventsOfBurst);
        panel.Connection().Disconnect();
    }
    state.SetItemsProcessed(state.iterations() * kSpots);
    // Wall time between two turns of the event loop; on a busy machine it includes time the
    // process waited for a core. The CPU time of the same gap is the window's own work.
    state.counters["worst_stall_ms"] = double(worstStallNs) / 1e6;
    state.counters["worst_stall_cpu_ms"] = double(worstStallCpuNs) / 1e6;
    state.counters["worst_event_cpu_ms"] = double(worstSlice.CpuNs) / 1e6;
    state.counters["worst_event_ms"] = double(worstSliceWallNs) / 1e6;
    state.counters["events_over_20ms_cpu"] = eventsOverAim;
    state.counters["events"] = events;
    state.SetLabel(QStringLiteral("longest: %1 %2 event %3")
                       .arg(QLatin1String(worstSlice.ReceiverClass), worstSlice.ReceiverName)
                       .arg(worstSlice.Type)
                       .toStdString());
    WatchEventSlices({});
    state.counters["rows"] = store.Model().rowCount();
    state.counters["node_lines"] = panel.TelnetMemo.document()->blockCount();
}

void BM_SpotBurst(benchmark::State& state) {
    SampledCallLogSet* set = SampledCallLogSet::Kept(state, {97, 2000, 7});
    if (!set)
        return;
    const QByteArray burst = Burst(set->Calls);
    ReadBurst(state, burst, [](int spots, int) { return spots >= kSpots; });
}
BENCHMARK(BM_SpotBurst)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// The same burst while the operator watches the spot grid.
void BM_SpotBurstOnDxPage(benchmark::State& state) {
    SampledCallLogSet* set = SampledCallLogSet::Kept(state, {97, 2000, 7});
    if (!set)
        return;
    const QByteArray burst = Burst(set->Calls);
    ReadBurst(state, burst, [](int spots, int) { return spots >= kSpots; }, true);
}
BENCHMARK(BM_SpotBurstOnDxPage)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_AnnouncementBurst(benchmark::State& state) {
    const QByteArray burst = AnnouncementBurst();
    ReadBurst(state, burst, [](int, int announcements) { return announcements >= kSpots; });
}
BENCHMARK(BM_AnnouncementBurst)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

namespace {

// What this machine's thread CPU clock says of work that takes well under a
// millisecond: on a virtual machine whose host takes the processor away
// unreported, the clock runs on meanwhile. The worst event above is to be read
// against this one's worst chunk, taken in the same run under the same load.
void BM_ThreadCpuClockBaseline(benchmark::State& state) {
    qint64 worstNs = 0;
    int overAim = 0;
    int chunks = 0;
    volatile double sink = 0;
    for (auto _ : state) {
        QElapsedTimer wall;
        wall.start();
        while (wall.elapsed() < 3000) {
            const qint64 start = ThreadCpuNs();
            for (int i = 0; i < 100000; ++i)
                sink = sink + i * 0.5;
            const qint64 taken = ThreadCpuNs() - start;
            worstNs = std::max(worstNs, taken);
            overAim += taken > kSliceAimNs ? 1 : 0;
            ++chunks;
        }
    }
    state.counters["chunks"] = chunks;
    state.counters["worst_chunk_cpu_ms"] = double(worstNs) / 1e6;
    state.counters["chunks_over_20ms_cpu"] = overAim;
}
BENCHMARK(BM_ThreadCpuClockBaseline)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
