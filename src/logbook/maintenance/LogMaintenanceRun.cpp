#include "logbook/maintenance/LogMaintenanceRun.h"

#include "core/CallsignRules.h"
#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/CallbookLogSync.h"
#include "data/log/LogRowBatches.h"
#include "data/log/LogRowUpdater.h"
#include "data/schema/DatabaseSchema.h"
#include "data/sql/LargerPageCache.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"

#include <optional>

namespace {

// The widths of the columns the run fills from lists and tables, looked up once.
struct FilledWidths {
    int Continent, CQZone, ITUZone, MainPrefix, DXCCPrefix, State;
};

const FilledWidths& Widths() {
    static const FilledWidths widths = [] {
        const DatabaseSchema::Table log = DatabaseSchema::LogTable(QStringLiteral("Log"));
        const auto width = [&log](const char* column) {
            const DatabaseSchema::Column* found = log.FindColumn(QString::fromLatin1(column));
            return found ? found->Width : 0;
        };
        return FilledWidths{width("Continent"),  width("CQZone"),     width("ITUZone"),
                            width("MainPrefix"), width("DXCCPrefix"), width("State")};
    }();
    return widths;
}

// Values taken from the reference tables or lists are cut to their column,
// as the write path refuses longer texts.
QString Fit(int width, const QString& value) {
    return width > 0 && value.size() > width ? value.left(width) : value;
}

bool IsRdaTerritory(const QString& dxccPrefix) {
    // European Russia is "UA" in the shipped country table.
    for (const char* prefix : {"UA", "UA1", "UA2", "UA9"}) {
        if (dxccPrefix == QLatin1String(prefix))
            return true;
    }
    return false;
}

} // namespace

LogMaintenanceRun::LogMaintenanceRun(const SqlExecutor& logs, QList<LogSetMember> logSet,
                                     LogMaintenanceSettings settings, TerritoryLookupFunction territory,
                                     ProgressSink& progress, bool& abortRequested,
                                     LogRowNormalizer::DeriveColumns derive)
    : logs_(logs), logSet_(std::move(logSet)), settings_(std::move(settings)),
      territory_(std::move(territory)), progress_(progress), abortRequested_(abortRequested),
      normalizer_(settings_.Format, std::move(derive)) {}

void LogMaintenanceRun::Run() {
    if (settings_.Kind == MaintenanceKind::Nothing)
        return;
    // An Esc left over from before this run does not stop it.
    abortRequested_ = false;
    const LargerPageCache cache(logs_);
    for (const LogSetMember& log : logSet_) {
        RunLog(log);
        if (aborted_)
            break;
    }
}

void LogMaintenanceRun::RunLog(const LogSetMember& log) {
    if (settings_.Kind == MaintenanceKind::QslManagers)
        counts_.BulkChanges += CallbookLogSync::FillManagersFromAmgr(logs_, log.LogFileName);
    if (settings_.Kind == MaintenanceKind::FromCallbook)
        counts_.BulkChanges +=
            CallbookLogSync::FillFromCallbook(logs_, log.LogFileName, settings_.CallbookFields);

    // Rows are walked as they are stored; the unknown calls are listed in the log's order all the same.
    LogRowBatches batches(logs_, log.LogFileName, LogRowBatches::Order::Key);
    const std::size_t firstError = errors_.Size();
    LogRowUpdater updater(logs_, log.LogFileName);
    const int total = static_cast<int>(batches.RowCount());
    const int interval = std::max(settings_.ProgressInterval, 1);
    int position = 0;
    std::vector<QsoRecord> rows;
    while (!aborted_ && batches.NextBatch(settings_.BatchSize, rows)) {
        SqlTransaction transaction(logs_);
        for (QsoRecord& qso : rows) {
            if (abortRequested_) {
                abortRequested_ = false;
                aborted_ = true;
                break;
            }
            ++position;
            if (position == 1 || position % interval == 0 || position == total)
                progress_.Progress(total, position);
            ++counts_.RowsRead;
            const QsoRecord before = qso;
            normalizer_.Apply(qso, log.QSLInfo);
            ApplyKind(qso);
            if (updater.Stage(before, qso))
                ++counts_.RowsWritten;
        }
        updater.Flush();
        transaction.Commit();
    }
    errors_.SortInLogOrderFrom(firstError);
}

void LogMaintenanceRun::ApplyKind(QsoRecord& qso) {
    switch (settings_.Kind) {
    case MaintenanceKind::RdaDistricts:
        if (qso.State.trimmed().size() < 5 && IsRdaTerritory(qso.DXCCPrefix)) {
            if (const auto district = settings_.Districts.Value(qso.CallSign))
                qso.State = Fit(Widths().State, *district);
        }
        break;
    case MaintenanceKind::StatesFromFile:
        if (const auto state = settings_.Districts.Value(qso.CallSign))
            qso.State = Fit(Widths().State, *state);
        break;
    case MaintenanceKind::Territory:
        ApplyTerritory(qso);
        break;
    default:
        break;
    }
}

void LogMaintenanceRun::ApplyTerritory(QsoRecord& qso) {
    // The operator fixed this contact's territory by hand.
    if (qso.NoCalcDXCC)
        return;
    TFindTerritory found;
    if (!territory_ || !territory_(qso.CallSign, qso.QSODate, found)) {
        if (!IsMobileOutsideAnyCountry(qso.CallSign))
            errors_.Add(qso);
        return;
    }
    qso.Continent = Fit(Widths().Continent, found.Continent);
    qso.CQZone = Fit(Widths().CQZone, LogRowNormalizer::PadZone(found.CQZone));
    qso.ITUZone = Fit(Widths().ITUZone, LogRowNormalizer::PadZone(found.ITUZone));
    qso.MainPrefix = Fit(Widths().MainPrefix, found.Prefix);
    qso.DXCCPrefix = Fit(Widths().DXCCPrefix, found.ARRLPrefix);
    qso.DXCC = QString::number(found.DXCC);
    qso.ValidDX = found.Status == QLatin1String("Active");
}
