/*
 * Reads managers from Amgr, either for one call or as the whole table in call order. Nothing is
 * cached, so each call queries the table again.
 */
#include "data/log/QslManagerLookup.h"

#include "data/sql/SqlExecutor.h"

#include <QSqlQuery>

std::optional<QString> QslManagerLookup::FindManager(const SqlExecutor& db, const QString& call) {
    // The call is cut but not trimmed, so a leading blank counts as part of it. When several rows
    // share the call, the one with the smallest UnUsedIndex answers.
    QSqlQuery query = db.Query(QStringLiteral("SELECT Manager FROM Amgr WHERE Call = :call COLLATE NOCASE "
                                              "ORDER BY UnUsedIndex LIMIT 1"),
                               {{QStringLiteral("call"), call.left(CallWidth)}});
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString();
}

QList<QslManagerLookup::Row> QslManagerLookup::Rows(const SqlExecutor& db) {
    QSqlQuery query = db.Query(QStringLiteral("SELECT Call, Manager, Years, Notes FROM Amgr "
                                              "ORDER BY Call COLLATE NOCASE, UnUsedIndex"));
    QList<Row> rows;
    while (query.next())
        rows.append({query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                     query.value(3).toString()});
    return rows;
}
