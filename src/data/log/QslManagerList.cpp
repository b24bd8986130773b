#include "data/log/QslManagerList.h"

#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"

bool QslManagerList::Import(const SqlExecutor& db, const QList<Entry>& entries, const Progress& progress) {
    SqlTransaction transaction(db);
    const int count = static_cast<int>(entries.size());
    for (int i = 0; i < count; ++i) {
        if (progress && !progress(count, i + 1))
            return false; // the transaction rolls back
        const Entry& entry = entries.at(i);
        db.Exec(QStringLiteral("INSERT INTO Amgr (Call, Manager, Years, Notes, Author) "
                               "VALUES (:call, :manager, :years, :notes, :author)"),
                {{QStringLiteral("call"), entry.Call.trimmed().left(15)},
                 {QStringLiteral("manager"), entry.Manager.trimmed().left(12)},
                 {QStringLiteral("years"), entry.Years.left(30)},
                 {QStringLiteral("notes"), entry.Notes.left(220)},
                 {QStringLiteral("author"), entry.Author.left(12)}});
    }
    RemoveDuplicateManagers(db);
    transaction.Commit();
    return true;
}

void QslManagerList::RemoveDuplicateManagers(const SqlExecutor& db) {
    db.Exec(QStringLiteral("DELETE FROM Amgr WHERE UnUsedIndex NOT IN "
                           "(SELECT MAX(UnUsedIndex) FROM Amgr GROUP BY Call COLLATE NOCASE)"));
}
