// Name suggestions while typing: one look-up per key stroke in a name list of
// 100,000 names, Cyrillic and Latin in mixed letter case, as the Name field
// asks it (look-ups per second; a key must stay well under 5 ms). The list is
// built once under /tmp and kept.
#include "KeptDatabases.h"
#include "SharedBenchObject.h"
#include "data/log/SuggestionLists.h"
#include "data/sql/SqlExecutor.h"
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kNames = 100000;
const QString kRoot = QStringLiteral("/tmp/vornik_bench_suggestions_%1/").arg(kNames);

// Name i: three syllables of one alphabet, so beginnings are shared as in real lists.
QString GeneratedName(int i) {
    static const char* const latin[] = {"an", "bo", "ser", "mi", "ka", "vla", "di", "ol", "ge", "ta",
                                        "ri", "no", "pe",  "lu", "vi", "ia",  "ed", "ur", "sa", "to"};
    static const char* const cyrillic[] = {"ан", "бо", "сер", "ми", "ка", "вла", "ди", "ол", "ге", "та",
                                           "ри", "но", "пе",  "лу", "ви", "я",   "эд", "юр", "са", "то"};
    const char* const* syllables = i % 2 ? cyrillic : latin;
    QString name;
    int rest = i / 2;
    for (int part = 0; part < 3; ++part, rest /= 20)
        name += QString::fromUtf8(syllables[rest % 20]);
    name += QString::number(i / 16000);
    name[0] = name[0].toUpper();
    return name;
}

struct SuggestionBench {
    KeptDatabases kept{kRoot, QStringLiteral("OperatorName"), kNames, [](const SqlExecutor& db) {
                           for (int i = 0; i < kNames; ++i)
                               SuggestionLists::Learn(db, SuggestionLists::List::Names, GeneratedName(i));
                       }};
    TAdm& adm = kept.adm;
    const bool ready = kept.ready;
};

SuggestionBench* Bench(benchmark::State& state) {
    return SharedBenchObject<SuggestionBench>(state, "the name list could not be opened");
}

// What the field holds after each key of typing names: 1 to 6 letters, in
// the letter case the operator happens to use.
QStringList TypedTexts() {
    QStringList typed;
    for (int i = 0; i < 200; ++i) {
        const QString name = GeneratedName((i * 7919) % kNames);
        for (int length = 1; length <= 6 && length <= name.size(); ++length)
            typed << (i % 3 ? name.left(length) : name.left(length).toUpper());
    }
    return typed;
}

void BM_NameSuggestionsPerKey(benchmark::State& state) {
    SuggestionBench* bench = Bench(state);
    if (!bench)
        return;
    const SqlExecutor& db = bench->adm.WorkConnection();
    const QStringList typed = TypedTexts();
    qsizetype next = 0;
    qint64 offered = 0;
    for (auto _ : state) {
        const QStringList found =
            SuggestionLists::Find(db, SuggestionLists::List::Names, typed[next++ % typed.size()]);
        offered += found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["names"] = db.Scalar("SELECT count(*) FROM OperatorName").toInt();
    state.counters["offered"] = benchmark::Counter(double(offered), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NameSuggestionsPerKey)->Unit(benchmark::kMillisecond);

} // namespace
