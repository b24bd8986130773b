#pragma once

#include <QString>

struct sqlite3;

// A connection of our own to a database file, outside Qt's list of
// connections: for work beside the program's connection, such as a copy of a
// file or a read on another thread (one thread at a time). The program's SQL
// functions are registered on it; it closes when it goes.
class SqliteConnection {
public:
    // flags as sqlite3_open_v2 takes them. Throws DatabaseError when the file
    // cannot be opened.
    SqliteConnection(const QString& path, int flags);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* Handle() const { return db_; }
    // The file of db's main database when a connection of one's own would
    // see all that db sees: a file with a write-ahead log and no transaction
    // open on db. Empty otherwise (a database in memory among them).
    static QString FileForReadBeside(sqlite3* db);
    // Runs statements that return no rows; false on failure.
    bool TryExec(const char* sql) const;

private:
    sqlite3* db_ = nullptr;
};
