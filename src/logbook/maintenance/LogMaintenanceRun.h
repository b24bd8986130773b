#pragma once

#include "core/CallbookFillOptions.h"
#include "data/log/LogSetMembers.h"
#include "logbook/maintenance/CallValueList.h"
#include "logbook/maintenance/DxccErrorList.h"
#include "logbook/maintenance/LogRowNormalizer.h"
#include "reference/TerritoryLookupCache.h"

#include <QFuture>
#include <QList>
#include <exception>
#include <vector>

class BatchRowWorkers;
class LogRowBatches;
class QThreadPool;
class LogRowUpdater;
class ProgressSink;
class SqlExecutor;
class SqlTransaction;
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
    int BatchSize = 20000;              // rows read, prepared and written at a time
    int ProgressInterval = 200;         // rows between progress reports
    int Threads = 0;                    // threads that prepare the rows; 0: as many as the machine offers
    bool ReadBeside = true;             // the next batch read on a connection of its own where the log allows
};

struct LogMaintenanceCounts {
    qint64 RowsRead = 0;
    qint64 RowsWritten = 0; // rows of the row walk that changed
    qint64 BulkChanges = 0; // rows changed by the call-book and manager fills
};

// Brings every contact of every log of a log set in line with the current
// rules, and by its kind recomputes territories or fills fields from lists.
// Each log is walked in the order its rows are stored (the order that writes
// each page once) in batches of BatchSize rows, in one transaction per log;
// only rows that changed are written. The abort flag (Esc) is checked before
// each row: the run then commits what it did and ends. A database error ends
// the run with the rows written before it kept. Runs on the user-interface thread, which
// only writes: the progress sink lets the window repaint and take Esc. The
// next batch is meanwhile read on a thread of its own (when the log's file
// lets a second connection read it) and its rows are normalised, looked up
// and compared on worker threads.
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
    // One batch of a log: its rows as read and as changed, their changed
    // columns and which are listed as unknown; Read is false when no rows
    // were left. Filled off this thread, Failure holding what went wrong there.
    struct Batch {
        std::vector<QsoRecord> Before;
        std::vector<QsoRecord> Rows;
        std::vector<quint64> Changed;
        std::vector<char> Listed;
        std::vector<char> Found; // read on several threads: whether the row is still in the log
        bool Read = false;
        std::exception_ptr Failure;
    };

    void RunLog(const LogSetMember& log, BatchRowWorkers& workers, QThreadPool& reader);
    // Reads the next batch and prepares its rows; returns the work still running.
    QFuture<void> StartBatch(LogRowBatches& batches, const LogSetMember& log, BatchRowWorkers& workers,
                             QThreadPool& reader, Batch& batch);
    // Reads and prepares a batch on the worker threads, each reading its stretch on a connection of its own.
    void ReadAndPrepareOnWorkers(LogRowBatches& batches, const LogSetMember& log, BatchRowWorkers& workers,
                                 Batch& batch) const;
    void FinishBatch(const QFuture<void>& preparing, const Batch& batch);
    // Row i of the batch as the run leaves it; runs on the worker threads.
    void PrepareRow(const TerritoryLookupFunction& lookup, const QString& logQslInfo, Batch& batch,
                    std::size_t i) const;
    void WriteBatch(const Batch& batch, LogRowUpdater& updater, int total, int& position);
    // Commits what the transaction wrote before an error, if the engine still holds it.
    void KeepWritten(SqlTransaction& transaction) const;
    // The kind's own change of one row besides its territory, after the common normalisation.
    void ApplyKind(QsoRecord& qso) const;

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
