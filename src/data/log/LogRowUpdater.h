#pragma once

#include "core/QsoRecord.h"
#include "data/sql/SqlStatement.h"

#include <QString>
#include <QVariant>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class SqlExecutor;

// Writes back the columns of log rows that a bulk run changed, and only
// those: a log table carries many indexes, and rewriting every column would
// rewrite every index of every row. Values are stored like the write path
// stores them (empty texts as null, dates as ISO text, Yes/No as -1/0); the
// caller has already derived the row's columns and fitted its texts.
// Changed rows are staged in memory and written by Flush, the rows of one set
// of changed columns in key order, many rows by each statement (their values
// bound as a list the table is joined with): one statement over many rows
// costs far less than a statement per row. One updater at a time per
// connection; Flush belongs inside the caller's transaction.
class LogRowUpdater {
public:
    // The table must be a log of the log list; throws DatabaseError otherwise.
    LogRowUpdater(const SqlExecutor& logs, const QString& table);
    ~LogRowUpdater();
    LogRowUpdater(const LogRowUpdater&) = delete;
    LogRowUpdater& operator=(const LogRowUpdater&) = delete;

    // Bit i set: column i of the record's columns differs. Safe on any thread.
    static quint64 ChangedColumns(const QsoRecord& before, const QsoRecord& after);

    // Stages the columns in which after differs from before (the row of
    // before's key); false when none differ.
    bool Stage(const QsoRecord& before, const QsoRecord& after);
    // The same with the changed columns found beforehand.
    bool Stage(qint64 key, const QsoRecord& after, quint64 changed);
    // Writes every staged row and empties the stage. Throws DatabaseError,
    // also when a staged row is no longer in the log.
    void Flush();

private:
    // A staged row: its key, its set of changed columns and where its values
    // start in values_ (as they are bound, one per changed column).
    struct Staged {
        qint64 Key = 0;
        quint64 Changed = 0;
        std::size_t Values = 0;
    };
    // The statement writing `rows` rows of one set of changed columns.
    SqlStatement& StatementFor(quint64 changed, int rows);
    // Rows written by one statement of a set of `columns` columns.
    int RowsPerStatement(int columns) const;
    // Writes the staged rows of these places in staged_, all of one set; returns the rows changed.
    qint64 Write(const std::size_t* first, const std::size_t* last);
    // The smallest staged key no longer in the log, for the error.
    qint64 FirstMissing() const;

    const SqlExecutor& logs_;
    QString quoted_;
    std::map<std::pair<quint64, int>, std::unique_ptr<SqlStatement>> statements_;
    std::vector<Staged> staged_;
    std::vector<QVariant> values_;
};
