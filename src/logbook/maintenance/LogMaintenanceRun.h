#pragma once

#include "core/CallbookFillOptions.h"
#include "data/log/LogSetMembers.h"
#include "logbook/maintenance/CallValueList.h"
#include "logbook/maintenance/DxccErrorList.h"
#include "logbook/maintenance/LogRowNormalizer.h"
#include "reference/TerritoryLookupCache.h"

#include <QList>
#include <vector>

class BatchTerritoryLookup;
class LogRowBatches;
class LogRowUpdater;
class ProgressSink;
class SqlExecutor;
struct QsoRecord;

// What a maintenance run does besides the common normalisation of every row.
enum class MaintenanceKind {
    Nothing = -1,
    Territory = 1,      // territory recomputed from the call; unknown calls listed
    FromCallbook = 2,   // empty fields from the local call book
    RdaDistricts = 3,   // Russian districts from the RDA list
    QslManagers = 4,    // empty QSL managers from the manager table
    StatesFromFile = 5, // states from a chosen file
    NormaliseOnly = 99,
};

struct LogMaintenanceSettings {
    MaintenanceKind Kind = MaintenanceKind::NormaliseOnly;
    FrequencyFormat Format = FrequencyFormat::Freqformat1;
    CallbookFillOptions CallbookFields; // FromCallbook
    CallValueList Districts;            // RdaDistricts and StatesFromFile
    int BatchSize = 20000;              // rows per transaction
    int ProgressInterval = 200;         // rows between progress reports
    int Threads = 0;                    // threads that look territories up; 0: as many as the machine offers
};

struct LogMaintenanceCounts {
    qint64 RowsRead = 0;
    qint64 RowsWritten = 0; // rows of the row walk that changed
    qint64 BulkChanges = 0; // rows changed by the call-book and manager fills
};

// Brings every contact of every log of a log set in line with the current
// rules, and by its kind recomputes territories or fills fields from lists.
// Each log is walked in the order its rows are stored (the order that writes
// each page once) in transactions of BatchSize rows; only rows that changed
// are written. The abort flag (Esc) is checked before each row: the run then
// commits what it did and ends. A database error ends the run
// with the committed batches kept. Runs on the user-interface thread: the
// progress sink lets the window repaint and take Esc. Territories are looked
// up on worker threads, a batch ahead of the one being written.
class LogMaintenanceRun {
public:
    // territory makes the look-ups of the worker threads (Territory kind).
    LogMaintenanceRun(const SqlExecutor& logs, QList<LogSetMember> logSet, LogMaintenanceSettings settings,
                      TerritoryLookupMaker territory, ProgressSink& progress, bool& abortRequested,
                      LogRowNormalizer::DeriveColumns derive = {});

    // Throws DatabaseError; Counts and Errors then hold what was done so far.
    void Run();

    bool Aborted() const { return aborted_; }
    const LogMaintenanceCounts& Counts() const { return counts_; }
    const DxccErrorList& Errors() const { return errors_; }

private:
    // One batch of a log: its rows as read, as changed, and which are listed as unknown.
    struct Batch {
        std::vector<QsoRecord> Before;
        std::vector<QsoRecord> Rows;
        std::vector<char> Listed;
    };

    void RunLog(const LogSetMember& log, BatchTerritoryLookup* territories);
    bool ReadBatch(LogRowBatches& batches, const LogSetMember& log, Batch& batch);
    void WriteBatch(Batch& batch, LogRowUpdater& updater, int total, int& position);
    // The kind's own change of one row besides its territory, after the common normalisation.
    void ApplyKind(QsoRecord& qso);

    const SqlExecutor& logs_;
    QList<LogSetMember> logSet_;
    LogMaintenanceSettings settings_;
    TerritoryLookupMaker territory_;
    ProgressSink& progress_;
    bool& abortRequested_;
    LogRowNormalizer normalizer_;
    LogMaintenanceCounts counts_;
    DxccErrorList errors_;
    bool aborted_ = false;
};
