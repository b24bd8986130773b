/*
 * Reads and writes the mode list in the table Modes. The reading methods go through the rows in id
 * order and trim the texts, while Add and Merge write a list of entries within one transaction.
 * Merge first maps the existing modes to their ids, then updates the entries it finds there and
 * inserts the others.
 */
#include "data/ModeTable.h"

#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"

#include <QSqlQuery>

QList<ModeTable::Row> ModeTable::VisibleModes(const SqlExecutor& logs) {
    QList<Row> rows;
    // A null Hide counts as visible, and a row with a null or blank mode is left out.
    QSqlQuery query = logs.Query(QStringLiteral("SELECT Mode, Report FROM Modes WHERE COALESCE(Hide, 0) = 0 "
                                                "AND TRIM(COALESCE(Mode, '')) <> '' ORDER BY id"));
    while (query.next())
        rows.append({query.value(0).toString().trimmed(), query.value(1).toString().trimmed()});
    // The defaults also stand in when the table has rows but each of them is hidden or blank.
    return rows.isEmpty() ? DefaultModes() : rows;
}

QList<ModeTable::Entry> ModeTable::AllModes(const SqlExecutor& logs) {
    QList<Entry> rows;
    QSqlQuery query = logs.Query(QStringLiteral("SELECT Mode, Mode_ADIF, Report FROM Modes ORDER BY id"));
    while (query.next())
        rows.append({query.value(0).toString().trimmed(), query.value(1).toString().trimmed(),
                     query.value(2).toString().trimmed()});
    return rows;
}

QList<ModeTable::Row> ModeTable::DefaultModes() {
    return {{QStringLiteral("SSB"), QStringLiteral("59")},   {QStringLiteral("CW"), QStringLiteral("599")},
            {QStringLiteral("FM"), QStringLiteral("59")},    {QStringLiteral("AM"), QStringLiteral("59")},
            {QStringLiteral("RTTY"), QStringLiteral("599")}, {QStringLiteral("PSK31"), QStringLiteral("599")},
            {QStringLiteral("FT8"), QStringLiteral("599")},  {QStringLiteral("FT4"), QStringLiteral("599")},
            {QStringLiteral("SSTV"), QStringLiteral("595")}};
}

QHash<QString, QString> ModeTable::AdifNames(const SqlExecutor& logs) {
    QHash<QString, QString> names;
    QSqlQuery query = logs.Query(QStringLiteral("SELECT Mode, Mode_ADIF FROM Modes ORDER BY id"));
    while (query.next()) {
        // A stored " ssb " is keyed as "SSB", so look-ups must use the upper-case form too.
        const QString mode = query.value(0).toString().trimmed().toUpper();
        // The first row of a mode wins even when its ADIF name is empty; a later row does not fill
        // the gap.
        if (!mode.isEmpty() && !names.contains(mode))
            names.insert(mode, query.value(1).toString().trimmed());
    }
    return names;
}

bool ModeTable::IsEmpty(const SqlExecutor& logs) {
    return logs.Scalar(QStringLiteral("SELECT COUNT(*) FROM Modes")).toLongLong() == 0;
}

void ModeTable::Add(const SqlExecutor& logs, const QList<Entry>& modes) {
    // An exception in the loop skips Commit, so either the whole list is added or nothing.
    SqlTransaction transaction(logs);
    for (const Entry& mode : modes)
        logs.Exec(QStringLiteral(
                      "INSERT INTO Modes (Mode, Mode_ADIF, Report, Hide) VALUES (:mode, :adif, :report, 0)"),
                  {{QStringLiteral("mode"), mode.Mode},
                   {QStringLiteral("adif"), mode.ModeAdif},
                   {QStringLiteral("report"), mode.Report}});
    transaction.Commit();
}

void ModeTable::Merge(const SqlExecutor& logs, const QList<Entry>& modes) {
    QHash<QString, qlonglong> ids;
    {
        // The inner block ends this query before the transaction starts, so no read statement is
        // still open on the table during the writes.
        QSqlQuery query = logs.Query(QStringLiteral("SELECT id, Mode FROM Modes ORDER BY id"));
        while (query.next()) {
            const QString key = query.value(1).toString().trimmed().toCaseFolded();
            // Where the table holds a mode twice, the lowest id is kept: with "SSB" as id 1 and
            // "ssb" as id 4, only row 1 gets the new values.
            if (!ids.contains(key))
                ids.insert(key, query.value(0).toLongLong());
        }
    }
    SqlTransaction transaction(logs);
    for (const Entry& mode : modes) {
        const QString key = mode.Mode.trimmed().toCaseFolded();
        // Mode and Hide are not in the UPDATE, which is how the row keeps its spelling and
        // visibility. If the list names an existing mode twice, the later entry's values stay.
        if (ids.contains(key)) {
            logs.Exec(QStringLiteral("UPDATE Modes SET Mode_ADIF = :adif, Report = :report WHERE id = :id"),
                      {{QStringLiteral("adif"), mode.ModeAdif},
                       {QStringLiteral("report"), mode.Report},
                       {QStringLiteral("id"), ids.value(key)}});
            continue;
        }
        logs.Exec(QStringLiteral(
                      "INSERT INTO Modes (Mode, Mode_ADIF, Report, Hide) VALUES (:mode, :adif, :report, 0)"),
                  {{QStringLiteral("mode"), mode.Mode},
                   {QStringLiteral("adif"), mode.ModeAdif},
                   {QStringLiteral("report"), mode.Report}});
        // The repeated entry takes the UPDATE branch with id -1, which matches no row numbered by
        // SQLite, so the first entry's values stay.
        ids.insert(key, -1); // a second entry of the same mode in the file is not added twice
    }
    transaction.Commit();
}
