/*
 * Connects the three SQLite files with the rest of the program. OpenDatabases opens them, runs the
 * upgrade steps in a fixed order and reports each stage to the progress sink; many other methods
 * hand their work to a helper class together with the executor of the right file. Log rows are
 * written through LogTableWriter objects that carry event objects owned here, and changes are
 * announced as signals. Depending on the method, a DatabaseError is reported to the user, logged
 * and swallowed, or left to the caller.
 */
#include "data/TAdm.h"

#include "core/ProgressJob.h"
#include "core/ProgressSink.h"
#include "data/BandPlan.h"
#include "data/CurrentLogEvents.h"
#include "data/DataLogging.h"
#include "data/LogChangeEvents.h"
#include "data/TerritoryLookup.h"
#include "data/log/LogList.h"
#include "data/log/LogTableFactory.h"
#include "data/log/LogTableName.h"
#include "data/log/LogTableWriter.h"
#include "data/log/NewRecordDefaults.h"
#include "data/log/StatisticDeletion.h"
#include "data/log/WorkedMarkLookup.h"
#include "data/schema/CollationRebuild.h"
#include "data/schema/DatabaseCompactor.h"
#include "data/schema/SchemaCheck.h"
#include "data/schema/SchemaUpgrade.h"
#include "data/sql/DatabaseConnections.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlTrace.h"
#include "data/sql/SqlTransaction.h"
#include "platform/AfterExitLauncher.h"
#include "platform/DataFolder.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace {
// A plain pointer without ownership; the destructor of the installed instance clears it.
TAdm* g_adm = nullptr;
NullProgress g_nullProgress;

using File = DatabaseConnections::File;

// The table list is copied into the closure, so the check does not depend on how long the caller's
// list lives. logTables is true just for the logs file.
DatabaseConnections::OwnershipCheck Expecting(const QList<DatabaseSchema::Table>& tables, bool logTables) {
    return [tables, logTables](const SqlExecutor& file) {
        return SchemaCheck::Mismatch(file, tables, logTables);
    };
}

// Foreign keys off for the upgrade, which may drop and make again a table that
// others refer to; SQLite ignores the switch inside a transaction, so this
// outlives the file's transaction.
class ForeignKeysOff {
public:
    explicit ForeignKeysOff(const SqlExecutor& file) : file_(file) {
        file_.Exec(QStringLiteral("PRAGMA foreign_keys=OFF"));
    }
    ~ForeignKeysOff() {
        // A destructor must not throw, least of all while an exception from the upgrade is passing
        // through, so a failure ends as a warning.
        if (!file_.TryExec(QStringLiteral("PRAGMA foreign_keys=ON")))
            qCWarning(lcData, "Foreign keys could not be switched on again on %s",
                      qUtf8Printable(file_.ConnectionName()));
    }
    // A copy would switch the keys on again at its own end, while the original still needs them
    // off.
    ForeignKeysOff(const ForeignKeysOff&) = delete;
    ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

private:
    // Held by reference: the executor must outlive the guard.
    const SqlExecutor& file_;
};
} // namespace

TAdm* Adm() {
    return g_adm;
}
void SetAdm(TAdm* adm) {
    g_adm = adm;
}

// trace_ has to be built before connections_, which receives its pointer; the order of the member
// declarations ensures this. The trace asks for DeveloperMode through a lambda, so the value set
// in the body below still takes effect.
TAdm::TAdm(const QStringList& arguments, QObject* parent)
    : QObject(parent), trace_(std::make_unique<SqlTrace>([this](const QString& line) { WriteTrace(line); },
                                                         [this] { return DeveloperMode; })),
      connections_(std::make_unique<DatabaseConnections>(trace_.get())),
      currentLogEvents_(std::make_unique<CurrentLogEvents>(*this)) {
    // Only the exact, case-sensitive "/wp" switches the developer mode on.
    DeveloperMode = arguments.size() > 1 && arguments.at(1) == QStringLiteral("/wp");
    ProgramDir = DataFolder::Path();
}

TAdm::~TAdm() {
    // Goes first so that the trace, whose pointer it was given, and Adm() are still there while
    // the connections close.
    connections_.reset();
    // If another instance has been installed meanwhile, it stays installed.
    if (g_adm == this)
        g_adm = nullptr;
}

void TAdm::WriteTrace(const QString& line) {
    emit TraceWritten(line);
}

ProgressSink& TAdm::Progress() const {
    return progress_ ? *progress_ : g_nullProgress;
}

// The sink is not owned, so whoever installed it must pass null before it is destroyed; Progress
// then falls back to the silent one.
void TAdm::SetProgressSink(ProgressSink* sink) {
    progress_ = sink;
}

QSqlDatabase TAdm::Connection() const {
    return WorkConnection().Database();
}
QSqlDatabase TAdm::LogConnection() const {
    return LogWorkQuery().Database();
}
QSqlDatabase TAdm::AwardsConnection() const {
    return AwardsWorkQuery().Database();
}

const SqlExecutor& TAdm::WorkConnection() const {
    return connections_->Executor(File::Db);
}
const SqlExecutor& TAdm::LogWorkQuery() const {
    return connections_->Executor(File::Logs);
}
const SqlExecutor& TAdm::AwardsWorkQuery() const {
    return connections_->Executor(File::Awards);
}

// The trace measures in milliseconds: 250 becomes 0.25.
double TAdm::LastExecuteSeconds() const {
    return trace_->LastElapsedMs() / 1000.0;
}

void TAdm::ReportDatabaseError(const QString& message) {
    // Stored before the signal goes out, so that a connected slot can already read it.
    LastDatabaseError = message;
    emit DatabaseErrorReported(message);
}

int TAdm::StartOpenDatabases() {
    if (RunJob)
        return RunJob(ProgressJob::OpenDatabases);
    // On this direct path the 1 returned below does not depend on the outcome; a failure shows in
    // LastDatabaseError and the signal.
    OpenDatabases(QStringLiteral("admin"), QString());
    return 1;
}

bool TAdm::OpenDatabases(const QString& UserName, const QString& Password) {
    // SQLite files have neither users nor a password; the arguments stay for the callers.
    Q_UNUSED(UserName);
    Q_UNUSED(Password);
    // Makes the call repeatable: a second run starts from closed files and cleared results.
    CloseDatabases();
    LastDatabaseError.clear();
    LogFileFoundEmpty = false;
    ProgressSink& progress = Progress();
    try {
        progress.Progress(7, 1);
        // Done while the files are closed, before anything opens them again.
        DatabaseCompactor::RemoveStaleCopies(
            QFileInfo(DatabaseConnections::FilePath(File::Db)).absolutePath());
        connections_->Open(File::Awards, Expecting(DatabaseSchema::AwardsTables(), false));
        const QFileInfo logFile(DatabaseConnections::FilePath(File::Logs));
        // Has to be measured before Open, which may write the schema and so end the zero size. A
        // missing file gives false.
        LogFileFoundEmpty = logFile.exists() && logFile.size() == 0;
        connections_->Open(File::Logs, Expecting(DatabaseSchema::LogsTables(), true));
        connections_->Open(File::Db, Expecting(DatabaseSchema::DbTables(), false));
        // Comes after all three files are open, when those to be attached exist.
        connections_->AttachToLogs();
        {
            // Locals are destroyed in reverse order, so these guards must stand above the
            // transactions: the transactions end first, and only then are the keys switched on
            // again.
            const ForeignKeysOff logsKeys(LogWorkQuery());
            const ForeignKeysOff dbKeys(WorkConnection());
            const ForeignKeysOff awardsKeys(AwardsWorkQuery());
            SqlTransaction logs(LogWorkQuery());
            SqlTransaction db(WorkConnection());
            SqlTransaction awards(AwardsWorkQuery());
            // The rebuild precedes the upgrade steps, so these already work on the rebuilt tables,
            // within the same transactions.
            for (const SqlExecutor* file : {&LogWorkQuery(), &WorkConnection(), &AwardsWorkQuery()})
                CollationRebuild::Rebuild(*file);
            progress.Progress(7, 2);
            UpgradeLogTables();
            progress.Progress(7, 3);
            DropTable(QStringLiteral("aPrefix"));
            UpgradeStatisticTable();
            progress.SetCaption(QStringLiteral("Update Avtozachet Table"));
            UpgradeAvtozachetTable();
            progress.Progress(7, 4);
            progress.SetCaption(QStringLiteral("Update Contest Table"));
            UpgradeContestTable();
            progress.Progress(7, 5);
            progress.SetCaption(QStringLiteral("Update Callbook Table"));
            UpgradeCallbookTable();
            progress.Progress(7, 6);
            progress.SetCaption(QStringLiteral("Update Aconfig Table"));
            UpgradeAconfigTable();
            // An exception in any step above skips all three commits, so no file keeps half an
            // upgrade. Each file commits on its own; there is no transaction across them.
            logs.Commit();
            db.Commit();
            awards.Commit();
        }
        // Runs after the block, with the upgrade committed and the foreign keys on again. A
        // DatabaseError here still makes the call return false, but the upgrade stays.
        LogList(LogWorkQuery()).MoveClearPasswords();
        progress.Progress(7, 7);
        return true;
    } catch (const DatabaseError& error) {
        ReportDatabaseError(error.Message());
        return false;
    }
}

bool TAdm::LogFileIsReadOnly() const {
    // IsOpen is tested first so that a closed file is not asked for its handle. "main" is the logs
    // file itself, as opposed to the files attached to it; SQLite answers 1 for read-only, 0 for
    // writable and -1 for an unknown name.
    return connections_->IsOpen(File::Logs) && sqlite3_db_readonly(LogWorkQuery().Handle(), "main") == 1;
}

void TAdm::CloseDatabases() {
    connections_->CloseAll();
}

bool TAdm::CompactDatabases() {
    // The connections are not opened again at the end; the caller has to run OpenDatabases before
    // using them.
    CloseDatabases();
    ProgressSink& progress = Progress();
    bool ok = true;
    int step = 1;
    for (const File file : {File::Db, File::Logs, File::Awards}) {
        progress.Progress(4, step++);
        // The try stands inside the loop so that one failing file does not stop the others. After
        // several failures LastDatabaseError holds the message of the last one, while each has
        // been signalled.
        try {
            const QString repair = DatabaseCompactor::CompactDatabase(DatabaseConnections::FilePath(file));
            if (!repair.isEmpty())
                emit DatabaseRepaired(repair);
        } catch (const DatabaseError& error) {
            ok = false;
            ReportDatabaseError(error.Message());
        }
    }
    progress.Progress(4, 4);
    return ok;
}

bool TAdm::RunAfterExit(const QString& Program, const QStringList& Arguments) {
    return AfterExitLauncher::Start(Program, Arguments);
}

namespace {
// Built anew for each step from the three executors, so every upgrade method needs the connections
// to be open.
SchemaUpgrade MakeUpgrade(const TAdm& adm) {
    return SchemaUpgrade(adm.WorkConnection(), adm.LogWorkQuery(), adm.AwardsWorkQuery());
}
} // namespace

void TAdm::UpgradeLogTables() {
    MakeUpgrade(*this).UpgradeLogTables();
}
bool TAdm::DropTable(const QString& TableName) {
    return MakeUpgrade(*this).DropTable(TableName);
}
void TAdm::UpgradeStatisticTable() {
    MakeUpgrade(*this).UpgradeStatisticTable();
}
void TAdm::UpgradeAvtozachetTable() {
    MakeUpgrade(*this).UpgradeAvtozachetTable();
}
void TAdm::UpgradeContestTable() {
    MakeUpgrade(*this).UpgradeContestTable();
}
void TAdm::UpgradeCallbookTable() {
    MakeUpgrade(*this).UpgradeCallbookTable();
}
void TAdm::UpgradeAconfigTable() {
    MakeUpgrade(*this).UpgradeAconfigTable();
}

void TAdm::CreateIndex(const QString& IndexName, const QString& TableName, const QString& Columns) {
    try {
        // The check throws into the same catch as the index statement, so a refused table name
        // also ends as a warning.
        LogTableName::Checked(LogWorkQuery(), TableName, LogTableName::TemplateRule::Allowed);
        SchemaUpgrade::CreateIndex(LogWorkQuery(), IndexName, TableName, Columns);
    } catch (const DatabaseError& error) {
        // Like every index statement, a failure here is harmless.
        qCWarning(lcData, "Creating the index %s on %s failed: %s", qUtf8Printable(IndexName),
                  qUtf8Printable(TableName), qUtf8Printable(error.Message()));
    }
}

// The result says nothing about success; LogTableExists tells whether the table is there.
bool TAdm::CreateLogTable(const QString& TableName, const QString& LogSet) {
    try {
        LogTableFactory(LogWorkQuery()).Create(TableName);
    } catch (const DatabaseError& error) {
        // The log then fails when it is opened, with its own message.
        qCWarning(lcData, "Creating the log table %s failed: %s", qUtf8Printable(TableName),
                  qUtf8Printable(error.Message()));
        if (DeveloperMode)
            WriteTrace(error.Message());
    }
    // Reached after a failed creation too, as the error was caught above.
    AfterCreateLogTable(LogSet);
    return false;
}

bool TAdm::LogTableExists(const QString& TableName) const {
    try {
        return LogTableFactory(LogWorkQuery()).Exists(TableName);
    } catch (const DatabaseError& error) {
        qCWarning(lcData, "Looking for the log table %s failed: %s", qUtf8Printable(TableName),
                  qUtf8Printable(error.Message()));
        // A failed look-up gives the same answer as a missing table; only the warning tells them
        // apart.
        return false;
    }
}

void TAdm::AfterCreateLogTable(const QString& LogSet) {
    Q_UNUSED(LogSet);
}

bool TAdm::FindTerritory(const QString& Callsign, const QDate& Date, TFindTerritory& Territory) const {
    // Without an installed look-up the && stops here and Territory is not touched. NoDstPrefixes
    // is added at this point, so callers need not pass it.
    return territoryLookup_ && territoryLookup_->FindTerritory(Callsign, Date, NoDstPrefixes, Territory);
}

bool TAdm::FindTerritoryByPrefix(const QString& Prefix, const QDate& Date, TFindTerritory& Territory) const {
    return territoryLookup_ &&
           territoryLookup_->FindTerritoryByPrefix(Prefix, Date, NoDstPrefixes, Territory);
}

// The look-up is not owned; its installer must pass null before destroying it.
void TAdm::SetTerritoryLookup(TerritoryLookup* lookup) {
    territoryLookup_ = lookup;
}

// The writer gets a plain pointer to events owned by this object, so it must not be used after the
// module is gone.
LogTableWriter TAdm::CurrentLogWriter() {
    return LogTableWriter(LogWorkQuery(), CurrentLog.LogFileName.trimmed(), currentLogEvents_.get());
}

LogTableWriter TAdm::LogWriter(const QString& table) {
    const QString name = table.trimmed();
    // Only a listed log gets events kept for it.
    LogTableName::Checked(LogWorkQuery(), name);
    // operator[] adds an empty pointer for a new name, which the next lines fill. Later calls for
    // the same table reuse that object, and its address stays valid while the map grows.
    std::unique_ptr<LogChangeEvents>& events = otherLogEvents_[name];
    if (!events)
        events = std::make_unique<LogChangeEvents>(*this, name);
    return LogTableWriter(LogWorkQuery(), name, events.get());
}

void TAdm::AnnounceLogRowChanged(const QString& table, const std::optional<QsoRecord>& before,
                                 const std::optional<QsoRecord>& after) {
    emit LogRowChanged(table, before, after);
}

void TAdm::AnnounceLogRowsChanged(const QString& table) {
    emit LogRowsChanged(table);
}

void TAdm::LogTableAfterOpen() {
    try {
        // This writer is made without events since it only counts. A failed count leaves 0 rather
        // than the number of the log opened before.
        LogRecordCount =
            static_cast<int>(LogTableWriter(LogWorkQuery(), CurrentLog.LogFileName.trimmed()).RecordCount());
    } catch (const DatabaseError& error) {
        qCWarning(lcData, "Counting the QSOs of the log table %s failed: %s",
                  qUtf8Printable(CurrentLog.LogFileName.trimmed()), qUtf8Printable(error.Message()));
        LogRecordCount = 0;
    }
}

void TAdm::LogTableAfterClose() {
    LogRecordCount = 0;
}

bool TAdm::FindBandPlan(QString& Band, QString& Modes, QString& TrcvrMode, QString& MmvariMode,
                        int& Frequency) {
    return BandPlan(LogWorkQuery()).FindBandPlan(Band, Modes, TrcvrMode, MmvariMode, Frequency);
}

void TAdm::GetTransceiverMode(const QString& Band, const QString& MmvariMode, QString& TrcvrMode) {
    TrcvrMode = BandPlan(LogWorkQuery()).GetTransceiverMode(Band, MmvariMode);
}

void TAdm::GetWorkedMark(const QString& Callsign, const QString& BandText, const QString& Mode, int& Status,
                         int& Info, QString& Mark) {
    // Info is passed straight to the look-up, while Status and Mark are copied from its result.
    const WorkedMarkLookup::Result result =
        WorkedMarkLookup(LogWorkQuery(), CurrentLog.LogFileName, WorkedStatus)
            .GetWorkedMark(Callsign, BandText, Mode, Info);
    Status = result.Status;
    Mark = result.Mark;
}

void TAdm::ContestTableNewRecord(QVariantMap& row) {
    // Inserting a map replaces the values of keys that row already has, so the defaults win over
    // anything set before.
    row.insert(NewRecordDefaults::Contest());
}

void TAdm::StatisticNewRecord(QVariantMap& row) {
    // The same rule applies here: call this before filling in values of your own.
    row.insert(NewRecordDefaults::Statistic());
}

// The question goes out through the callback, so the decision needs no window in this layer.
bool TAdm::StatisticBeforeDelete(qint64 id, const std::function<bool(const QString& question)>& askYesNo) {
    return StatisticDeletion::MayDelete(id, askYesNo);
}
