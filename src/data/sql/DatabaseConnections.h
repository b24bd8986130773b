#pragma once

#include "data/sql/SqlExecutor.h"

#include <QString>
#include <array>

class SqlTrace;

// The three SQLite files of the data folder, each on its own named connection:
// WAL mode and a busy time-out (other processes may read while we run), full
// sync on commit, foreign keys on, our collation and functions registered.
// A file there that is not SQLite is never opened, written or replaced.
class DatabaseConnections {
public:
    enum class File { Db, Logs, Awards };

    explicit DatabaseConnections(SqlTrace* trace);
    ~DatabaseConnections();
    DatabaseConnections(const DatabaseConnections&) = delete;
    DatabaseConnections& operator=(const DatabaseConnections&) = delete;

    // Opens (creating when missing) the file; throws DatabaseError naming the
    // file when it is not SQLite or cannot be opened.
    void Open(File file);
    // Lets statements of logs.mdb reach DB.mdb as "db" and awards.mdb as "awards".
    void AttachToLogs();
    void CloseAll();
    bool IsOpen(File file) const;

    const SqlExecutor& Executor(File file) const;

    static QString ConnectionName(File file); // "Connection", "LogConnection", "AwardsConnection"
    static QString RelativePath(File file);   // "DB/DB.mdb", ...
    static QString FilePath(File file);       // absolute, in the data folder
    // Throws DatabaseError when the file exists, is not empty and does not
    // start with the SQLite header; a missing or empty file is fine.
    static void CheckSqliteFile(const QString& path);

    static constexpr int BusyTimeoutMs = 5000;

private:
    static int Slot(File file) { return static_cast<int>(file); }
    void Close(File file);

    std::array<SqlExecutor, 3> executors_;
};
