// Spreadsheet export of the log grid over a log of a million contacts: every
// row through the grid's model into an .xlsx file. Prints rows per second.
#include "GridBenchLog.h"
#include "logbook/grid/LogGridModel.h"
#include "widgets/XlsxTableWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <numeric>

namespace {

constexpr int kLogSize = 1'000'000;

void BM_ExportWholeLog(benchmark::State& state) {
    GridBenchLog log(kLogSize);
    LogGridModel model;
    if (!model.Open(log.Connection(), log.Table())) {
        state.SkipWithError(model.LastError().toUtf8().constData());
        return;
    }
    QList<int> rows(model.rowCount());
    std::iota(rows.begin(), rows.end(), 0);
    QList<int> columns; // the columns a fresh grid shows
    for (int column = 0; column < model.columnCount(); ++column)
        if (!model.Column(column).HiddenByDefault)
            columns << column;
    QTemporaryDir folder;
    const QString file = folder.filePath("log.xlsx");
    for (auto _ : state) {
        XlsxTableWriter writer(model);
        writer.SetColumns(columns);
        if (!writer.Write(file, rows))
            state.SkipWithError(writer.LastError().toUtf8().constData());
    }
    state.SetItemsProcessed(state.iterations() * rows.size());
    state.counters["file_MB"] = double(QFile(file).size()) / 1e6;
}
BENCHMARK(BM_ExportWholeLog)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
