#pragma once

#include "data/sql/SqlExecutor.h"

#include <QString>
#include <array>
#include <functional>

class SqlTrace;

// The three SQLite files of the data folder, each on its own named connection:
// WAL mode and a busy time-out (other processes may read while we run), full
// sync on commit, foreign keys on, our collation and functions registered.
// A file there that is not SQLite, or not ours, is never written or replaced.
// A missing file is created readable by the user only.
class DatabaseConnections {
public:
    enum class File { Db, Logs, Awards };
    // Given the freshly opened file, before anything is written to it: empty
    // when it is ours, else the reason it is not.
    using OwnershipCheck = std::function<QString(const SqlExecutor& file)>;

    explicit DatabaseConnections(SqlTrace* trace);
    ~DatabaseConnections();
    DatabaseConnections(const DatabaseConnections&) = delete;
    DatabaseConnections& operator=(const DatabaseConnections&) = delete;

    // Opens (creating when missing) the file; throws DatabaseError naming the
    // file when it is not SQLite, fails the check or cannot be opened. A file
    // refused by the check is closed as it was found.
    void Open(File file, const OwnershipCheck& check = {});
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
    // The message for a file at our path that is somebody else's.
    static QString NotOursMessage(const QString& path, const QString& reason);

    static constexpr int BusyTimeoutMs = 5000;

private:
    static int Slot(File file) { return static_cast<int>(file); }
    void Close(File file);

    std::array<SqlExecutor, 3> executors_;
};
