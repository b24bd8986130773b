// Multi-user logging: frames reassembled from a stream cut at random places
// (bytes per second), one frame of 10,000 received contacts applied to a log
// of a million rows, and the time a contact takes from one station through
// the relay to another at 50 contacts a second, also with the relay inside a
// station that applies every contact to its log of a million rows.
#include "GridBenchLog.h"
#include "core/CommaText.h"
#include "core/QsoRecord.h"
#include "data/TAdm.h"
#include "data/log/LanMessages.h"
#include "logbook/lan/LanClient.h"
#include "logbook/lan/LanFrame.h"
#include "logbook/lan/LanRecordApplier.h"
#include "logbook/lan/LanRelay.h"
#include "logbook/lan/LanRelayHost.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QThread>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

namespace {

void BM_LanFrameReassembly(benchmark::State& state) {
    QRandomGenerator random(7);
    QByteArray stream;
    qint64 frames = 0;
    while (stream.size() < 100 * 1024 * 1024) {
        stream += LanFrame(QByteArray(random.bounded(100, 4000), 'x'));
        ++frames;
    }
    QList<qsizetype> cuts;
    for (qsizetype at = 0; at < stream.size(); at += random.bounded(1, 65536))
        cuts << at;
    cuts << stream.size();
    for (auto _ : state) {
        LanFrameReader reader;
        qint64 delivered = 0;
        for (qsizetype i = 0; i + 1 < cuts.size(); ++i)
            reader.Read(stream.mid(cuts[i], cuts[i + 1] - cuts[i]), [&](const QByteArray&) { ++delivered; });
        if (delivered != frames)
            state.SkipWithError("frames lost");
    }
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_LanFrameReassembly)->Unit(benchmark::kMillisecond);

// The "record" line of the i-th contact counted from the first day.
QString RecordLine(int i, const QDate& firstDay, const QString& logName) {
    QsoRecord qso;
    qso.CallSign = QStringLiteral("LAN%1").arg(i);
    qso.QSODate = firstDay.addDays(i / 1440);
    qso.QSOTime = QStringLiteral("%1:%2").arg(i / 60 % 24, 2, 10, QChar('0')).arg(i % 60, 2, 10, QChar('0'));
    qso.QSOBand = QStringLiteral("14.025");
    qso.DigiBand = 14;
    qso.QSOMode = QStringLiteral("CW");
    qso.OMQTH = QStringLiteral("Somewhere, far away");
    QStringList items;
    BuildLanRecordMessage(LanRowOf(qso), items, logName);
    return CommaText(items);
}

void BM_LanApplyTenThousandRecordsToAMillionQsoLog(benchmark::State& state) {
    static GridBenchLog log(1'000'000);
    TAdm& adm = *Adm();
    adm.CurrentLog.LogName = QStringLiteral("Bench");
    adm.CurrentLog.LogFileName = log.Table();
    QStringList lines;
    for (int i = 0; i < 10000; ++i) {
        lines << RecordLine(i, QDate(2036, 1, 1), adm.CurrentLog.LogName);
    }
    for (auto _ : state) {
        const LanApplyResult result = LanRecordApplier(adm).Apply(lines);
        state.PauseTiming();
        if (result.Added != lines.size())
            state.SkipWithError("rows were not added");
        QSqlQuery remove(adm.LogConnection());
        remove.exec(QStringLiteral("DELETE FROM \"%1\" WHERE QSODate >= '2036-01-01'").arg(log.Table()));
        state.ResumeTiming();
    }
    state.counters["rows/s"] = benchmark::Counter(double(lines.size()) * double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LanApplyTenThousandRecordsToAMillionQsoLog)->Unit(benchmark::kMillisecond)->Iterations(3);

// Runs the event loop until done() or 5 s.
bool Pump(const std::function<bool()>& done) {
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

void BM_LanRelayLatencyAtFiftyQsosASecond(benchmark::State& state) {
    const auto secret = [] { return QStringLiteral("bench"); };
    LanRelay relay(secret);
    relay.Start(QHostAddress::LocalHost, 0);
    relay.SetAdmitted({QStringLiteral("127.0.0.1")});
    LanClient sender(secret);
    LanClient receiver(secret);
    int received = 0;
    QObject::connect(&receiver, &LanClient::LinesReceived, [&] { ++received; });
    sender.Toggle(QStringLiteral("127.0.0.1"), QString::number(relay.Port()));
    receiver.Toggle(QStringLiteral("127.0.0.1"), QString::number(relay.Port()));
    if (!Pump([&] { return sender.IsConnected() && receiver.IsConnected(); })) {
        state.SkipWithError("no connection to the relay");
        return;
    }
    // Past the challenge: the first frame goes through.
    sender.SendLines({QStringLiteral("record,LogName=BENCH,CallSign=WARMUP")});
    Pump([&] { return received == 1; });
    std::vector<double> latencies;
    const QString line = QStringLiteral("record,LogName=BENCH,CallSign=DL1ABC,QSODate=2024-05-01,QSOTime=12:30,"
                                        "QSOBand=14.025,QSOMode=CW,DigiBand=14,OMQTH=\"Moscow, Russia\"");
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const int before = received;
        sender.SendLines({line});
        if (!Pump([&] { return received > before; })) {
            state.SkipWithError("a contact was lost");
            return;
        }
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        latencies.push_back(seconds);
        state.SetIterationTime(seconds);
        // Fifty contacts a second.
        Pump([&] { return clock.elapsed() >= 20; });
    }
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        state.counters["median ms"] = latencies[latencies.size() / 2] * 1000;
        state.counters["worst ms"] = latencies.back() * 1000;
    }
}
BENCHMARK(BM_LanRelayLatencyAtFiftyQsosASecond)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(250);

// The other stations, on a thread of their own as on other computers: the
// receiver notes the moment each contact reaches it.
class OtherStations {
public:
    OtherStations(quint16 port, const std::function<QString()>& secret) {
        anchor_.moveToThread(&thread_);
        thread_.start();
        On([&] {
            sender_ = std::make_unique<LanClient>(secret);
            receiver_ = std::make_unique<LanClient>(secret);
            QObject::connect(receiver_.get(), &LanClient::LinesReceived, [this] {
                lastArrival_ = std::chrono::steady_clock::now().time_since_epoch().count();
                ++received_;
            });
            sender_->Toggle(QStringLiteral("127.0.0.1"), QString::number(port));
            receiver_->Toggle(QStringLiteral("127.0.0.1"), QString::number(port));
        });
    }
    ~OtherStations() {
        On([this] {
            sender_.reset();
            receiver_.reset();
        });
        thread_.quit();
        thread_.wait();
    }
    bool Proven() {
        bool proven = false;
        On([&] { proven = sender_->IsProven() && receiver_->IsProven(); });
        return proven;
    }
    void Send(const QString& line) {
        On([&] { sender_->SendLines({line}); });
    }
    int Received() const { return received_.load(); }
    std::chrono::steady_clock::rep LastArrival() const { return lastArrival_.load(); }

private:
    void On(const std::function<void()>& work) {
        QMetaObject::invokeMethod(&anchor_, work, Qt::BlockingQueuedConnection);
    }

    QThread thread_;
    QObject anchor_;
    std::unique_ptr<LanClient> sender_;
    std::unique_ptr<LanClient> receiver_;
    std::atomic<int> received_{0};
    std::atomic<std::chrono::steady_clock::rep> lastArrival_{0};
};

// The relay runs in a station that is at work: its own client takes every
// contact and applies it to a log of a million rows on the window thread,
// while two other stations send and receive at 50 contacts a second.
void BM_LanRelayLatencyInAWorkingStation(benchmark::State& state) {
    static GridBenchLog log(1'000'000);
    TAdm& adm = *Adm();
    adm.CurrentLog.LogName = QStringLiteral("Bench");
    adm.CurrentLog.LogFileName = log.Table();
    const auto secret = [] { return QStringLiteral("bench"); };
    LanRelayHost relay(secret);
    relay.Start(QHostAddress::LocalHost, 0);
    relay.SetAdmitted({QStringLiteral("127.0.0.1")});
    LanClient host(secret);
    int applied = 0;
    QObject::connect(&host, &LanClient::LinesReceived, [&](const QStringList& lines) {
        applied += LanRecordApplier(adm).Apply(lines).Added;
    });
    host.Toggle(QStringLiteral("127.0.0.1"), QString::number(relay.Port()));
    OtherStations others(relay.Port(), secret);
    if (!Pump([&] { return host.IsProven() && others.Proven(); })) {
        state.SkipWithError("no connection to the relay");
        return;
    }
    std::vector<double> latencies;
    int sent = 0;
    for (auto _ : state) {
        const QString line = RecordLine(sent, QDate(2037, 1, 1), adm.CurrentLog.LogName);
        ++sent;
        QElapsedTimer clock;
        clock.start();
        const int before = others.Received();
        const auto start = std::chrono::steady_clock::now().time_since_epoch().count();
        others.Send(line);
        // The window thread keeps applying while the contact travels.
        if (!Pump([&] { return others.Received() > before; })) {
            state.SkipWithError("a contact was lost");
            return;
        }
        const double seconds = double(others.LastArrival() - start) *
                               std::chrono::steady_clock::period::num / std::chrono::steady_clock::period::den;
        latencies.push_back(seconds);
        state.SetIterationTime(seconds);
        Pump([&] { return clock.elapsed() >= 20; });
    }
    Pump([&] { return applied == sent; });
    QSqlQuery remove(adm.LogConnection());
    remove.exec(QStringLiteral("DELETE FROM \"%1\" WHERE QSODate >= '2037-01-01'").arg(log.Table()));
    std::sort(latencies.begin(), latencies.end());
    if (!latencies.empty()) {
        state.counters["median ms"] = latencies[latencies.size() / 2] * 1000;
        state.counters["p95 ms"] = latencies[latencies.size() * 95 / 100] * 1000;
        state.counters["worst ms"] = latencies.back() * 1000;
    }
    state.counters["applied"] = applied;
}
BENCHMARK(BM_LanRelayLatencyInAWorkingStation)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(250);

} // namespace
