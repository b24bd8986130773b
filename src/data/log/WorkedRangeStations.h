#pragma once

#include <QDate>
#include <QString>

#include <vector>

class SqlExecutor;

// One station of a date range for the map: the newest contact of its main prefix.
struct WorkedRangeStation {
    QString Callsign;
    QDate QSODate;
    QString Grid;
    QString Prefix; // the main prefix
};

// The newest contact of each main prefix of the log, in prefix order. With
// both dates the contacts between them, with only `from` those from it on,
// otherwise all. The table must be a log of the log list; throws DatabaseError.
std::vector<WorkedRangeStation> WorkedRangeStations(const SqlExecutor& logs, const QString& tableName,
                                                    const QDate& from, const QDate& to);
