#pragma once

#include "core/QsoRecord.h"
#include "data/sql/SqlStatement.h"

#include <QString>
#include <memory>
#include <unordered_map>
#include <vector>

class SqlExecutor;

// Writes back the columns of log rows that a bulk run changed, and only
// those: a log table carries many indexes, and rewriting every column would
// rewrite every index of every row. Values are stored like the write path
// stores them (empty texts as null, dates as ISO text, Yes/No as -1/0); the
// caller has already derived the row's columns and fitted its texts.
// Changed rows are staged in a temporary table and written by Flush with one
// statement per set of changed columns: one statement over thousands of rows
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
    // before's key); false when none differ. Throws DatabaseError.
    bool Stage(const QsoRecord& before, const QsoRecord& after);
    // The same with the changed columns found beforehand.
    bool Stage(qint64 key, const QsoRecord& after, quint64 changed);
    // Writes every staged row and empties the stage. Throws DatabaseError,
    // also when a staged row is no longer in the log.
    void Flush();

private:
    struct Statements {
        std::unique_ptr<SqlStatement> Stage;
        std::unique_ptr<SqlStatement> Write;
    };
    Statements& StatementsFor(quint64 changed);
    void Clear();

    const SqlExecutor& logs_;
    QString quoted_;
    std::unordered_map<quint64, Statements> statements_;
    std::vector<quint64> stagedSets_;
    qint64 stagedRows_ = 0;
    std::unique_ptr<SqlStatement> clear_;
};
