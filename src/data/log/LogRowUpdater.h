#pragma once

#include "core/QsoRecord.h"
#include "data/sql/SqlStatement.h"

#include <QHash>
#include <QString>
#include <memory>

class SqlExecutor;

// Writes back the columns of a log row that a bulk run changed, and only
// those: a log table carries many indexes, and rewriting every column would
// rewrite every index of every row. Values are stored like the write path
// stores them (empty texts as null, dates as ISO text, Yes/No as -1/0); the
// caller has already derived the row's columns and fitted its texts. One
// statement is prepared per set of changed columns and reused.
class LogRowUpdater {
public:
    // The table must be a log of the log list; throws DatabaseError otherwise.
    LogRowUpdater(const SqlExecutor& logs, const QString& table);
    ~LogRowUpdater();

    // Writes the columns in which after differs from before (the row of
    // before's key); false when none differ. Throws DatabaseError.
    bool Update(const QsoRecord& before, const QsoRecord& after);

private:
    SqlStatement& StatementFor(quint64 changed);

    const SqlExecutor& logs_;
    QString quoted_;
    QHash<quint64, std::shared_ptr<SqlStatement>> statements_;
};
