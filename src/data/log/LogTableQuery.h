#pragma once

#include "data/log/LogCondition.h"
#include "data/log/LogSortOrder.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

struct sqlite3;

// Values of one log row, in the order of the query's selected columns.
using LogRow = QList<QVariant>;

// The SQL of a log grid over one log table of an open SQLite connection.
// The table name must already be checked by the caller; it is quoted here.
// Column names reach SQL text only after a check against the QSO record
// columns, and every value of a condition is bound.
class LogTableQuery {
public:
    LogTableQuery(const QString& connectionName, const QString& tableName, const QStringList& columns);

    // The stored columns of the QSO record, in table order.
    static const QStringList& RecordColumns();
    static bool IsRecordColumn(const QString& column);

    // Row keys (UnUsedIndex) of the rows that meet the condition, in the order given.
    bool ReadKeys(const LogCondition& condition, const LogSortOrder& order, std::vector<qint64>& keys);
    // The last `rows` of those keys, still in the order given: what a view
    // shows first, read from the end of the order's index without sorting
    // every match.
    bool ReadLastKeys(const LogCondition& condition, const LogSortOrder& order, int rows,
                      std::vector<qint64>& keys);
    // How many rows meet the condition, counted no further than limit.
    bool CountUpTo(const LogCondition& condition, int limit, int& count);
    // The log's file for a read beside this connection (ReadKeysBeside);
    // empty when a second connection would not see what this one sees (no
    // write-ahead log, a transaction open, a database in memory).
    QString FileForReadBeside() const;
    // ReadKeys on a read-only connection of its own to file, for another
    // thread; the order must have passed ReadKeys' checks. Touches nothing of
    // this object but its table name.
    bool ReadKeysBeside(const QString& file, const LogCondition& condition, const LogSortOrder& order,
                        std::vector<qint64>& keys, QString& error) const;
    // The selected columns of the rows with these keys; a key without a row is missing from the result.
    bool ReadRows(const QList<qint64>& keys, QHash<qint64, LogRow>& rows);
    // Those of the keys whose rows meet the condition, in the order given.
    bool OrderKeys(const QList<qint64>& keys, const LogCondition& condition, const LogSortOrder& order,
                   QList<qint64>& ordered);

    const QStringList& Columns() const { return columns_; }
    QString TableName() const { return tableName_; }
    QString ConnectionName() const { return connectionName_; }
    QString LastError() const { return lastError_; }

    // Counters for tests and measurements: full key-list reads and rows read.
    int KeyListReads() const { return keyListReads_; }
    qint64 RowsFetched() const { return rowsFetched_; }

    bool CheckOrder(const LogSortOrder& order);
    // Empties keys and checks the order and the connection; null (the error
    // recorded) when the read cannot start.
    sqlite3* StartKeyRead(const LogSortOrder& order, std::vector<qint64>& keys);

private:
    QString OrderBySql(const LogSortOrder& order, bool sortSelectedRows) const;
    QString KeySql(const LogCondition& condition, const LogSortOrder& order, bool sortSelectedRows) const;
    // The keys of the rows the condition selects, in no order.
    QString MatchingKeysSql(const LogCondition& condition) const;
    bool Fail(const QString& error);

    QString connectionName_;
    QString tableName_;
    QString quotedTable_;
    QStringList columns_;
    QString lastError_;
    int keyListReads_ = 0;
    qint64 rowsFetched_ = 0;
};
