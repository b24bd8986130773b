// Saving the unique-call table from the editor and reloading its look-up
// list: 20,000 calls of MASTER.SCP written through the schema file and read
// back, reported as rows per second (a full save and reload should take well
// under a second).
#include "MasterScpCalls.h"
#include "TestEnvironment.h"
#include "platform/DataFolder.h"
#include "reference/ReferenceLists.h"
#include "reference/ReferenceTableFile.h"
#include "reference/TUniqueCallList.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kCalls = 20000;

ReferenceTableFile UniqueCalls() {
    ReferenceTableFile table(ReferenceTableKind::UniqueCalls);
    for (const QString& call : MasterScpCalls(kCalls)) {
        const int row = table.InsertRow(table.RowCount());
        table.SetValue(row, "id", row);
        table.SetValue(row, "Callsign", call);
        table.SetValue(row, "Country", QStringLiteral("European Russia"));
        table.SetValue(row, "ARRLPrefix", QStringLiteral("UA"));
        table.SetValue(row, "Prefix", QStringLiteral("UA"));
        table.SetValue(row, "DXCC", 54);
        table.SetValue(row, "CQZone", QStringLiteral("16"));
        table.SetValue(row, "ITUZone", QStringLiteral("29"));
        table.SetValue(row, "Latitude", QStringLiteral("55.7500N"));
        table.SetValue(row, "Longitude", QStringLiteral("37.6200E"));
        table.SetValue(row, "StartDate", QDate(2000, 1, 1));
    }
    return table;
}

void BM_SaveAndReloadUniqueCalls(benchmark::State& state) {
    TestEnvironment env;
    DataFolder::EnsureSeeded();
    ReferenceTableFile table = UniqueCalls();
    for (auto _ : state) {
        QString error;
        if (!table.Save(&error))
            state.SkipWithError(error.toStdString().c_str());
    }
    state.counters["rows"] = table.RowCount();
    state.counters["rows_per_s"] = benchmark::Counter(double(table.RowCount()) * double(state.iterations()),
                                                      benchmark::Counter::kIsRate);
    if (UniqueCallList().Count() != table.RowCount())
        state.SkipWithError("the reloaded list lost rows");
}
BENCHMARK(BM_SaveAndReloadUniqueCalls)->Unit(benchmark::kMillisecond);

} // namespace
