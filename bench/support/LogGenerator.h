#pragma once

#include "core/QsoRecord.h"

#include <QSqlDatabase>
#include <QString>
#include <vector>

// Fills a log table with a realistic log for benchmarks: calls of many
// prefixes and countries, every band and the common modes, reports, names,
// QTHs, grids, QSL, eQSL and LoTW states, notes, dates spread over 25 years.
// The same seed gives the same log.
class LogGenerator {
public:
    static constexpr int DefaultCount = 1000000;

    // Appends count QSOs to table in one transaction through one prepared
    // statement. Throws DatabaseError when the table cannot be written.
    static void Fill(QSqlDatabase& db, const QString& table, int count = DefaultCount, unsigned seed = 1);

    // The same kind of log as rows in memory, as an entry panel or an import
    // hands them to the write path: the derived columns (ShortNote, Call, WPX,
    // USERS, QSLSent) left for the write path to fill.
    static std::vector<QsoRecord> Records(int count, unsigned seed = 1);
};
