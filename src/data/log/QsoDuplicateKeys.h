#pragma once

#include <QtGlobal>

#include <unordered_set>

struct QsoRecord;
class SqlExecutor;
class QString;

// The duplicate rule of an import held in memory: the keys (call, date, time,
// mode, band number) of every row a log table holds, read once, and of the
// rows added since. Texts compare ignoring ASCII case, as the NOCASE columns
// do, and an empty text matches only an empty one. A large import asks this
// set instead of the table, so it needs no index. Each key is kept as two
// independent 64-bit hashes: a false match needs both to collide.
class QsoDuplicateKeys {
public:
    // Reads the keys of every row of the table (a log of the log list, or the
    // template). Throws DatabaseError.
    QsoDuplicateKeys(const SqlExecutor& logs, const QString& table);

    // The row's derived columns must be set (QsoDerivedColumns). A row without
    // a call is never a duplicate.
    bool Contains(const QsoRecord& qso) const;
    void Add(const QsoRecord& qso);
    qsizetype Count() const { return qsizetype(keys_.size()); }

    struct Key {
        quint64 First = 0;
        quint64 Second = 0;
        bool operator==(const Key&) const = default;
    };

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const { return std::size_t(key.First); }
    };
    std::unordered_set<Key, KeyHash> keys_;
};
