#pragma once

#include <QtGlobal>

#include <optional>

#include <vector>

struct QsoRecord;
class SqlExecutor;
class QString;

// The duplicate rule of an import held in memory: the keys (call, date, time,
// mode, band number) of every row a log table holds, read once, and of the
// rows added since. Texts compare ignoring ASCII case, as the NOCASE columns
// do, and an empty text matches only an empty one. A large import asks this
// set instead of the table, so it needs no index. Each key is kept as two
// independent 64-bit hashes: a false match needs both to collide. The keys lie
// side by side in one open-addressed table, so a look-up in a log of a
// million rows touches one or two cache lines.
class QsoDuplicateKeys {
public:
    // Reads the keys of every row of the table (a log of the log list, or the
    // template). Throws DatabaseError.
    QsoDuplicateKeys(const SqlExecutor& logs, const QString& table);

    // The row's derived columns must be set (QsoDerivedColumns). A row without
    // a call is never a duplicate.
    bool Contains(const QsoRecord& qso) const;
    void Add(const QsoRecord& qso);
    qsizetype Count() const { return count_; }

    struct Key {
        quint64 First = 0;
        quint64 Second = 0;
        bool operator==(const Key&) const = default;
    };
    // The key of a row; no key for a row without a call. Safe on any thread.
    static std::optional<Key> KeyOf(const QsoRecord& qso);
    bool Contains(const Key& key) const;
    void Add(const Key& key);

private:
    void Reserve(qsizetype count);
    Key* Slot(const Key& key);
    const Key* Slot(const Key& key) const;

    // Empty slots hold the zero key, which no stored key equals.
    std::vector<Key> slots_;
    qsizetype count_ = 0;
};
