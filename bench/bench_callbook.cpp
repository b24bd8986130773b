// Look-up of one call in a local call book of 150,000 stations: the table's
// own look-up and the whole call-book chain as the call analysis asks it, for
// a mix of known and unknown calls (look-ups per second). The call book is
// built once under /tmp and kept. Also: reading a VF-Soft table of 100,000
// stations whole, as its first look-up does, in its Paradox and its dBase form
// (records per second).
#include "DbfFileWriter.h"
#include "KeptDatabases.h"
#include "ParadoxFileWriter.h"
#include "SharedBenchObject.h"
#include "data/log/LocalCallbook.h"
#include "lookup/callbook/CallbookChain.h"
#include "platform/TableFiles.h"
#include "widgets/FormStorage.h"

#include <QDir>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kStations = 150000;
const QString kRoot = QStringLiteral("/tmp/vornik_bench_callbook_%1/").arg(kStations);

// Station i's call: prefixes of many countries, numbers and suffixes spread out.
QString StationCall(int i) {
    static const char* const prefixes[] = {"UA", "DL", "K",  "W",  "JA", "RA",
                                           "SP", "OK", "VK", "PY", "EA", "F"};
    const int prefix = i % 12;
    const int digit = (i / 12) % 10;
    int rest = i / 120;
    QString suffix;
    for (int letters = 0; letters < 3; ++letters, rest /= 26)
        suffix += QChar('A' + rest % 26);
    return QLatin1String(prefixes[prefix]) + QString::number(digit) + suffix;
}

class BenchCallbook {
public:
    BenchCallbook() {
        storage = std::make_unique<FormStorage>();
        chain = std::make_unique<CallbookChain>(*storage, [this] { return &adm.WorkConnection(); });
    }
    ~BenchCallbook() { chain.reset(); }

    KeptDatabases kept{kRoot, QStringLiteral("Callbook"), kStations, [](const SqlExecutor& db) {
                           const LocalCallbook book(db);
                           for (int i = 0; i < kStations; ++i) {
                               LocalCallbook::Row row;
                               row.Call = StationCall(i);
                               row.Name = QStringLiteral("Name %1").arg(i);
                               row.QTH = QStringLiteral("Town %1").arg(i % 5000);
                               row.Grid = "KO85";
                               row.Note = i % 3 ? QString() : QStringLiteral("note %1").arg(i);
                               book.Insert(row);
                           }
                       }};
    TAdm& adm = kept.adm;
    const bool ready = kept.ready;
    std::unique_ptr<FormStorage> storage;
    std::unique_ptr<CallbookChain> chain;
};

BenchCallbook* Book(benchmark::State& state) {
    return SharedBenchObject<BenchCallbook>(state, "the call book could not be opened");
}

// Known stations in lower case and stations the book does not hold, by turns.
QStringList Calls() {
    QStringList calls;
    for (int i = 0; i < 1000; ++i)
        calls << (i % 2 ? StationCall((i * 7919) % kStations).toLower() : StationCall(kStations + i) + "/P");
    return calls;
}

void BM_LocalCallbookFindCall(benchmark::State& state) {
    BenchCallbook* book = Book(state);
    if (!book)
        return;
    const LocalCallbook table(book->adm.WorkConnection());
    const QStringList calls = Calls();
    qsizetype next = 0;
    int found = 0;
    for (auto _ : state) {
        const std::optional<LocalCallbook::Row> row = table.FindCall(calls[next++ % calls.size()]);
        found += row.has_value();
        benchmark::DoNotOptimize(row);
    }
    state.counters["stations"] = table.Count();
    state.counters["found"] = benchmark::Counter(found, benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LocalCallbookFindCall);

void BM_CallbookChainAskAll(benchmark::State& state) {
    BenchCallbook* book = Book(state);
    if (!book)
        return;
    const QStringList calls = Calls();
    qsizetype next = 0;
    for (auto _ : state) {
        TFindCallbook answer;
        book->chain->AskAll(calls[next++ % calls.size()], answer);
        benchmark::DoNotOptimize(answer);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CallbookChainAskAll);

constexpr int kVfSoftStations = 100000;

// The table's file in the form asked for (0 Paradox, 1 dBase), written once and kept.
QString VfSoftTable(bool dbase) {
    const QString path = QStringLiteral("/tmp/vornik_bench_vfsoft_%1/RAC.%2").arg(kVfSoftStations).arg(dbase ? "dbf" : "DB");
    if (QFile::exists(path))
        return path;
    QDir().mkpath(QFileInfo(path).path());
    const QList<std::pair<QString, int>> fields = {{"Call_", 10}, {"Fam_", 17},   {"Im_", 17},
                                                   {"Gor_", 25},  {"DA_", 10},    {"QTHLoc_", 6},
                                                   {"QSLMng_", 10}, {"URL_", 50}, {"EMail_", 50}};
    QList<QStringList> rows;
    for (int i = 0; i < kVfSoftStations; ++i)
        rows.append({StationCall(i), QString::fromUtf8("Смирнов"), QString::fromUtf8("Алексей"),
                     QStringLiteral("Town %1").arg(i % 5000), "SM", "KO64SC", "", "http://x.ru", "a@b.ru"});
    const bool written = dbase ? WriteDbfFile(path, fields, rows, "IBM866")
                               : WriteParadoxFile(path, fields, rows, "IBM866", 866);
    return written ? path : QString();
}

void BM_VfSoftTableReadWhole(benchmark::State& state) {
    const QString path = VfSoftTable(state.range(0) == 1);
    if (path.isEmpty()) {
        state.SkipWithError("the table could not be written");
        return;
    }
    qint64 records = 0;
    for (auto _ : state) {
        QString error;
        const std::unique_ptr<TableFile> table = TableFiles::OpenEither(path, "IBM866", error);
        if (!table) {
            state.SkipWithError(qPrintable(error));
            return;
        }
        for (int record = 0; record < table->RecordCount(); ++record)
            for (int field = 0; field < 9; ++field)
                benchmark::DoNotOptimize(table->Text(record, field));
        records += table->RecordCount();
    }
    state.SetItemsProcessed(records);
}
BENCHMARK(BM_VfSoftTableReadWhole)->ArgName("dbase")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
