#pragma once

#include <QList>
#include <QString>

#include <optional>

class SqlExecutor;

// The local call book, table Callbook of DB.mdb. Call is declared NOCASE and
// indexed, so a look-up by call ignores letter case and never scans the table.
// Every value is bound: a call holding "'" or "%" is only ever a value.
// Failures throw DatabaseError.
class LocalCallbook {
public:
    struct Row {
        qint64 Key = 0; // UnUsedIndex; 0 for a row not yet written
        QString Call;
        QString Name;
        QString QTH;
        QString Note;
        QString Manager;
        QString Mark;
        QString State;
        QString Grid;
        bool Checked = false;
    };

    explicit LocalCallbook(const SqlExecutor& db) : db_(db) {}

    // The first row of the call (lowest key), ignoring letter case.
    std::optional<Row> FindCall(const QString& call) const;
    // The row of a call spelt exactly so, letter case included.
    std::optional<Row> FindExactCall(const QString& call) const;
    std::optional<Row> Read(qint64 key) const;
    // Every key, in the order of Call and then key.
    QList<qint64> Keys() const;
    int Count() const;
    // The first row in Call order whose call begins with the text, ignoring
    // letter case; an empty text finds the first row.
    std::optional<qint64> LocatePrefix(const QString& text) const;

    // Adds the row and returns its new key.
    qint64 Insert(const Row& row) const;
    // Writes every column of the row with row.Key.
    void Update(const Row& row) const;
    void Remove(qint64 key) const;
    // Of several rows of one call only the one with the highest key stays.
    // Returns the number of rows removed.
    int RemoveDuplicates() const;

private:
    const SqlExecutor& db_;
};
