/*
 * Lists the logs that share a set with the current log, in two steps on Aconfig: the first query
 * finds the set of the named log, the second collects the named rows with that set.
 */
#include "LogSetMembers.h"

#include "SqlExecutor.h"

#include <QSqlQuery>

QList<LogSetMember> LogSetMembers::Of(const SqlExecutor& logs, const QString& currentLogFileName) {
    QList<LogSetMember> members;
    // coalesce turns a missing LogSet into an empty text, so a null result means that no row has
    // this name. An empty set is matched like any other: a log without a set gets the logs without
    // one.
    const QVariant logSet =
        logs.Scalar(QStringLiteral("SELECT coalesce(\"LogSet\", '') FROM \"Aconfig\" "
                                   "WHERE trim(\"LogFileName\") = :name COLLATE BINARY ORDER BY \"Index\" LIMIT 1"),
                    {{QStringLiteral("name"), currentLogFileName.trimmed()}});
    if (logSet.isNull())
        return members;
    QSqlQuery rows = logs.Query(QStringLiteral("SELECT trim(\"LogFileName\"), coalesce(\"QSLInfo\", '') "
                                               "FROM \"Aconfig\" WHERE coalesce(\"LogSet\", '') = :set COLLATE BINARY "
                                               "AND trim(coalesce(\"LogFileName\", '')) <> '' ORDER BY \"Index\""),
                                {{QStringLiteral("set"), logSet.toString()}});
    while (rows.next())
        members.append({rows.value(0).toString(), rows.value(1).toString()});
    return members;
}
