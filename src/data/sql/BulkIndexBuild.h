#pragma once

#include <QVariant>

class SqlExecutor;

// Building indexes over a table of a million rows inside an open transaction.
// The engine sorts an index's keys in as much memory as the page cache may
// hold: one sort over hundreds of megabytes misses the processor's caches at
// nearly every step, while runs of a few megabytes stay in them, are sorted by
// worker threads while the table is read, and are merged. So while the build
// lasts the connection keeps a small page cache and lets its sorter use worker
// threads; both settings come back when the build ends.
class BulkIndexBuild {
public:
    explicit BulkIndexBuild(const SqlExecutor& db);
    ~BulkIndexBuild();
    BulkIndexBuild(const BulkIndexBuild&) = delete;
    BulkIndexBuild& operator=(const BulkIndexBuild&) = delete;

    // Call before each CREATE INDEX. The pages the transaction changed go to
    // the file's log now, outside any statement: a page that the build then
    // pushes out of the cache is clean and simply dropped, where a changed one
    // would be written out and also copied into the statement's own rollback
    // journal. Throws DatabaseError when the pages cannot be written.
    void BeforeIndex() const;

private:
    const SqlExecutor& db_;
    QVariant savedCacheSize_;
    QVariant savedThreads_;
};
