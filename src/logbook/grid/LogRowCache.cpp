/*
 * Pairs a hash map of rows with a list of their keys in order of use; each map entry holds its
 * key's list iterator, so the two must change together.
 */
#include "logbook/grid/LogRowCache.h"

LogRowCache::LogRowCache(std::size_t capacity) : capacity_(capacity) {}

const LogRow* LogRowCache::Find(qint64 key) {
    const auto it = rows_.find(key);
    if (it == rows_.end())
        return nullptr;
    // Splicing relinks the node without copying it, so the stored iterator stays valid.
    uses_.splice(uses_.begin(), uses_, it->second.Use);
    return &it->second.Row;
}

void LogRowCache::Insert(qint64 key, const LogRow& row) {
    const auto it = rows_.find(key);
    if (it != rows_.end()) {
        it->second.Row = row;
        uses_.splice(uses_.begin(), uses_, it->second.Use);
        return;
    }
    uses_.push_front(key);
    rows_.emplace(key, Entry{row, uses_.begin()});
    // The back of the list is the key unused for longest; its row goes first, while the key can
    // still be read.
    while (rows_.size() > capacity_) {
        rows_.erase(uses_.back());
        uses_.pop_back();
    }
}

void LogRowCache::Remove(qint64 key) {
    const auto it = rows_.find(key);
    if (it == rows_.end())
        return;
    uses_.erase(it->second.Use);
    rows_.erase(it);
}

void LogRowCache::Clear() {
    rows_.clear();
    uses_.clear();
}
