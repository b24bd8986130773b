// Award statistics over the generated log set of a million contacts: the
// awards manager refresh of a 2,000-item award, all bands (aim under 1 s),
// with its ratio to a bare grouped SQLite pass over the same rows (aim under
// 1.5); the standing of an entered call for 20 awards (aim under 100 ms); the
// district chooser (aim under 300 ms); the award application of 2,000 rows
// (aim under 1 s).
#include "BenchMain.h"
#include "GeneratedLogSet.h"
#include "SharedBenchObject.h"
#include "awards/AwardApplicationSheet.h"
#include "awards/AwardManagerStatistics.h"
#include "core/BandTable.h"
#include "core/FrequencyConversion.h"
#include "data/awards/AwardDistrictTree.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlIdentifier.h"
#include "lookup/AwardStanding.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Measures award queries through the raw SQLite handle of the log connection, on award tables that
// the set's constructor empties and refills with synthetic awards. Each benchmark gets its
// StatisticsLogSet from SharedBenchObject before its timed loop and returns early on null, so
// filling the tables is not part of a measured iteration. The refresh and the application take the
// same kind of request, for award 1 over the band columns of Bands(). The district chooser changes
// a column of the Statistic table for its own run and sets it back afterwards, so that the order
// of the benchmarks does not matter.
const int kQsos = GeneratedLogSet::QsoCount();
// The contact count is part of the folder name, so a quick run with fewer contacts never opens the
// logs of a full one.
const QString kRoot = QStringLiteral("/tmp/vornik_bench_award_statistics_%1/").arg(kQsos);

// The log set with 20 awards over DXCCPrefix of 2,000 items each (the
// prefixes of the logs first), award 1 over every log.
class StatisticsLogSet : public GeneratedLogSet {
public:
    // The base constructor must run first: it sets ready, and the award tables are touched only
    // when the databases are usable.
    StatisticsLogSet() : GeneratedLogSet(kRoot, kQsos) {
        if (!ready)
            return;
        const SqlExecutor& awards = adm.AwardsWorkQuery();
        const SqlExecutor& logs = adm.LogWorkQuery();
        QStringList keys;
        QSqlQuery prefixes = logs.Query(QStringLiteral("SELECT DISTINCT DXCCPrefix FROM %1")
                                            .arg(SqlIdentifier::Quote(log.LogFileName)));
        // Fewer than 2,000 distinct prefixes simply end the loop early; the next loop makes up the
        // difference.
        while (prefixes.next() && keys.size() < 2000)
            keys << prefixes.value(0).toString();
        // Tops the list up to exactly 2,000 keys, so the award size does not depend on the logs.
        // With 300 real prefixes, i runs from 0 to 1699 and adds ZZ0 to ZZ1699.
        for (int i = 0; keys.size() < 2000; ++i)
            keys << QStringLiteral("ZZ%1").arg(i);
        // Both tables are emptied first, so that whatever they held before neither adds items nor
        // takes one of the Ids 1 to 20 inserted below.
        awards.Exec(QStringLiteral("DELETE FROM Diplom"));
        awards.Exec(QStringLiteral("DELETE FROM Statistic"));
        for (int award = 1; award <= 20; ++award) {
            awards.Exec(QStringLiteral("INSERT INTO Statistic (Id, Description, Field, Type, NewQSO, UseLog) "
                                       "VALUES (:id, :d, 'DXCCPrefix', 'OTHER', -1, 0)"),
                        {{"id", award}, {"d", QStringLiteral("Award %1").arg(award)}});
            // Every award gets the same keys, 20 x 2,000 = 40,000 rows in all. The name :k stands
            // twice in the statement, so one bound value serves as key and description.
            for (const QString& key : keys)
                awards.Exec(QStringLiteral("INSERT INTO Diplom (Awards, AKey, Description) VALUES (:a, :k, :k)"),
                            {{"a", award}, {"k", key}});
        }
    }
};

QStringList Bands() {
    QStringList bands;
    // Table rows without a positive upper frequency are left out; the others give their MHz text
    // in table order.
    for (const TBandRecord& band : ProgramBandTable().Rows()) {
        if (band.HighMHz > 0)
            bands << band.MhzText;
    }
    return bands;
}

void BM_AwardManagerRefresh(benchmark::State& state) {
    GeneratedLogSet* set = SharedBenchObject<StatisticsLogSet>(state, "the generated logs could not be opened");
    if (!set)
        return;
    sqlite3* db = set->adm.LogWorkQuery().Handle();
    AwardManagerChoice choice;
    choice.AwardId = 1;
    choice.Logs = 0;
    choice.CurrentTable = set->log.LogFileName;
    choice.BandColumns = Bands();
    // Both sums are in nanoseconds over all iterations, one for the refresh and one for the plain
    // SQL pass.
    double engine = 0;
    double bare = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        benchmark::DoNotOptimize(AwardManagerStatistics::Refresh(db, choice));
        engine += clock.nsecsElapsed();
        // Restarting here keeps the refresh out of the second figure. The benchmark's own real
        // time covers both passes, so the refresh alone has to be read from refresh_ms.
        clock.restart();
        for (const QString& table : GeneratedLogSet::Tables()) {
            // The floor for the comparison: one grouped scan of each log, counting contacts and
            // those with a nonzero QSLSent or QSLRec per prefix, mode and band.
            QSqlQuery rows = set->adm.LogWorkQuery().Query(
                QStringLiteral("SELECT DXCCPrefix, QSOMode, DigiBand, count(*), sum(QSLSent <> 0), sum(QSLRec <> 0) "
                               "FROM %1 GROUP BY 1, 2, 3")
                    .arg(SqlIdentifier::Quote(table)));
            // The empty body is intended: SQLite yields groups only as they are stepped, so the
            // rows must be fetched for the query to run to its end.
            while (rows.next()) {
            }
        }
        bare += clock.nsecsElapsed();
    }
    // Nanoseconds to milliseconds per iteration: a sum of 2.4e9 over 3 iterations gives 800.
    state.counters["refresh_ms"] = engine / 1e6 / double(state.iterations());
    state.counters["ratio_to_bare_group_by"] = bare > 0 ? engine / bare : 0;
    state.SetItemsProcessed(state.iterations() * kQsos);
}
BENCHMARK(BM_AwardManagerRefresh)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_CallStandingOf20Awards(benchmark::State& state) {
    GeneratedLogSet* set = SharedBenchObject<StatisticsLogSet>(state, "the generated logs could not be opened");
    if (!set)
        return;
    AwardStanding::Request request;
    // The awards of this set are all on the field DXCCPrefix, so UA is the value that concerns
    // their items; the other two go along as further fields of the call.
    request.Values = {{"CallSign", "UA3XYZ"}, {"DXCCPrefix", "UA"}, {"MainPrefix", "UA3"}};
    request.BandColumns = Bands();
    request.CurrentTable = set->log.LogFileName;
    // Built once before the loop, so only Lines() is timed.
    const AwardStanding standing(set->adm.LogWorkQuery().Handle());
    for (auto _ : state)
        benchmark::DoNotOptimize(standing.Lines(request));
    // An item here is one award, not one contact, so the rate reads as awards per second.
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_CallStandingOf20Awards)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_DistrictChooser(benchmark::State& state) {
    GeneratedLogSet* set = SharedBenchObject<StatisticsLogSet>(state, "the generated logs could not be opened");
    if (!set)
        return;
    // Leaves award 1 as the only one with NewQSO at -1 while the tree is built.
    set->adm.AwardsWorkQuery().Exec(QStringLiteral("UPDATE Statistic SET NewQSO = CASE WHEN Id = 1 THEN -1 ELSE 0 END"));
    for (auto _ : state)
        benchmark::DoNotOptimize(AwardDistrictTree::Build(set->adm.LogWorkQuery().Handle(), "DXCCPrefix", "UA",
                                                          "UA3", set->log.LogFileName));
    // Puts back the value the constructor gave all 20 awards, as other benchmarks may use the same
    // set.
    set->adm.AwardsWorkQuery().Exec(QStringLiteral("UPDATE Statistic SET NewQSO = -1"));
}
BENCHMARK(BM_DistrictChooser)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The application's rows over the log set, then a sheet of 2,000 rows: the
// generated logs prove fewer items than that, so the rows are repeated.
void BM_AwardApplication(benchmark::State& state) {
    GeneratedLogSet* set = SharedBenchObject<StatisticsLogSet>(state, "the generated logs could not be opened");
    if (!set)
        return;
    AwardManagerChoice choice;
    choice.AwardId = 1;
    choice.Logs = 0;
    choice.CurrentTable = set->log.LogFileName;
    choice.BandColumns = Bands();
    const QString file = kRoot + QStringLiteral("Zayavka_bench.xlsx");
    // Each iteration times the whole path: finding the rows, repeating them and writing the sheet.
    for (auto _ : state) {
        const AwardApplicationResult result = AwardManagerStatistics::Application(set->adm.LogWorkQuery().Handle(), choice);
        QList<AwardApplicationRow> rows = result.Rows.value_or(QList<AwardApplicationRow>());
        // The list grows while i walks it, so copies are copied in turn: 300 rows reach 2,000 when
        // i has gone from 0 to 1699. An empty result skips the loop, since there is no row to
        // read, and a list already longer than 2,000 stays whole.
        for (qsizetype i = 0; !rows.isEmpty() && rows.size() < 2000; ++i)
            rows << rows.at(i);
        if (!WriteAwardApplicationSheet(file, QStringLiteral("Award 1"), rows, {}, nullptr))
            state.SkipWithError("the sheet could not be written");
    }
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_AwardApplication)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
