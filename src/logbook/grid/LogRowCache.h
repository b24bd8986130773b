#pragma once

#include "data/log/LogTableQuery.h"

#include <list>
#include <unordered_map>

// The most recently used log rows, by UnUsedIndex. Rows are kept by key, not
// by position, so a new sort order or an appended row leaves them valid.
class LogRowCache {
public:
    explicit LogRowCache(std::size_t capacity);

    // The row, marked as used; null when it is not cached.
    const LogRow* Find(qint64 key);
    bool Contains(qint64 key) const { return rows_.count(key) != 0; }
    void Insert(qint64 key, const LogRow& row);
    void Remove(qint64 key);
    void Clear();
    std::size_t Size() const { return rows_.size(); }

private:
    struct Entry {
        LogRow Row;
        std::list<qint64>::iterator Use;
    };

    std::size_t capacity_;
    std::list<qint64> uses_; // most recent first
    std::unordered_map<qint64, Entry> rows_;
};
