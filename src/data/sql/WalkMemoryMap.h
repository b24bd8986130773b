#pragma once

#include <QtGlobal>

struct sqlite3;

// A walk over a whole table reads every page of it; while the walk lasts the
// connection maps the file into memory, which saves a system call and a copy
// per page. The connection's own size comes back when the walk ends.
class WalkMemoryMap {
public:
    explicit WalkMemoryMap(sqlite3* db);
    ~WalkMemoryMap();
    WalkMemoryMap(const WalkMemoryMap&) = delete;
    WalkMemoryMap& operator=(const WalkMemoryMap&) = delete;

private:
    sqlite3* db_;
    qint64 saved_ = -1; // the size to put back, or -1 when it was left alone
};
