/*
 * Maintains the rows of Amgr through a caller's SqlExecutor and keeps no state of its own. Import,
 * Add and Update pass their entries through the same fitting step, so stored texts have the same
 * limits whichever way they came in. Only Import removes duplicate calls; after Add or Update a
 * call may have several rows.
 */
#include "data/log/QslManagerList.h"

#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

const QString kInsert = QStringLiteral("INSERT INTO Amgr (Call, Manager, Years, Notes, Author) "
                                       "VALUES (:call, :manager, :years, :notes, :author)");

// The entry as the columns hold it: calls without blanks, every text cut to its column.
QslManagerList::Entry Fitted(const QslManagerList::Entry& entry) {
    // Trimming comes before cutting, so leading blanks do not use up the width. Years, notes and
    // author keep their blanks.
    return {entry.Call.trimmed().left(15), entry.Manager.trimmed().left(12), entry.Years.left(30),
            entry.Notes.left(220), entry.Author.left(12)};
}

SqlParams Params(const QslManagerList::Entry& entry) {
    const QslManagerList::Entry fitted = Fitted(entry);
    return {{QStringLiteral("call"), fitted.Call},
            {QStringLiteral("manager"), fitted.Manager},
            {QStringLiteral("years"), fitted.Years},
            {QStringLiteral("notes"), fitted.Notes},
            {QStringLiteral("author"), fitted.Author}};
}

} // namespace

// Every exit before Commit, by false or by exception, drops all rows inserted so far: stopping at
// position 3 of 5 also undoes the first two. An empty list still removes duplicates and returns
// true.
bool QslManagerList::Import(const SqlExecutor& db, const QList<Entry>& entries, const Progress& progress) {
    SqlTransaction transaction(db);
    // One statement prepared for every row: a list holds a hundred thousand of them.
    QSqlQuery insert(db.Database());
    insert.setForwardOnly(true);
    if (!insert.prepare(kInsert))
        throw DatabaseError(insert.lastError().text());
    const int count = static_cast<int>(entries.size());
    for (int i = 0; i < count; ++i) {
        if (progress && !progress(count, i + 1))
            return false; // the transaction rolls back
        const Entry fitted = Fitted(entries.at(i));
        insert.bindValue(QStringLiteral(":call"), fitted.Call);
        insert.bindValue(QStringLiteral(":manager"), fitted.Manager);
        insert.bindValue(QStringLiteral(":years"), fitted.Years);
        insert.bindValue(QStringLiteral(":notes"), fitted.Notes);
        insert.bindValue(QStringLiteral(":author"), fitted.Author);
        if (!insert.exec())
            throw DatabaseError(QStringLiteral("The QSL manager %1 was not copied into the table: %2")
                                    .arg(fitted.Call, insert.lastError().text()));
    }
    // Runs inside the transaction, so a failure here undoes the inserts too. It covers the whole
    // table, so older rows give way to imported ones with the same call.
    RemoveDuplicateManagers(db);
    transaction.Commit();
    return true;
}

// With key 3 for "ab1c" and key 9 for "AB1C", the group's maximum is 9 and row 3 is deleted.
void QslManagerList::RemoveDuplicateManagers(const SqlExecutor& db) {
    db.Exec(QStringLiteral("DELETE FROM Amgr WHERE UnUsedIndex NOT IN "
                           "(SELECT MAX(UnUsedIndex) FROM Amgr GROUP BY Call COLLATE NOCASE)"));
}

QList<QslManagerList::Record> QslManagerList::Records(const SqlExecutor& db) {
    QSqlQuery query = db.Query(QStringLiteral("SELECT UnUsedIndex, Call, Manager, Years, Notes, Author FROM Amgr "
                                              "ORDER BY Call COLLATE NOCASE, UnUsedIndex"));
    QList<Record> records;
    while (query.next())
        records.append({query.value(0).toLongLong(),
                        {query.value(1).toString(), query.value(2).toString(), query.value(3).toString(),
                         query.value(4).toString(), query.value(5).toString()}});
    return records;
}

// The key is read on the same connection straight after the insert, because last_insert_rowid()
// reports that connection's latest insert; another insert in between would change the answer.
qint64 QslManagerList::Add(const SqlExecutor& db, const Entry& entry) {
    SqlTransaction transaction(db);
    db.Exec(kInsert, Params(entry));
    const qint64 key = db.Scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    transaction.Commit();
    return key;
}

// The key joins the entry's parameters by name. A key that no row has matches nothing, and the
// table stays as it was.
void QslManagerList::Update(const SqlExecutor& db, qint64 key, const Entry& entry) {
    SqlParams params = Params(entry);
    params.push_back({QStringLiteral("key"), key});
    db.Exec(QStringLiteral("UPDATE Amgr SET Call = :call, Manager = :manager, Years = :years, Notes = :notes, "
                           "Author = :author WHERE UnUsedIndex = :key"),
            params);
}

void QslManagerList::Delete(const SqlExecutor& db, qint64 key) {
    db.Exec(QStringLiteral("DELETE FROM Amgr WHERE UnUsedIndex = :key"), {{QStringLiteral("key"), key}});
}

void QslManagerList::DeleteAll(const SqlExecutor& db) {
    db.Exec(QStringLiteral("DELETE FROM Amgr"));
}
