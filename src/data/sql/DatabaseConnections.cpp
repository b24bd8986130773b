#include "data/sql/DatabaseConnections.h"

#include "data/sql/DatabaseError.h"
#include "data/sql/SqliteFunctions.h"
#include "platform/DataFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>

namespace {

const QByteArray kSqliteHeader("SQLite format 3\0", 16);

// A file in a read-only folder fails with SQLite's bare "unable to open": the folder is the cause.
QString OpenFailureText(const QString& path, const QString& reason) {
    return DataFolder::WithReadOnlyCause(
        QStringLiteral("Cannot open the database \"%1\": %2").arg(path, reason), path);
}

} // namespace

DatabaseConnections::DatabaseConnections(SqlTrace* trace)
    : executors_{SqlExecutor(ConnectionName(File::Db), trace), SqlExecutor(ConnectionName(File::Logs), trace),
                 SqlExecutor(ConnectionName(File::Awards), trace)} {}

DatabaseConnections::~DatabaseConnections() {
    CloseAll();
}

QString DatabaseConnections::ConnectionName(File file) {
    switch (file) {
    case File::Db:
        return QStringLiteral("Connection");
    case File::Logs:
        return QStringLiteral("LogConnection");
    case File::Awards:
        return QStringLiteral("AwardsConnection");
    }
    return {};
}

QString DatabaseConnections::RelativePath(File file) {
    switch (file) {
    case File::Db:
        return QStringLiteral("DB/DB.mdb");
    case File::Logs:
        return QStringLiteral("DB/logs.mdb");
    case File::Awards:
        return QStringLiteral("DB/awards.mdb");
    }
    return {};
}

QString DatabaseConnections::FilePath(File file) {
    return DataFolder::Resolve(RelativePath(file));
}

void DatabaseConnections::CheckSqliteFile(const QString& path) {
    QFile file(path);
    if (!file.exists() || file.size() == 0)
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(
            QStringLiteral("The database file \"%1\" cannot be read: %2").arg(path, file.errorString()));
    if (file.read(kSqliteHeader.size()) != kSqliteHeader)
        throw DatabaseError(NotOursMessage(path, QStringLiteral("it may be a Windows Jet database")));
}

QString DatabaseConnections::NotOursMessage(const QString& path, const QString& reason) {
    return QStringLiteral("The file \"%1\" is not a database of this program (%2). It was left "
                          "unchanged; move it aside so that a new database can be created there.")
        .arg(QDir::toNativeSeparators(path), reason);
}

const SqlExecutor& DatabaseConnections::Executor(File file) const {
    return executors_[Slot(file)];
}

bool DatabaseConnections::IsOpen(File file) const {
    return Executor(file).Database().isOpen();
}

void DatabaseConnections::Open(File file, const OwnershipCheck& check) {
    Close(file);
    const QString path = FilePath(file);
    CheckSqliteFile(path);
    if (!DataFolder::MakePrivatePath(QFileInfo(path).absolutePath()))
        throw DatabaseError(DataFolder::WithReadOnlyCause(
            QStringLiteral("Cannot create the folder of \"%1\"").arg(path), path));
    // Made here, as SQLite would give a new file the mode that lets every user read it.
    if (!QFileInfo::exists(path) && !DataFolder::CreatePrivateFile(path))
        throw DatabaseError(DataFolder::WithReadOnlyCause(
            QStringLiteral("Cannot create the database \"%1\"").arg(path), path));

    const QString name = ConnectionName(file);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
        if (!db.open()) {
            const QString message = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw DatabaseError(OpenFailureText(path, message));
        }
    }
    const SqlExecutor& executor = Executor(file);
    QString refusal;
    try {
        if (!SqliteFunctions::Register(executor.Handle()))
            throw DatabaseError(QStringLiteral("Cannot register the SQL functions on \"%1\"").arg(path));
        // Only reads so far: the switch to WAL below is the first write.
        if (check)
            refusal = check(executor);
        if (refusal.isEmpty()) {
            executor.Exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            // A committed QSO must survive a power cut, not only a crash.
            executor.Exec(QStringLiteral("PRAGMA synchronous=FULL"));
            executor.Exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        }
    } catch (const DatabaseError& error) {
        Close(file);
        throw DatabaseError(OpenFailureText(path, error.Message()));
    }
    if (!refusal.isEmpty()) {
        Close(file);
        throw DatabaseError(NotOursMessage(path, refusal));
    }
}

void DatabaseConnections::AttachToLogs() {
    const SqlExecutor& logs = Executor(File::Logs);
    logs.Exec(QStringLiteral("ATTACH DATABASE :path AS db"), {{QStringLiteral("path"), FilePath(File::Db)}});
    logs.Exec(QStringLiteral("ATTACH DATABASE :path AS awards"),
              {{QStringLiteral("path"), FilePath(File::Awards)}});
}

void DatabaseConnections::Close(File file) {
    const QString name = ConnectionName(file);
    if (!QSqlDatabase::contains(name))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

void DatabaseConnections::CloseAll() {
    Close(File::Awards);
    Close(File::Logs);
    Close(File::Db);
}
