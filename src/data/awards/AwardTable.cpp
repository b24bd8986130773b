/*
 * Keeps each database award as a row of Statistic with its items in Diplom, tied by Diplom.Awards.
 * Column names and widths are read from the file's own schema, and the store path checks names and
 * cuts item texts against them. Storing goes through StoreUnlessStopped, which checks first and
 * then writes row and items in one transaction. The executor is held by reference, so it must
 * outlive the object.
 */
#include "data/awards/AwardTable.h"

#include "data/sql/DatabaseError.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlIdentifier.h"
#include "data/sql/SqlTransaction.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace {

QList<AwardColumn> TableColumns(const SqlExecutor& db, const QString& table) {
    static const QRegularExpression width(QStringLiteral(R"(\((\d+)\))"));
    QSqlQuery query = db.Query(QStringLiteral("PRAGMA table_info(%1)").arg(SqlIdentifier::Quote(table)));
    QList<AwardColumn> columns;
    while (query.next()) {
        AwardColumn column{query.value(1).toString(), query.value(2).toString().toUpper(), 0};
        if (const QRegularExpressionMatch match = width.match(column.Type); match.hasMatch())
            column.Width = match.captured(1).toInt();
        columns.append(column);
    }
    return columns;
}

} // namespace

AwardTable::AwardTable(const SqlExecutor& awards) : awards_(awards) {}

QList<AwardTable::Award> AwardTable::Awards() const {
    QSqlQuery query = awards_.Query(QStringLiteral("SELECT Id, Description FROM Statistic ORDER BY Description"));
    QList<Award> awards;
    while (query.next())
        awards.append({query.value(0).toLongLong(), query.value(1).toString()});
    return awards;
}

// Compares in Qt because SQLite's own case folding covers ASCII only. Among equal descriptions the
// first in the order of Awards() wins.
std::optional<qint64> AwardTable::FindByDescription(const QString& description) const {
    for (const Award& award : Awards()) {
        if (award.Description.compare(description, Qt::CaseInsensitive) == 0)
            return award.Id;
    }
    return std::nullopt;
}

// last_insert_rowid() belongs to the connection, so it must be read right after the insert and
// through the same executor.
qint64 AwardTable::InsertRow(const QString& description) const {
    awards_.Exec(QStringLiteral("INSERT INTO Statistic (Description, Field, Type, NewQSO, \"All\", QSLType) "
                                "VALUES (?, 'State', 'OTHER', -1, -1, 7)"),
                 PositionalParams({description}));
    return awards_.Scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

qint64 AwardTable::InsertAward(const QString& description) const {
    return InsertRow(description);
}

// True means the delete was run, even if no row had this id.
bool AwardTable::DeleteAward(qint64 id) const {
    if (!CanDelete(id))
        return false;
    awards_.Exec(QStringLiteral("DELETE FROM Statistic WHERE Id = ?"), PositionalParams({id}));
    return true;
}

QList<AwardColumn> AwardTable::Columns() const {
    QList<AwardColumn> columns = TableColumns(awards_, QStringLiteral("Statistic"));
    // Without Id in the list, the name check in StoreUnlessStopped also refuses a value that would
    // overwrite the key.
    columns.removeIf([](const AwardColumn& c) { return c.Name.compare(QLatin1String("Id"), Qt::CaseInsensitive) == 0; });
    return columns;
}

QVariantMap AwardTable::Read(qint64 id) const {
    QSqlQuery query = awards_.Query(QStringLiteral("SELECT * FROM Statistic WHERE Id = ?"), PositionalParams({id}));
    QVariantMap row;
    if (query.next()) {
        for (int i = 0; i < query.record().count(); ++i)
            row.insert(query.record().fieldName(i), query.value(i));
    }
    return row;
}

QList<AwardItem> AwardTable::Items(qint64 id) const {
    // rowid settles equal keys, so the order is the same on every read.
    QSqlQuery query = awards_.Query(
        QStringLiteral("SELECT AKey, bKey, Description FROM Diplom WHERE Awards = ? ORDER BY AKey, rowid"),
        PositionalParams({id}));
    QList<AwardItem> items;
    while (query.next())
        items.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString()});
    return items;
}

// An unknown column gives 0 just as one without a declared width does; the store takes 0 as no
// limit.
int AwardTable::ItemWidth(const QString& column) const {
    for (const AwardColumn& c : TableColumns(awards_, QStringLiteral("Diplom"))) {
        if (c.Name.compare(column, Qt::CaseInsensitive) == 0)
            return c.Width;
    }
    return 0;
}

qint64 AwardTable::Store(std::optional<qint64> id, const QString& newDescription, const Values& values,
                         const std::optional<QList<AwardItem>>& items) const {
    // With an empty stop function the store either returns an id or throws, so the result can be
    // dereferenced.
    return *StoreUnlessStopped(id, newDescription, values, items, {});
}

std::optional<qint64> AwardTable::StoreUnlessStopped(std::optional<qint64> id, const QString& newDescription,
                                                     const Values& values,
                                                     const std::optional<QList<AwardItem>>& items,
                                                     const StopAsked& stop) const {
    const QList<AwardColumn> columns = Columns();
    const auto known = [&](const QString& name) {
        return std::any_of(columns.begin(), columns.end(),
                           [&](const AwardColumn& c) { return c.Name.compare(name, Qt::CaseInsensitive) == 0; });
    };
    // Names become part of the UPDATE text, where they cannot be bound, so each must match a real
    // column. Checking all of them before the transaction means a bad name throws with nothing
    // written.
    for (const auto& [name, value] : values) {
        if (!known(name))
            throw DatabaseError(QStringLiteral("Statistic has no column %1").arg(name));
    }
    const int keyWidth = ItemWidth(QStringLiteral("AKey"));
    const int filterWidth = ItemWidth(QStringLiteral("bKey"));
    const int nameWidth = ItemWidth(QStringLiteral("Description"));
    // SQLite does not enforce a VARCHAR length, so the cut is made here: width 10 keeps the first
    // 10 characters of a longer text, width 0 keeps it whole.
    const auto cut = [](const QString& text, int width) { return width > 0 ? text.left(width) : text; };

    SqlTransaction transaction(awards_);
    // newDescription counts only for a new award; the values written next may replace it and the
    // other defaults.
    const qint64 award = id ? *id : InsertRow(newDescription);
    for (const auto& [name, value] : values) {
        awards_.Exec(QStringLiteral("UPDATE Statistic SET %1 = ? WHERE Id = ?").arg(SqlIdentifier::Quote(name)),
                     PositionalParams({value, award}));
    }
    // No list leaves the stored items alone, whereas an empty list goes on and deletes them all.
    if (!items) {
        transaction.Commit();
        return award;
    }
    awards_.Exec(QStringLiteral("DELETE FROM Diplom WHERE Awards = ?"), PositionalParams({award}));
    // Must use the executor's own database, or the inserts would fall outside the transaction.
    QSqlQuery insert(awards_.Database());
    insert.prepare(QStringLiteral("INSERT INTO Diplom (Awards, AKey, bKey, Description) VALUES (?, ?, ?, ?)"));
    // For three items stop sees (0, 3), (1, 3) and (2, 3); it is not asked after the last one, nor
    // for an empty list.
    for (qsizetype done = 0; done < items->size(); ++done) {
        // Stopped, the transaction rolls back: the award stays as it was.
        if (stop && stop(int(done), int(items->size())))
            return std::nullopt;
        const AwardItem& item = items->at(done);
        insert.bindValue(0, award);
        insert.bindValue(1, cut(item.AKey, keyWidth));
        insert.bindValue(2, cut(item.bKey, filterWidth));
        insert.bindValue(3, cut(item.Description, nameWidth));
        // QSqlQuery reports failure by its return value; throwing here skips Commit, so the
        // deleted items come back too.
        if (!insert.exec())
            throw DatabaseError(insert.lastError().text());
    }
    transaction.Commit();
    return award;
}
