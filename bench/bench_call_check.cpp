// The check of a received call against a log set of a million generated
// contacts, as the digital-mode window runs it at each word end on the
// user-interface thread: territory, worked status from the worked index, the
// call's own contacts from the call index, the status cache. Reported: the
// median and worst check when the cache does not know the call (half the
// calls are in the log) and the check of a call the cache answers.
#include "BenchMain.h"
#include "SampledCallLogSet.h"
#include "data/sql/SqlExecutor.h"
#include "digimode/recognition/AdmCallCheckSources.h"
#include "digimode/recognition/CallCheck.h"
#include "digimode/handover/EntryPanelLink.h"
#include "digimode/recognition/RxCallRecognition.h"
#include "digimode/recognition/RxWordRecognizer.h"
#include "widgets/FormStorage.h"
#include "lookup/LogSetWorkedIndex.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextCursor>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <algorithm>
#include <memory>
#include <vector>

namespace {


using BenchLogSet = SampledCallLogSet;

BenchLogSet* LogSet(benchmark::State& state) {
    return SampledCallLogSet::Kept(state, {211, 1000, 5});
}

CallCheckRequest Request(const QString& call, bool contest) {
    CallCheckRequest r;
    r.Call = call;
    r.OwnCall = QStringLiteral("UA3AAA");
    r.BandText = QStringLiteral("14.070");
    r.Mode = QStringLiteral("BPSK31");
    r.ContestMode = contest;
    r.Today = QDate::currentDate();
    return r;
}

// Every check a cache miss; argument 1 runs contest mode (the repeat walk).
void BM_CheckCallMiss(benchmark::State& state) {
    BenchLogSet* set = LogSet(state);
    if (!set)
        return;
    AdmCallCheckSources sources(set->adm);
    QStringList cache;
    CallCheck check(sources, cache);
    const CallCheckColors colors;
    const bool contest = state.range(0) == 1;
    std::vector<qint64> times;
    for (auto _ : state) {
        for (const QString& call : set->Calls) {
            cache.clear();
            QElapsedTimer one;
            one.start();
            benchmark::DoNotOptimize(check.Check(Request(call, contest), colors).Color);
            times.push_back(one.nsecsElapsed());
        }
    }
    std::sort(times.begin(), times.end());
    state.SetItemsProcessed(qint64(times.size()));
    state.counters["median_ms"] = double(times[times.size() / 2]) / 1e6;
    state.counters["worst_ms"] = double(times.back()) / 1e6;
}
BENCHMARK(BM_CheckCallMiss)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

// The same call decoded again: the cache answers.
void BM_CheckCallHit(benchmark::State& state) {
    BenchLogSet* set = LogSet(state);
    if (!set)
        return;
    AdmCallCheckSources sources(set->adm);
    QStringList cache;
    CallCheck check(sources, cache);
    const CallCheckColors colors;
    // A full cache, as after a busy band: the call's line is among 50.
    for (int i = 0; i < 49; ++i)
        check.Check(Request(set->Calls[i], false), colors);
    const CallCheckRequest request = Request(set->Calls[49], false);
    check.Check(request, colors);
    for (auto _ : state)
        benchmark::DoNotOptimize(check.Check(request, colors).FromCache);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckCallHit)->Unit(benchmark::kMicrosecond);

class BenchEntry : public EntryPanelLink {
public:
    QString BandText() const override { return QStringLiteral("14.070"); }
    QString ModeText() const override { return QStringLiteral("BPSK31"); }
    QString OwnCall() const override { return QStringLiteral("UA3AAA"); }
};

// Thirteen channels at 60 words a minute (five characters a second each)
// for ten minutes: the received characters appended to the receive windows
// with the word end of each, QSO transcripts whose calls come from the log
// and from outside it. Reported: the share of the ten minutes the user-
// interface thread spends on it.
void BM_ThirteenChannelsTenMinutes(benchmark::State& state) {
    BenchLogSet* set = LogSet(state);
    if (!set)
        return;
    constexpr int kChannels = 13;
    constexpr int kCharsPerChannel = 5 * 600;
    AdmCallCheckSources sources(set->adm);
    FormStorage storage;
    BenchEntry entry;
    RxCallRecognition recognition(storage, entry, sources, set->adm.CallStatusCache);
    QTabWidget tabs;
    std::vector<std::unique_ptr<QPlainTextEdit>> windows;
    for (int ch = 0; ch < kChannels; ++ch) {
        windows.push_back(std::make_unique<QPlainTextEdit>());
        windows.back()->setMaximumBlockCount(400);
        if (ch < 9)
            tabs.addTab(new QWidget, QString::number(ch));
    }
    recognition.SetTabs(&tabs);
    std::vector<QString> streams(kChannels);
    QRandomGenerator random(3);
    for (int ch = 0; ch < kChannels; ++ch) {
        while (streams[ch].size() < kCharsPerChannel) {
            const QString dx = set->Calls[random.bounded(int(set->Calls.size()))];
            streams[ch] += QStringLiteral("CQ CQ DE %1 %1 K\nUA3AAA DE %1 UR 599 599 NAME IVAN QTH TULA BTU\n"
                                          "%1 DE UA3AAA TNX 599 599 73 SK\n")
                               .arg(dx);
        }
        streams[ch].truncate(kCharsPerChannel);
    }
    qint64 busyNs = 0;
    for (auto _ : state) {
        set->adm.CallStatusCache.clear();
        QElapsedTimer timer;
        timer.start();
        for (int at = 0; at < kCharsPerChannel; ++at) {
            for (int ch = 0; ch < kChannels; ++ch) {
                const QChar c = streams[ch][at];
                QPlainTextEdit& rx = *windows[size_t(ch)];
                if (!RxWordRecognizer::IsWordChar(c))
                    recognition.RecognizeRxWord(ch, &rx);
                QTextCursor end(rx.document());
                end.movePosition(QTextCursor::End);
                end.insertText(QString(c), QTextCharFormat());
            }
        }
        busyNs += timer.nsecsElapsed();
    }
    state.counters["busy_percent"] = 100.0 * double(busyNs) / double(state.iterations()) / 600e9;
    state.SetItemsProcessed(state.iterations() * kChannels * kCharsPerChannel);
}
BENCHMARK(BM_ThirteenChannelsTenMinutes)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
