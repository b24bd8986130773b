#pragma once

#include <QList>
#include <QString>

#include <functional>

class SqlExecutor;

// The manager table Amgr of DB.mdb filled from a manager list: the entries
// are appended, and then only the newest row of each call (the largest
// UnUsedIndex, calls compared ignoring case) is kept.
class QslManagerList {
public:
    struct Entry {
        QString Call;
        QString Manager;
        QString Years;
        QString Notes;
        QString Author;
    };

    // Told before each entry (count, position from 1); false stops the
    // import, which then changes nothing.
    using Progress = std::function<bool(int count, int position)>;

    // Texts are cut to their columns' widths. One transaction: an error throws
    // DatabaseError and changes nothing. False when `progress` stopped it.
    static bool Import(const SqlExecutor& db, const QList<Entry>& entries, const Progress& progress = {});
    // Keeps the newest row of each call.
    static void RemoveDuplicateManagers(const SqlExecutor& db);
};
