#pragma once

#include "core/QsoRecord.h"
#include "data/log/LogConfig.h"

#include <QObject>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <map>
#include <memory>
#include <optional>

class ContestSerialNumber;
class CurrentLogEvents;
class DatabaseConnections;
class DxccWorkedStatusSource;
class LanClientLink;
class LogChangeEvents;
class LogTableWriter;
class ProgressSink;
class QDate;
class SqlExecutor;
class SqlTrace;
class TerritoryLookup;
struct TFindTerritory;

// The data module: one instance for the whole run, reached through Adm().
// It owns the three database connections, the current log and the few
// run-wide values several folders read; windows and the rig keep their own
// state. Work that lives in higher folders (territory look-up, progress jobs,
// the main window's trace memo) is reached through small interfaces wired up
// at start-up.
class TAdm : public QObject {
    Q_OBJECT
public:
    explicit TAdm(const QStringList& arguments, QObject* parent = nullptr);
    ~TAdm() override;

    // Run-wide state, read and written on the user-interface thread.
    QString ProgramDir;          // data folder, trailing '/'
    bool DeveloperMode = false;  // first argument is exactly "/wp"
    int Language = 0;            // 0..9
    bool AbortRequested = false; // set by Esc in the progress window
    // The no-daylight list every territory look-up passes on.
    QStringList NoDstPrefixes;
    // The rig as the rig panel last read it: CAT link up, frequency (Hz) and
    // mode bit (0 while unknown), the frequency to log (units of 100 Hz), and
    // the last frequency handed to the entry panel (Hz).
    bool CatActive = false;
    int RigFrequency = 0;
    int RigMode = 0;
    int LogFrequency = 0;
    int LogFrequencyTenHz = 0; // the same in units of 10 Hz
    int LastRigFrequency = 0;

    // Where long jobs report progress; the progress window installs itself
    // at start-up. Never null: a silent sink stands in until then.
    ProgressSink& Progress() const;
    void SetProgressSink(ProgressSink* sink);

    // Appends a line to the main window's trace memo (through TraceWritten).
    void WriteTrace(const QString& line);

    // --- Databases -------------------------------------------------------
    // The connections: DB/DB.mdb, DB/logs.mdb (DB.mdb attached as "db",
    // awards.mdb as "awards"), DB/awards.mdb.
    QSqlDatabase Connection() const;
    QSqlDatabase LogConnection() const;
    QSqlDatabase AwardsConnection() const;
    // Where the SQL of each file runs, traced in the developer mode.
    const SqlExecutor& WorkConnection() const;
    const SqlExecutor& LogWorkQuery() const;
    const SqlExecutor& AwardsWorkQuery() const;

    // Runs the job OpenDatabases through RunJob when the progress window has
    // set it, else OpenDatabases directly. Returns the job's modal result (1 = OK).
    int StartOpenDatabases();
    std::function<int(int job)> RunJob;

    // The job OpenDatabases: removes the copies a killed compaction left,
    // opens the three files, creating missing ones with the full schema and
    // refusing (unchanged) one that is not ours, and upgrades them, each file
    // in one transaction: tables of earlier builds are rebuilt with SQLite's
    // own collation, missing tables, columns and indexes added. Then moves
    // passwords left in the clear in the log list to the secret store.
    // On failure keeps the message in LastDatabaseError, emits
    // DatabaseErrorReported and returns false; the connections opened so far
    // stay open.
    bool OpenDatabases(const QString& UserName, const QString& Password);
    void CloseDatabases();
    QString LastDatabaseError;
    // Whether the last OpenDatabases found logs.mdb there but empty (zero
    // bytes): its logs are lost, unlike on a first start, where it is missing.
    bool LogFileFoundEmpty = false;
    // Whether SQLite opened logs.mdb for reading only (a file or folder the
    // user may not write): QSOs cannot be saved then.
    bool LogFileIsReadOnly() const;

    // The job CompactDatabases: closes the connections and compacts the three
    // files; a file that fails is reported and the next one compacted. What
    // the repair of a damaged file saved is told through DatabaseRepaired.
    // Returns false on any failure.
    bool CompactDatabases();

    // Starts Program with Arguments once this process has ended.
    bool RunAfterExit(const QString& Program, const QStringList& Arguments);
    // No outside audio recorder window exists here.
    bool FindAudioRecorder() const { return false; }

    // Seconds the last SQL statement took, kept in every mode.
    double LastExecuteSeconds() const;

    // --- Schema upgrade steps of OpenDatabases ------------------------------
    void UpgradeLogTables();
    bool DropTable(const QString& TableName);
    void CreateIndex(const QString& IndexName, const QString& TableName, const QString& Columns);
    void UpgradeStatisticTable();
    void UpgradeAvtozachetTable();
    void UpgradeContestTable();
    void UpgradeCallbookTable();
    void UpgradeAconfigTable();

    // --- Log tables ----------------------------------------------------------
    // Creates the log's table when missing (errors swallowed); always false.
    bool CreateLogTable(const QString& TableName, const QString& LogSet);
    bool LogTableExists(const QString& TableName) const;
    // Called at the end of every CreateLogTable; does nothing.
    void AfterCreateLogTable(const QString& LogSet);

    // --- Territory look-up -------------------------------------------------
    // Country, province, zones, continent, position and time offset of the
    // call, from tables valid on the date; false (record untouched) when
    // nothing answers or no look-up is installed yet.
    bool FindTerritory(const QString& Callsign, const QDate& Date, TFindTerritory& Territory) const;
    // The territory whose own prefix is exactly Prefix.
    bool FindTerritoryByPrefix(const QString& Prefix, const QDate& Date, TFindTerritory& Territory) const;
    // Installed by the reference tables at start-up; null removes it.
    void SetTerritoryLookup(TerritoryLookup* lookup);
    // --- The open log --------------------------------------------------------
    // The current log's row of the log list; set by the log opening.
    LogConfig CurrentLog;
    // The open log's bookkeeping: set by its writes (the record count also by
    // the log grid); the call-status cache is emptied by the log's events and
    // thinned by the save.
    bool LogModified = false;
    int LogRecordCount = 0;
    QStringList CallStatusCache;
    // Neighbours the open log's bookkeeping and look-ups reach; set while they exist.
    ContestSerialNumber* ContestWindow = nullptr;
    LanClientLink* LanClient = nullptr;
    DxccWorkedStatusSource* WorkedStatus = nullptr;

    // --- The entered call --------------------------------------------------------
    // Short-path bearing to the DX in whole degrees (truncated); the rotator reads it.
    int DxAzimuth = 0;
    // An outside program asked for the contact to be saved once its call is analysed.
    bool PendingSave = false;
    // The entry mode as it was when an outside program's values were applied.
    QString CurrentModeText;

    // The writer of the current log's table with the log's bookkeeping (log
    // modified, record count, contest serial number, LAN delete message).
    // Throws DatabaseError when no listed log is current.
    LogTableWriter CurrentLogWriter();
    // The writer of another listed log (a copy's target): its changes are
    // announced with LogRowChanged, the current log's books are left alone.
    // Throws DatabaseError for a table the log list does not name.
    LogTableWriter LogWriter(const QString& table);
    void LogTableAfterOpen();
    void LogTableAfterClose();

    // --- Look-ups --------------------------------------------------------------
    bool FindBandPlan(QString& Band, QString& Modes, QString& TrcvrMode, QString& MmvariMode, int& Frequency);
    void GetTransceiverMode(const QString& Band, const QString& MmvariMode, QString& TrcvrMode);
    void GetWorkedMark(const QString& Callsign, const QString& BandText, const QString& Mode, int& Status,
                       int& Info, QString& Mark);

    // --- New rows and deletes of the definition tables ------------------------
    void ContestTableNewRecord(QVariantMap& row);
    void StatisticNewRecord(QVariantMap& row);
    // False when the award definition must stay; askYesNo puts the question.
    bool StatisticBeforeDelete(qint64 id, const std::function<bool(const QString& question)>& askYesNo);

    // Announces a row change of a log table (the writers' events call it).
    void AnnounceLogRowChanged(const QString& table, const std::optional<QsoRecord>& before,
                               const std::optional<QsoRecord>& after);
    // Announces that a bulk run rewrote many rows of a log table.
    void AnnounceLogRowsChanged(const QString& table);

signals:
    void TraceWritten(const QString& line);
    // A row of a log table was written through the write path with events:
    // inserted (before empty), updated, or deleted (after empty). Bulk runs
    // that change rows otherwise re-open the log, which announces LogOpened.
    void LogRowChanged(const QString& table, const std::optional<QsoRecord>& before,
                       const std::optional<QsoRecord>& after);
    // Many rows of a log table were rewritten by a bulk run (global edit, QSL
    // marks) and committed: told once at its end in place of LogRowChanged per row.
    void LogRowsChanged(const QString& table);
    // A database error the user must see (the app shows it in a message box).
    void DatabaseErrorReported(const QString& message);
    // A damaged file was repaired by the compaction: what was saved, for the user.
    void DatabaseRepaired(const QString& report);

private:
    void ReportDatabaseError(const QString& message);

    ProgressSink* progress_ = nullptr;
    std::unique_ptr<SqlTrace> trace_;
    std::unique_ptr<DatabaseConnections> connections_;
    TerritoryLookup* territoryLookup_ = nullptr;
    std::unique_ptr<CurrentLogEvents> currentLogEvents_;
    // One per other log written to, by table name.
    std::map<QString, std::unique_ptr<LogChangeEvents>> otherLogEvents_;
};

// The one data module of the run; null before start-up creates it.
TAdm* Adm();
// Installs the instance returned by Adm(); start-up and tests call it.
void SetAdm(TAdm* adm);
