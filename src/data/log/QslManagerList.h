#pragma once

#include <QList>
#include <QString>

#include <functional>

class SqlExecutor;

// The manager table Amgr of DB.mdb: its rows, edited one by one, and filled
// from a manager list: the entries are appended, and then only the newest row
// of each call (the largest UnUsedIndex, calls compared ignoring case) is kept.
class QslManagerList {
public:
    struct Entry {
        QString Call;
        QString Manager;
        QString Years;
        QString Notes;
        QString Author;

        bool operator==(const Entry&) const = default;
    };

    // A row of the table with its key (UnUsedIndex).
    struct Record {
        qint64 Key = -1;
        Entry Values;
    };

    // Told before each entry (count, position from 1); false stops the
    // import, which then changes nothing.
    using Progress = std::function<bool(int count, int position)>;

    // Texts are cut to their columns' widths. One transaction: an error throws
    // DatabaseError and changes nothing. False when `progress` stopped it.
    static bool Import(const SqlExecutor& db, const QList<Entry>& entries, const Progress& progress = {});
    // Keeps the newest row of each call.
    static void RemoveDuplicateManagers(const SqlExecutor& db);

    // Every row, ordered by call without regard to letter case, then by key.
    static QList<Record> Records(const SqlExecutor& db);
    // The new row's key.
    static qint64 Add(const SqlExecutor& db, const Entry& entry);
    static void Update(const SqlExecutor& db, qint64 key, const Entry& entry);
    static void Delete(const SqlExecutor& db, qint64 key);
    static void DeleteAll(const SqlExecutor& db);
};
