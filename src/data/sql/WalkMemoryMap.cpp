#include "data/sql/WalkMemoryMap.h"

#include <QByteArray>
#include <sqlite3.h>

namespace {

// The whole file: a walk in another order than the table's (an export in
// date order) reads pages from all over it. The engine caps the size at its
// own limit.
constexpr qint64 kWalkMmapSize = qint64(1) << 40;

qint64 MmapSize(sqlite3* db) {
    sqlite3_stmt* statement = nullptr;
    qint64 size = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA mmap_size", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        size = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    return size;
}

void SetMmapSize(sqlite3* db, qint64 size) {
    // A connection that cannot map the file reads it as before.
    sqlite3_exec(db, QByteArray("PRAGMA mmap_size = " + QByteArray::number(size)).constData(), nullptr,
                 nullptr, nullptr);
}

} // namespace

WalkMemoryMap::WalkMemoryMap(sqlite3* db) : db_(db) {
    const qint64 size = db_ ? MmapSize(db_) : -1;
    if (size >= 0 && size < kWalkMmapSize) {
        saved_ = size;
        SetMmapSize(db_, kWalkMmapSize);
    }
}

WalkMemoryMap::~WalkMemoryMap() {
    if (saved_ >= 0)
        SetMmapSize(db_, saved_);
}
