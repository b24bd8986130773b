/*
 * Finds, adds and repairs suggestion rows in two tables that differ only in their table and column
 * names, which TableOf supplies. Find and Learn compare the case-folded SearchKey, not the text
 * itself, so stored and searched keys must come from the same SearchKey function. Find does not
 * see rows with a null key until FillMissingKeys has run for that list.
 */
#include "data/log/SuggestionLists.h"

#include "data/schema/ColumnWidth.h"
#include "data/sql/SqlExecutor.h"

#include <QSqlQuery>
#include <QVariant>

namespace {

struct ListTable {
    QString Table;
    QString Column;
};

ListTable TableOf(SuggestionLists::List list) {
    if (list == SuggestionLists::List::Names)
        return {QStringLiteral("OperatorName"), QStringLiteral("OperatorName")};
    return {QStringLiteral("OperatorCity"), QStringLiteral("OperatorQTH")};
}

constexpr int kTextWidth = 255;

// Above every key that begins with the prefix: keys are compared as UTF-8
// bytes, and no character encodes higher than U+10FFFF.
QString UpperBound(const QString& prefix) {
    // For the key "iv" the range ends before "iv" plus U+10FFFF, so "ivan" lies inside and "iw"
    // outside.
    return prefix + QString::fromUcs4(U"\U0010FFFF");
}

} // namespace

QString SuggestionLists::SearchKey(const QString& text) {
    return text.toCaseFolded();
}

QStringList SuggestionLists::Find(const SqlExecutor& db, List list, const QString& typed) {
    QStringList found;
    // An empty key would make the range cover practically the whole list.
    if (typed.isEmpty())
        return found;
    const ListTable table = TableOf(list);
    const QString key = SearchKey(typed);
    QSqlQuery query = db.Query(QStringLiteral("SELECT \"%2\" FROM \"%1\" WHERE \"SearchKey\" >= :low "
                                              "AND \"SearchKey\" < :high ORDER BY \"SearchKey\"")
                                   .arg(table.Table, table.Column),
                               {{QStringLiteral("low"), key}, {QStringLiteral("high"), UpperBound(key)}});
    while (query.next())
        found << query.value(0).toString();
    return found;
}

void SuggestionLists::Learn(const SqlExecutor& db, List list, const QString& text) {
    if (text.trimmed().isEmpty())
        return;
    const ListTable table = TableOf(list);
    ColumnWidth::Check(table.Column, text, kTextWidth);
    const QString key = SearchKey(text);
    // The lookup goes by key: with "Ivan" stored, "IVAN" folds to "ivan", is found and is not
    // added, so the first spelling stays.
    const QVariant found =
        db.Scalar(QStringLiteral("SELECT 1 FROM \"%1\" WHERE \"SearchKey\" = :key LIMIT 1").arg(table.Table),
                  {{QStringLiteral("key"), key}});
    // The SELECT yields the constant 1, so a null can only mean that no row matched.
    if (found.isNull())
        db.Exec(QStringLiteral("INSERT INTO \"%1\" (\"%2\", \"SearchKey\") VALUES (:text, :key)")
                    .arg(table.Table, table.Column),
                {{QStringLiteral("text"), text}, {QStringLiteral("key"), key}});
}

void SuggestionLists::FillMissingKeys(const SqlExecutor& db, List list) {
    const ListTable table = TableOf(list);
    QSqlQuery rows = db.Query(
        QStringLiteral("SELECT rowid, \"%2\" FROM \"%1\" WHERE \"SearchKey\" IS NULL AND \"%2\" IS NOT NULL")
            .arg(table.Table, table.Column));
    // The rows are collected and the SELECT is finished before the updates start, because they
    // change the very column it filters on.
    QList<std::pair<qint64, QString>> missing;
    while (rows.next())
        missing.append({rows.value(0).toLongLong(), rows.value(1).toString()});
    rows.finish();
    for (const auto& [rowid, text] : missing)
        db.Exec(QStringLiteral("UPDATE \"%1\" SET \"SearchKey\" = :key WHERE rowid = :row").arg(table.Table),
                {{QStringLiteral("key"), SearchKey(text)}, {QStringLiteral("row"), rowid}});
}
