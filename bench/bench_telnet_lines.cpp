// The text of a DX-cluster node cut into lines and routed: a 50 MB transcript
// of spot lines in the layout real nodes send, with forecasts, announcements,
// talk and telnet commands between them, read in blocks as a socket hands them
// over. Prints megabytes and lines per second.
#include "cluster/telnet/TelnetLineAssembler.h"
#include "cluster/telnet/TelnetSession.h"

#include "FakeClusterNode.h"

#include <benchmark/benchmark.h>

namespace {

constexpr qsizetype kTranscriptBytes = 50'000'000;

const QByteArray& Transcript() {
    static const QByteArray transcript = [] {
        const QByteArray calls[] = {"K1ABC", "UA9XYZ", "JA1ABC", "VK2DEF", "PY2GHI", "ZS6JKL", "EA8MNO", "9A1PQR"};
        const double khz[] = {1825.5, 3512.0, 7012.5, 10105.0, 14025.0, 18075.0, 21074.0, 24891.0, 28074.0, 50313.0};
        QByteArray all;
        all.reserve(kTranscriptBytes + 200);
        for (int i = 0; all.size() < kTranscriptBytes; ++i) {
            all += FakeClusterNode::Spot(i % 3 ? "W3LPL" : "DL1ABC-#", khz[i % 10], calls[i % 8],
                                         "CW 22 dB 24 WPM CQ", QByteArray::number(1000 + i % 1400).right(4) + 'Z');
            if (i % 50 == 0)
                all += "WWV de W0MU <18>:   SFI=150, A=5, K=1, No Storms -> No Storms\r\n";
            if (i % 70 == 0)
                all += "To ALL de G4ABC: contest this week\xff\xf1" "end\r\n";
            if (i % 90 == 0)
                all += "N0CALL de W1AW: see you on 20 m\r\n";
        }
        return all;
    }();
    return transcript;
}

template <typename Reader>
void ReadInBlocks(benchmark::State& state, Reader&& read) {
    const QByteArray& transcript = Transcript();
    const qsizetype block = state.range(0);
    qint64 lines = 0;
    for (auto _ : state) {
        lines = 0;
        for (qsizetype at = 0; at < transcript.size(); at += block)
            lines += read(QByteArrayView(transcript).sliced(at, std::min(block, transcript.size() - at)));
    }
    const double megabytes = double(transcript.size()) / 1e6;
    state.counters["MB_per_s"] = benchmark::Counter(megabytes * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["lines_per_s"] = benchmark::Counter(double(lines * state.iterations()), benchmark::Counter::kIsRate);
}

void BM_AssembleLines(benchmark::State& state) {
    TelnetLineAssembler assembler;
    ReadInBlocks(state, [&assembler](QByteArrayView bytes) { return assembler.Feed(bytes).size(); });
}
BENCHMARK(BM_AssembleLines)->Arg(1460)->Arg(16384)->Unit(benchmark::kMillisecond)->Iterations(3);

// Negotiation removed, lines cut, login answers checked and every line routed.
void BM_TelnetSession(benchmark::State& state) {
    TelnetSession session;
    session.Start({QStringLiteral("N0CALL"), QStringLiteral("N0CALL"), QStringLiteral("secret")});
    ReadInBlocks(state, [&session](QByteArrayView bytes) { return session.Feed(bytes).Lines.Node.size(); });
}
BENCHMARK(BM_TelnetSession)->Arg(1460)->Arg(16384)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
