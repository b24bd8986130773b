#include "data/sql/BulkIndexBuild.h"

#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"

#include <QThread>
#include <sqlite3.h>

#include <algorithm>

namespace {

// Memory for one sorted run of keys: a few megabytes fit the processor's caches.
constexpr int kSortKiB = 4096;
// Worker threads of the sorter; more than a few only wait on the merge.
constexpr int kMaxSortThreads = 4;

int SortThreads() {
    return std::clamp(QThread::idealThreadCount() - 1, 0, kMaxSortThreads);
}

} // namespace

BulkIndexBuild::BulkIndexBuild(const SqlExecutor& db) : db_(db) {
    savedCacheSize_ = db_.Scalar(QStringLiteral("PRAGMA main.cache_size"));
    savedThreads_ = db_.Scalar(QStringLiteral("PRAGMA threads"));
    db_.TryExec(QStringLiteral("PRAGMA main.cache_size = -%1").arg(kSortKiB));
    db_.TryExec(QStringLiteral("PRAGMA threads = %1").arg(SortThreads()));
}

BulkIndexBuild::~BulkIndexBuild() {
    if (savedThreads_.isValid())
        db_.TryExec(QStringLiteral("PRAGMA threads = %1").arg(savedThreads_.toLongLong()));
    if (savedCacheSize_.isValid())
        db_.TryExec(QStringLiteral("PRAGMA main.cache_size = %1").arg(savedCacheSize_.toLongLong()));
}

void BulkIndexBuild::BeforeIndex() const {
    sqlite3* handle = db_.Handle();
    if (!handle)
        return;
    // Busy only when another connection holds a lock the write needs: the
    // pages then stay in the cache and the build goes on as before.
    const int rc = sqlite3_db_cacheflush(handle);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
        // The flush leaves the connection's last message alone: the code says what failed.
        throw DatabaseError(QString::fromUtf8(sqlite3_errstr(rc)));
}
