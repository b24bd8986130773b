// The links to outside programs on the program over a log of a million
// contacts: a contact WSJT-X logs, from its "QSO Logged" datagram to the row
// saved (the call analysis included), reported beside the aim of 300 ms; and
// a flood of 1,000 Decode datagrams a second with the longest the user
// interface went without handling events, beside the aim of 50 ms.
#include "BenchProgram.h"
#include "WsjtxDatagrams.h"
#include "app/NewQsoPanel.h"
#include "app/OutsideProgramCommands.h"
#include "app/TfmEditNewQso.h"
#include "logbook/grid/LogGridModel.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QUdpSocket>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

constexpr double kLoggedAimMs = 300.0;
constexpr double kStallAimMs = 50.0;

// The program with WSJT-X chosen and linked; null after the benchmark's error.
OutsideProgramCommands* LinkedWsjtx(benchmark::State& state, BenchProgram*& program) {
    program = BenchProgram::Get([&state](const QString& error) { state.SkipWithError(qPrintable(error)); });
    if (!program)
        return nullptr;
    auto* links = program->Window().findChild<OutsideProgramCommands*>();
    if (!links) {
        state.SkipWithError("no outside-program links");
        return nullptr;
    }
    if (!links->Wsjtx().IsListening()) {
        links->WSJTX1.trigger();
        links->DetDDEConnectBt.trigger();
    }
    if (!links->Wsjtx().IsListening()) {
        state.SkipWithError("the WSJT-X port is not open");
        return nullptr;
    }
    return links;
}

QString BenchCall(int n) {
    return QStringLiteral("DL%1WX").arg(n % 10) + QChar(u'A' + (n / 10) % 26) + QChar(u'A' + (n / 260) % 26);
}

void BM_WsjtxQsoLoggedToSavedRow(benchmark::State& state) {
    BenchProgram* program = nullptr;
    OutsideProgramCommands* links = LinkedWsjtx(state, program);
    if (!links)
        return;
    TfmEditNewQso& window = program->Window();
    NewQsoPanel& panel = *window.NewQSOPanel;
    QUdpSocket socket;
    const quint16 port = links->Wsjtx().Port();
    int n = 0;
    double total = 0;
    double worst = 0;
    for (auto _ : state) {
        const QString call = BenchCall(n++);
        socket.writeDatagram(WsjtxDatagram::Status(call, "FT8", "-12", "UA3AAA"), QHostAddress::LocalHost, port);
        socket.writeDatagram(WsjtxDatagram::Decode("UA3AAA " + call + " R-07"), QHostAddress::LocalHost, port);
        if (!BenchProgram::WaitFor([&] { return panel.Calling.text() == call; })) {
            state.SkipWithError("the Status datagram did not reach the entry");
            break;
        }
        const int rows = window.LogModel().rowCount();
        QElapsedTimer clock;
        clock.start();
        socket.writeDatagram(
            WsjtxDatagram::QsoLogged(call, "JO62", "-12", "-07", QDateTime::currentDateTimeUtc()),
            QHostAddress::LocalHost, port);
        if (!BenchProgram::WaitFor([&] { return window.LogModel().rowCount() == rows + 1; })) {
            state.SkipWithError("the logged contact was not saved");
            break;
        }
        const double seconds = clock.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        worst = std::max(worst, seconds);
    }
    if (state.iterations() > 0) {
        state.counters["x_of_300ms_aim"] = total / double(state.iterations()) * 1000.0 / kLoggedAimMs;
        state.counters["worst_ms"] = worst * 1000.0;
    }
}
BENCHMARK(BM_WsjtxQsoLoggedToSavedRow)->Unit(benchmark::kMillisecond)->Iterations(30)->UseManualTime();

// Two seconds of 1,000 Decode datagrams a second from another thread, as
// WSJT-X sends a busy band's decodes; a 5 ms timer of the user-interface
// thread notes the longest gap between its ticks.
void BM_WsjtxDecodeFloodWorstStall(benchmark::State& state) {
    BenchProgram* program = nullptr;
    OutsideProgramCommands* links = LinkedWsjtx(state, program);
    if (!links)
        return;
    const quint16 port = links->Wsjtx().Port();
    const QStringList messages = {"CQ DL1ABC JO62", "UA3AAA DL1ABC -12", "UA3AAA DL1ABC R-07", "DL1ABC OK1XYZ JO70",
                                  "CQ DX OK1XYZ JO70", "UA3AAA OK1XYZ RR73"};
    double worstMs = 0;
    int sentTotal = 0;
    for (auto _ : state) {
        std::atomic<bool> done = false;
        std::atomic<int> sent = 0;
        std::thread sender([&] {
            QUdpSocket socket;
            const auto start = std::chrono::steady_clock::now();
            for (int i = 0; i < 2000; ++i) {
                std::this_thread::sleep_until(start + std::chrono::microseconds(1000 * i));
                socket.writeDatagram(WsjtxDatagram::Decode(messages[i % messages.size()]), QHostAddress::LocalHost,
                                     port);
                ++sent;
            }
            done = true;
        });
        QElapsedTimer clock;
        clock.start();
        qint64 last = 0;
        qint64 worst = 0;
        QTimer tick;
        tick.setInterval(5);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            worst = std::max(worst, now - last);
            last = now;
        });
        tick.start();
        BenchProgram::WaitFor([&] { return done.load(); }, 60000);
        BenchProgram::WaitFor([] { return false; }, 200); // the last datagrams handled
        sender.join();
        worstMs = std::max(worstMs, worst / 1e6);
        sentTotal += sent;
    }
    state.counters["worst_stall_ms"] = worstMs;
    state.counters["x_of_50ms_aim"] = worstMs / kStallAimMs;
    state.counters["datagrams"] = sentTotal;
}
BENCHMARK(BM_WsjtxDecodeFloodWorstStall)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
