#include "data/log/LocalCallbook.h"

#include "core/YesNo.h"
#include "data/sql/SqlExecutor.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

const QString kColumns = QStringLiteral(
    "\"UnUsedIndex\", \"Call\", \"Name\", \"QTH\", \"Note\", \"Manager\", \"Mark\", \"State\", "
    "\"Grid\", \"Checked\"");

LocalCallbook::Row ReadRow(const QSqlQuery& query) {
    LocalCallbook::Row row;
    row.Key = query.value(0).toLongLong();
    row.Call = query.value(1).toString();
    row.Name = query.value(2).toString();
    row.QTH = query.value(3).toString();
    row.Note = query.value(4).toString();
    row.Manager = query.value(5).toString();
    row.Mark = query.value(6).toString();
    row.State = query.value(7).toString();
    row.Grid = query.value(8).toString();
    row.Checked = YesNo::FromSql(query.value(9));
    return row;
}

std::optional<LocalCallbook::Row> FirstRow(QSqlQuery query) {
    if (!query.next())
        return std::nullopt;
    return ReadRow(query);
}

SqlParams RowParams(const LocalCallbook::Row& row) {
    return {{QStringLiteral("call"), row.Call},
            {QStringLiteral("name"), row.Name},
            {QStringLiteral("qth"), row.QTH},
            {QStringLiteral("note"), row.Note},
            {QStringLiteral("manager"), row.Manager},
            {QStringLiteral("mark"), row.Mark},
            {QStringLiteral("state"), row.State},
            {QStringLiteral("grid"), row.Grid},
            {QStringLiteral("checked"), YesNo::ToSql(row.Checked)}};
}

} // namespace

std::optional<LocalCallbook::Row> LocalCallbook::FindCall(const QString& call) const {
    return FirstRow(db_.Query(QStringLiteral("SELECT %1 FROM \"Callbook\" WHERE \"Call\" = :call "
                                             "ORDER BY \"UnUsedIndex\" LIMIT 1")
                                  .arg(kColumns),
                              {{QStringLiteral("call"), call}}));
}

std::optional<LocalCallbook::Row> LocalCallbook::FindExactCall(const QString& call) const {
    // The first comparison lets the NOCASE index find the candidates.
    return FirstRow(db_.Query(QStringLiteral("SELECT %1 FROM \"Callbook\" WHERE \"Call\" = :call "
                                             "AND \"Call\" = :exact COLLATE BINARY "
                                             "ORDER BY \"UnUsedIndex\" LIMIT 1")
                                  .arg(kColumns),
                              {{QStringLiteral("call"), call}, {QStringLiteral("exact"), call}}));
}

std::optional<LocalCallbook::Row> LocalCallbook::Read(qint64 key) const {
    return FirstRow(
        db_.Query(QStringLiteral("SELECT %1 FROM \"Callbook\" WHERE \"UnUsedIndex\" = :key").arg(kColumns),
                  {{QStringLiteral("key"), key}}));
}

QList<qint64> LocalCallbook::Keys() const {
    QList<qint64> keys;
    QSqlQuery query = db_.Query(
        QStringLiteral("SELECT \"UnUsedIndex\" FROM \"Callbook\" ORDER BY \"Call\", \"UnUsedIndex\""));
    while (query.next())
        keys.append(query.value(0).toLongLong());
    return keys;
}

int LocalCallbook::Count() const {
    return db_.Scalar(QStringLiteral("SELECT COUNT(*) FROM \"Callbook\"")).toInt();
}

std::optional<qint64> LocalCallbook::LocatePrefix(const QString& text) const {
    // The smallest call not below the text is the only candidate, found through the index.
    QSqlQuery query = db_.Query(QStringLiteral("SELECT \"UnUsedIndex\", \"Call\" FROM \"Callbook\" "
                                               "WHERE \"Call\" >= :text ORDER BY \"Call\", \"UnUsedIndex\" "
                                               "LIMIT 1"),
                                {{QStringLiteral("text"), text}});
    if (!query.next() || !query.value(1).toString().startsWith(text, Qt::CaseInsensitive))
        return std::nullopt;
    return query.value(0).toLongLong();
}

qint64 LocalCallbook::Insert(const Row& row) const {
    db_.Exec(QStringLiteral("INSERT INTO \"Callbook\" (\"Call\", \"Name\", \"QTH\", \"Note\", \"Manager\", "
                            "\"Mark\", \"State\", \"Grid\", \"Checked\") "
                            "VALUES (:call, :name, :qth, :note, :manager, :mark, :state, :grid, :checked)"),
             RowParams(row));
    return db_.Scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

void LocalCallbook::Update(const Row& row) const {
    SqlParams params = RowParams(row);
    params.push_back({QStringLiteral("key"), row.Key});
    db_.Exec(QStringLiteral("UPDATE \"Callbook\" SET \"Call\" = :call, \"Name\" = :name, \"QTH\" = :qth, "
                            "\"Note\" = :note, \"Manager\" = :manager, \"Mark\" = :mark, \"State\" = :state, "
                            "\"Grid\" = :grid, \"Checked\" = :checked WHERE \"UnUsedIndex\" = :key"),
             params);
}

void LocalCallbook::Remove(qint64 key) const {
    db_.Exec(QStringLiteral("DELETE FROM \"Callbook\" WHERE \"UnUsedIndex\" = :key"),
             {{QStringLiteral("key"), key}});
}

int LocalCallbook::RemoveDuplicates() const {
    const int before = Count();
    // Calls compare as the column does (NOCASE), so "ua3aaa" and "UA3AAA" are one call.
    db_.Exec(QStringLiteral("DELETE FROM \"Callbook\" WHERE \"UnUsedIndex\" <> "
                            "(SELECT MAX(b.\"UnUsedIndex\") FROM \"Callbook\" AS b "
                            "WHERE b.\"Call\" = \"Callbook\".\"Call\")"));
    return before - Count();
}
