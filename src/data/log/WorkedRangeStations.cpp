#include "data/log/WorkedRangeStations.h"

#include "data/log/LogTableName.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlStatement.h"
#include "data/sql/WalkMemoryMap.h"

std::vector<WorkedRangeStation> WorkedRangeStations(const SqlExecutor& logs, const QString& tableName,
                                                    const QDate& from, const QDate& to) {
    const QString quoted = LogTableName::Checked(logs, tableName.trimmed());
    QString where;
    if (from.isValid() && to.isValid())
        where = QStringLiteral(" WHERE \"QSODate\" BETWEEN ?1 AND ?2");
    else if (from.isValid())
        where = QStringLiteral(" WHERE \"QSODate\" >= ?1");
    // SQLite takes the other columns of a MAX() group from the row holding the
    // maximum: one pass over the log gives the newest contact of each prefix.
    // The walk reads every page of the log.
    const WalkMemoryMap memoryMap(logs.Handle());
    SqlStatement query(
        logs, QStringLiteral("SELECT \"Callsign\", MAX(\"QSODate\"), \"Grid\", \"MainPrefix\" FROM ") +
                  quoted + where + QStringLiteral(" GROUP BY \"MainPrefix\" ORDER BY \"MainPrefix\""));
    if (from.isValid())
        query.BindDate(1, from);
    if (from.isValid() && to.isValid())
        query.BindDate(2, to);
    std::vector<WorkedRangeStation> stations;
    while (query.Next())
        stations.push_back({query.Text(0), query.Date(1), query.Text(2), query.Text(3)});
    return stations;
}
