#include "logbook/formats/adif/AdifImport.h"

#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/LogIndexRebuild.h"
#include "data/log/LogTableWriter.h"
#include "data/log/QsoDuplicateCheck.h"
#include "data/log/QsoDuplicateKeys.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/LargerPageCache.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"
#include "logbook/LogbookLogging.h"
#include "logbook/formats/adif/AdifRecordStaging.h"

#include <QIODevice>
#include <QScopeGuard>
#include <QThread>

#include <algorithm>

#include <optional>

namespace {

// Progress in steps of 1/1000 of the file, of which `share` go to reading it.
int Permille(qint64 done, qint64 total, int share) {
    return total > 0 ? int(std::min<qint64>(share, done * share / total)) : 0;
}

// Records of the file counted low: short ones take about this many bytes.
constexpr qint64 kBytesPerRecord = 256;
// Reading a logged key costs about a sixth of looking one up in the index.
constexpr qint64 kLookupsPerKeyRead = 6;
// Indexes are built again only for a file of this many records, which
// outgrows the log this many times.
constexpr qint64 kRebuildRecords = 10'000;
constexpr qint64 kRebuildGrowth = 4;
// Permille of the progress that building the indexes takes.
constexpr int kRebuildShare = 100;
constexpr int kMaxWorkers = 4;

} // namespace

QStringList AdifImportResult::CountLines(const QMap<QString, qint64>& counts) {
    QStringList lines;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        lines << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    return lines;
}

AdifImport::AdifImport(const SqlExecutor& logs, LogTableWriter& writer, QsoDuplicateCheck& duplicates,
                       AdifColumnMap& map, ProgressSink& progress, bool& abortRequested)
    : logs_(logs), writer_(writer), duplicates_(duplicates), map_(map), progress_(progress),
      abort_(abortRequested) {}

void AdifImport::SetTerritoryMaker(TerritoryLookupMaker maker) {
    territoryMaker_ = std::move(maker);
    territory_ = territoryMaker_ ? territoryMaker_() : TerritoryLookupFunction();
}

int AdifImport::Workers(bool large) const {
    if (workers_)
        return *workers_;
    // A file small against the log is bound by the log's look-ups.
    if (!large)
        return 0;
    // The writer keeps one core; the reader and the workers share the rest.
    return std::clamp(QThread::idealThreadCount() - 2, 1, kMaxWorkers);
}

AdifImportResult AdifImport::Run(QIODevice& device, const AdifImportOptions& options) {
    try {
        return RunInTransaction(device, options);
    } catch (const DatabaseError& error) {
        // The import's one transaction went back with the failure.
        throw DatabaseError(QStringLiteral("The import was abandoned and nothing was added to the log: %1")
                                .arg(error.Message()));
    }
}

AdifImportResult AdifImport::RunInTransaction(QIODevice& device, const AdifImportOptions& options) {
    AdifImportResult result;
    abort_ = false;
    const LargerPageCache cache(logs_);
    SqlTransaction transaction(logs_);
    // Rows above this key are the import's own: with duplicates kept, only
    // rows logged before count.
    const qint64 firstNewKey = duplicates_.LastKey();
    const qint64 logged = writer_.RecordCount();
    const qint64 expected = device.isSequential() ? 0 : device.size() / kBytesPerRecord;
    std::optional<QsoDuplicateKeys> keys;
    if (expected * kLookupsPerKeyRead >= logged)
        keys.emplace(logs_, writer_.Table());
    keys_ = keys ? &*keys : nullptr;
    const auto forgetKeys = qScopeGuard([this] { keys_ = nullptr; });
    const bool rebuild = keys && expected >= kRebuildRecords && expected >= kRebuildGrowth * logged;
    if (rebuild)
        LogIndexRebuild::Drop(logs_, writer_.Table());

    const int readShare = rebuild ? 1000 - kRebuildShare : 1000;
    int shown = -1;
    const AdifCountryFill country(territory_, dxccCountry_, maritime_, options.ComputeDxcc);
    AdifRecordStaging staging(map_.Settings(), options, Workers(keys.has_value()));
    // Filling the log, nearly every row is new and needs its country.
    if (territoryMaker_ && rebuild)
        staging.FillCountries([&] {
            return AdifCountryFill(territoryMaker_(), dxccCountry_, maritime_, options.ComputeDxcc);
        });
    staging.Start(device);
    for (;;) {
        if (abort_) {
            abort_ = false;
            result.Cancelled = true;
            break;
        }
        StagedAdifRecord& staged = staging.Next();
        result.Errors += staged.Errors;
        const int permille = Permille(staged.BytesRead, staged.TotalBytes, readShare);
        if (permille != shown)
            progress_.Progress(1000, shown = permille);
        if (staged.kind == StagedAdifRecord::Kind::End)
            break;
        switch (staged.kind) {
        case StagedAdifRecord::Kind::Skipped:
            ++result.Skipped;
            break;
        case StagedAdifRecord::Kind::Rejected:
            ++result.Rejected;
            break;
        case StagedAdifRecord::Kind::Row:
            switch (ImportRow(staged, options, country, firstNewKey, result)) {
            case Outcome::Imported:
                ++result.Imported;
                break;
            case Outcome::Duplicate:
                ++result.Duplicates;
                break;
            case Outcome::Rejected:
                ++result.Rejected;
                break;
            }
            break;
        case StagedAdifRecord::Kind::End:
            break;
        }
    }
    staging.Stop();
    if (result.Cancelled) {
        result.Imported = 0;
        result.NotKept.clear();
        result.Cut.clear();
        result.CutRecords.clear();
        return result; // the transaction rolls back, the indexes with it
    }
    if (rebuild)
        LogIndexRebuild::Create(logs_, writer_.Table(), [&](int done, int count) {
            progress_.Progress(1000, readShare + kRebuildShare * done / count);
        });
    transaction.Commit();
    return result;
}

AdifImport::Outcome AdifImport::ImportRow(StagedAdifRecord& staged, const AdifImportOptions& options,
                                          const AdifCountryFill& country, qint64 firstNewKey,
                                          AdifImportResult& result) {
    QsoRecord& qso = staged.Qso;
    try {
        // Only a record that is not left out is listed for its country.
        if (IsDuplicate(qso, staged.Key, options, firstNewKey))
            return Outcome::Duplicate;
        if (staged.NoCountry ? *staged.NoCountry : country.Fill(qso))
            result.Errors << AdifImportErrorMark(QStringLiteral("CALLSIGN")) +
                                 AdifImportRecordText(staged.Record);
        writer_.Insert(qso);
        if (!staged.CutLine.isEmpty())
            result.CutRecords << staged.CutLine;
        for (const QString& field : std::as_const(staged.NotKept))
            ++result.NotKept[field];
        for (const QString& field : std::as_const(staged.CutFields))
            ++result.Cut[field];
        // With duplicates kept, only rows logged before count.
        if (keys_ && options.RemoveDuplicates && staged.Key)
            keys_->Add(*staged.Key);
    } catch (const DatabaseError& error) {
        // The engine gave the whole import up (a full disk): rows written
        // from here on would land outside it.
        if (!logs_.InTransaction())
            throw;
        qCWarning(lcLogbook, "ADIF record %lld not imported: %s", staged.Record.number,
                  qUtf8Printable(error.Message()));
        result.Errors << AdifImportErrorMark(QStringLiteral("LOG")) + error.Message() + QLatin1Char(' ') +
                             AdifImportRecordText(staged.Record);
        return Outcome::Rejected;
    }
    return Outcome::Imported;
}

bool AdifImport::IsDuplicate(const QsoRecord& qso, const std::optional<QsoDuplicateKeys::Key>& key,
                             const AdifImportOptions& options, qint64 firstNewKey) {
    if (keys_)
        return key && keys_->Contains(*key);
    return options.RemoveDuplicates ? duplicates_.Contains(qso) : duplicates_.Contains(qso, firstNewKey);
}
