#pragma once

#include <QVariant>

class SqlExecutor;

// A run over a whole log (a maintenance run, a large import) touches every
// page of the table and of its indexes: while it lasts the connection keeps
// far more pages in memory, so they are neither read again nor spilled to the
// WAL half-way. The old size comes back when the run ends.
class LargerPageCache {
public:
    explicit LargerPageCache(const SqlExecutor& logs);
    ~LargerPageCache();
    LargerPageCache(const LargerPageCache&) = delete;
    LargerPageCache& operator=(const LargerPageCache&) = delete;

private:
    const SqlExecutor& logs_;
    QVariant saved_;
};
