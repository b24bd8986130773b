/*
 * Opens a generated log set, builds the worked index over it and draws the calls a benchmark asks
 * about, half read from the log and half made up from a seeded generator. The set is built once
 * and shared, and its folder carries the contact count in its name, so logs of different sizes
 * stay apart.
 */
#include "SampledCallLogSet.h"

#include "BenchMain.h"
#include "data/sql/SqlExecutor.h"

#include <QRandomGenerator>
#include <QSqlQuery>

#include <memory>

namespace {

const QString& KeptRoot() {
    static const QString root =
        QStringLiteral("/tmp/vornik_bench_cluster_spots_%1/").arg(GeneratedLogSet::QsoCount());
    return root;
}

} // namespace

SampledCallLogSet::SampledCallLogSet(const Sample& sample) : GeneratedLogSet(KeptRoot(), QsoCount()) {
    if (!ready)
        return;
    adm.CurrentLog = log;
    index.Build(log);
    // The first question reads the log set; the calls come later.
    benchmark::DoNotOptimize(index.Index().Size());
    adm.WorkedStatus = &index;
    QSqlQuery calls = adm.LogWorkQuery().Query(QStringLiteral("SELECT CallSign FROM \"%1\" WHERE rowid % %2 = 0 LIMIT %3")
                                                   .arg(log.LogFileName)
                                                   .arg(sample.everyNthRow)
                                                   .arg(sample.loggedCalls));
    while (calls.next())
        Calls << calls.value(0).toString().toUpper();
    QRandomGenerator random(sample.seed);
    const int logged = int(Calls.size());
    // The count is fixed before the loop, which appends to the same list. The suffix is a number
    // in base 36, so 17575 becomes DK7 and small numbers give a single character.
    for (int i = 0; i < logged; ++i)
        Calls << QStringLiteral("%1%2%3")
                     .arg(QChar('A' + random.bounded(26)))
                     .arg(random.bounded(10))
                     .arg(QString::number(random.bounded(17576), 36).toUpper());
}

SampledCallLogSet::~SampledCallLogSet() {
    // The index is a member here and is destroyed before the base class's adm, which must not keep
    // pointing at it.
    adm.WorkedStatus = nullptr;
}

SampledCallLogSet* SampledCallLogSet::Kept(benchmark::State& state, const Sample& sample) {
    static std::unique_ptr<SampledCallLogSet> set;
    if (!set) {
        // The sample counts only when the set is made; later callers get the existing set whatever
        // they pass.
        set = std::make_unique<SampledCallLogSet>(sample);
        AtBenchmarksEnd([] { set.reset(); });
    }
    if (set->ready && !set->Calls.isEmpty())
        return set.get();
    state.SkipWithError("the generated logs could not be opened");
    return nullptr;
}
