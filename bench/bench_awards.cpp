// The award work the operator waits for: the import of an award list of
// 20,000 items (.stc1, aim under 1 s), the submission report of an award of
// 3,000 call signs over the generated log set of a million contacts (aim
// under 3 s, the peak memory of the process reported as peak_rss_mb, aim
// under 100 MB), and the awards panel filled for an analysed call from an
// awards.ini of 200 awards (aim under 5 ms).
#include "BenchMain.h"
#include "GeneratedLogSet.h"
#include "ProcessMemory.h"
#include "SharedBenchObject.h"
#include "awards/AwardExchangeFile.h"
#include "awards/AwardSubmission.h"
#include "awards/FileAwardValues.h"
#include "data/awards/AwardTable.h"
#include "data/sql/SqlExecutor.h"
#include "platform/IniDocument.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QSqlQuery>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Builds award lists and ini definitions as text in memory and times the code that imports,
// evaluates or displays them. The import and the two submission reports work on the databases of
// an AwardsLogSet, fetched before the timed loop; a null set ends the benchmark there. The panel
// benchmark needs no database: it writes an awards.ini into the kRoot folder and stops with an
// error if the file cannot be opened. Counters such as worked and rows carry the result of the
// last iteration, which shows whether the measured code found anything.
const int kQsos = GeneratedLogSet::QsoCount();
// A folder of its own for each contact count, apart from the one used by the statistics
// benchmarks.
const QString kRoot = QStringLiteral("/tmp/vornik_bench_awards_%1/").arg(kQsos);

// The generated log set every benchmark here reads.
class AwardsLogSet : public GeneratedLogSet {
public:
    AwardsLogSet() : GeneratedLogSet(kRoot, kQsos) {}
};

void BM_ImportAwardList(benchmark::State& state) {
    GeneratedLogSet* set = SharedBenchObject<AwardsLogSet>(state, "the data folder could not be opened");
    if (!set)
        return;
    QString text = QStringLiteral("Description=Районы России\r\nType=OTHER\r\nField=State\r\nNewQSO=True\r\n");
    // Item 12 becomes R00012,UA2,"Район 00012, O'Neil". The quoted description holds a comma and
    // an apostrophe, so the import has to treat the quotes as a field boundary and store the
    // apostrophe as text.
    for (int i = 0; i < 20000; ++i)
        text += QStringLiteral("R%1,UA%2,\"Район %1, O'Neil\"\r\n").arg(i, 5, 10, QLatin1Char('0')).arg(i % 10);
    // The Cyrillic text is encoded once, before the loop, so the timing starts from the bytes of a
    // file.
    const QByteArray file = TextCodec::Encode(text, TextCodec::Form::CodePage);
    const AwardTable table(set->adm.AwardsWorkQuery());
    for (auto _ : state)
        benchmark::DoNotOptimize(AwardExchangeFile::Import(table, file, std::nullopt));
    state.counters["items"] = 20000;
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_ImportAwardList)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_SubmissionReport(benchmark::State& state) {
    GeneratedLogSet* set = SharedBenchObject<AwardsLogSet>(state, "the generated logs could not be opened");
    if (!set)
        return;
    const SqlExecutor& logs = set->adm.LogWorkQuery();
    // 3,000 calls of the logs, a tenth of them never worked.
    QByteArray ini = "[Calls]\r\nAType=CALLSIGNEX\r\n";
    // Only the first log is asked, and a call found there has at least one contact, so these are
    // the calls that can count as worked.
    QSqlQuery calls = logs.Query(QStringLiteral("SELECT DISTINCT CallSign FROM \"%1\" LIMIT 2700")
                                     .arg(GeneratedLogSet::Tables().first()));
    int values = 0;
    while (calls.next()) {
        ini += calls.value(0).toString().toUtf8() + "=x\r\n";
        ++values;
    }
    // Fills up to exactly 3,000 values. With 2,700 calls found it adds ZZ0ZZ to ZZ299ZZ; a small
    // log with 900 distinct calls gets 2,100 invented ones instead.
    for (int i = 0; values < 3000; ++i, ++values)
        ini += QStringLiteral("ZZ%1ZZ=x\r\n").arg(i).toUtf8();
    // The name passed here has to match the section header written into the text above.
    const AwardDefinition award = AwardDefinition::Read(IniDocument::FromBytes(ini), QStringLiteral("Calls"));
    QList<SubmissionLog> sets;
    // Every generated log takes part, each with its Index from Aconfig looked up by the table
    // name.
    for (const QString& table : GeneratedLogSet::Tables())
        sets.append({table, table, logs.Scalar("SELECT \"Index\" FROM Aconfig WHERE LogFileName = ?",
                                               PositionalParams({table}))
                                   .toLongLong(),
                     true});
    const AwardSubmission submission(logs);
    int worked = 0;
    for (auto _ : state) {
        const QList<SubmissionRow> rows = submission.Build(award, sets, {"7", "14", "21"}, {"CW", "SSB"}).value();
        // Summarizing is inside the timing, and worked is overwritten rather than added up, so the
        // counter describes one report.
        worked = AwardSubmission::Summarize(rows).Worked;
    }
    state.counters["values"] = values;
    state.counters["worked"] = worked;
    state.counters["qsos"] = kQsos;
    // VmHWM is the highest resident size since the process started, so it also includes the setup
    // and any benchmark that ran earlier, not just this report.
    state.counters["peak_rss_mb"] = ProcessMemoryMb("VmHWM");
}
BENCHMARK(BM_SubmissionReport)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// A district award searched by prefix: every contact of the logs is ranked by the database.
void BM_SubmissionReportByDistrict(benchmark::State& state) {
    GeneratedLogSet* set = SharedBenchObject<AwardsLogSet>(state, "the generated logs could not be opened");
    if (!set)
        return;
    const SqlExecutor& logs = set->adm.LogWorkQuery();
    QByteArray ini = "[Districts]\r\nAType=STATE\r\n";
    // The keys are the plain numbers 1 to 100, all with the same description.
    for (int district = 1; district <= 100; ++district)
        ini += QByteArray::number(district) + "=District\r\n";
    const AwardDefinition award = AwardDefinition::Read(IniDocument::FromBytes(ini), QStringLiteral("Districts"));
    QList<SubmissionLog> sets;
    // Unlike the call sign report, this one passes 0 in place of the Index from Aconfig.
    for (const QString& table : GeneratedLogSet::Tables())
        sets.append({table, table, 0, true});
    const AwardSubmission submission(logs);
    int worked = 0;
    for (auto _ : state)
        worked = AwardSubmission::Summarize(submission.Build(award, sets, {"7", "14", "21"}, {"CW", "SSB"}).value()).Worked;
    state.counters["worked"] = worked;
    state.counters["qsos"] = kQsos;
    state.counters["peak_rss_mb"] = ProcessMemoryMb("VmHWM");
}
BENCHMARK(BM_SubmissionReportByDistrict)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_AwardsPanelForACall(benchmark::State& state) {
    QByteArray text;
    // Types alternate and every third award has "0" for its prefixes: award 0 is STATE with "0",
    // award 1 is STATEEX with UA,UA9,UR. That makes 67 awards with "0" and 133 with the prefix
    // list, with 50 items each, 10,000 in all.
    for (int award = 0; award < 200; ++award) {
        text += QStringLiteral("[Award %1]\r\nAType=%2\r\ndxccPrefix=%3\r\n")
                    .arg(award)
                    .arg(award % 2 ? "STATEEX" : "STATE")
                    .arg(award % 3 ? "UA,UA9,UR" : "0")
                    .toUtf8();
        for (int item = 0; item < 50; ++item)
            text += QStringLiteral("K%1=Item %1\r\n").arg(item).toUtf8();
    }
    const QString path = kRoot + QStringLiteral("awards.ini");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        state.SkipWithError("awards.ini could not be written");
        return;
    }
    file.write(text);
    // Closing flushes the buffered text, so that the loads below read the complete file.
    file.close();
    // Two items already noted for the contact. Awards 1 and 7 both carry the prefix list that
    // contains UA, the prefix asked for below.
    const QString memo = QStringLiteral("True,K3,Award 1\r\nTrue,K7,Award 7\r\n");
    int rows = 0;
    // The file is loaded anew in each iteration, so parsing all 200 sections counts towards the
    // time of one fill.
    for (auto _ : state)
        rows = int(FileAwardValues::Rows(IniDocument::Load(path), "UA", "UA3", memo).size());
    state.counters["rows"] = rows;
}
BENCHMARK(BM_AwardsPanelForACall)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
