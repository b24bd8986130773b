#pragma once

#include "core/QsoRecord.h"

#include <QString>
#include <memory>
#include <span>

struct sqlite3;
struct sqlite3_stmt;

// SQLite's own rate for QSO rows: each row bound straight into one prepared
// INSERT of every column, with no checks or derivations; the yardstick the
// write path and the imports are measured against.
class BareSqliteInsert {
public:
    BareSqliteInsert(sqlite3* db, const QString& table);
    ~BareSqliteInsert();

    // Inserts the rows as they are; false with the engine's message on failure.
    bool Insert(std::span<const QsoRecord> rows, QString* error = nullptr);

private:
    sqlite3* db_;
    sqlite3_stmt* statement_ = nullptr;
};
