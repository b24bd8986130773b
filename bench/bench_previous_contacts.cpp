// What the entry shows 200 ms after a call is typed, on a log set of a million
// generated contacts in four logs: the earlier contacts of the call in every
// log of the set (into the grid and its strip) and the worked status of its
// country with its confirmation. One run asks 1,000 calls, half of them in the
// log and half new; the median and the worst call are reported, to hold under
// 10 ms. The generated logs are built once under /tmp and kept.
#include "BenchMain.h"
#include "GeneratedLogSet.h"
#include "data/sql/SqlExecutor.h"
#include "lookup/LogSetWorkedIndex.h"
#include "lookup/PreviousContactsPanel.h"
#include "widgets/FormStorage.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

const int kQsos = GeneratedLogSet::QsoCount();
const QString kRoot = QStringLiteral("/tmp/vornik_bench_previous_contacts_%1/").arg(kQsos);
constexpr int kCalls = 1000;

// The log set, its worked index and the panel as the main window has them.
class BenchPanel : public GeneratedLogSet {
public:
    BenchPanel() : GeneratedLogSet(kRoot, kQsos) {
        if (!ready)
            return;
        adm.CurrentLog = log;
        index.Build(log);
        PreviousContactsPanel::EntryFields entry;
        entry.Calling = [this] { return calling; };
        entry.Band = [this] { return band; };
        entry.Mode = [this] { return mode; };
        entry.DxPrefix = [] { return QString(); };
        panel = std::make_unique<PreviousContactsPanel>(adm, storage, entry);
        panel->SetWorkedIndex(&index);
        panel->Findalllog.setChecked(true);
        // Known calls from every log, and as many never worked.
        for (const QString& table : Tables()) {
            QSqlQuery query = adm.LogWorkQuery().Query(
                QStringLiteral("SELECT CallSign FROM \"%1\" WHERE UnUsedIndex % 997 = 0 LIMIT %2")
                    .arg(table)
                    .arg(kCalls / 2 / Tables().size()));
            while (query.next())
                calls << query.value(0).toString();
        }
        const int known = static_cast<int>(calls.size());
        for (int i = 0; calls.size() < kCalls; ++i)
            calls.insert(2 * (i % known) + 1, QStringLiteral("%1Q%2ZZ").arg(i % 2 ? "K" : "JA").arg(i % 10));
    }

    LogSetWorkedIndex index{adm, [] { return 0; }};
    FormStorage storage;
    std::unique_ptr<PreviousContactsPanel> panel;
    QStringList calls;
    QString calling;
    QString band = "14.025";
    QString mode = "CW";
};

std::unique_ptr<BenchPanel>& Holder() {
    static std::unique_ptr<BenchPanel> set;
    return set;
}

void BM_PreviousContactsAndWorkedStatus(benchmark::State& state) {
    std::unique_ptr<BenchPanel>& set = Holder();
    if (!set) {
        set = std::make_unique<BenchPanel>();
        AtBenchmarksEnd([] { Holder().reset(); });
    }
    if (!set->ready || !set->panel) {
        state.SkipWithError("the generated logs could not be opened");
        return;
    }
    std::vector<double> millis;
    qint64 rows = 0;
    for (auto _ : state) {
        millis.clear();
        rows = 0;
        for (const QString& call : std::as_const(set->calls)) {
            set->calling = call;
            QElapsedTimer timer;
            timer.start();
            set->panel->FindPreviousQsos(call, false);
            set->panel->ShowWorkedStatus(true, call);
            millis.push_back(timer.nsecsElapsed() / 1e6);
            rows += set->panel->Model().rowCount();
        }
    }
    std::sort(millis.begin(), millis.end());
    state.counters["calls"] = static_cast<double>(millis.size());
    state.counters["rows_per_call"] = static_cast<double>(rows) / static_cast<double>(millis.size());
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[millis.size() * 99 / 100];
    state.counters["worst_ms"] = millis.back();
    state.SetItemsProcessed(state.iterations() * static_cast<qint64>(millis.size()));
}
BENCHMARK(BM_PreviousContactsAndWorkedStatus)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
