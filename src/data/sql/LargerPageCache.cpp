/*
 * Raises the main database's page cache on construction and puts the saved size back on
 * destruction.
 */
#include "data/sql/LargerPageCache.h"

#include "data/sql/SqlExecutor.h"

LargerPageCache::LargerPageCache(const SqlExecutor& logs) : logs_(logs) {
    saved_ = logs_.Scalar(QStringLiteral("PRAGMA main.cache_size"));
    // A negative size counts KiB: 262144 / 1024 = 256.
    logs_.TryExec(QStringLiteral("PRAGMA main.cache_size = -262144")); // 256 MB
}

LargerPageCache::~LargerPageCache() {
    if (saved_.isValid())
        logs_.TryExec(QStringLiteral("PRAGMA main.cache_size = %1").arg(saved_.toLongLong()));
}
