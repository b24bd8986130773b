#pragma once

#include <QString>

class SqlExecutor;

// Makes the table of a log the first time the log is opened: the QSO record's
// columns with the counter as key, the rows the template "Log" holds at that
// moment, and the log table's indexes.
class LogTableFactory {
public:
    explicit LogTableFactory(const SqlExecutor& logs);

    // True when logs.mdb has a table of that name, compared ignoring case.
    bool Exists(const QString& tableName) const;
    // Creates the table in one transaction unless it exists. The name must pass
    // LogTableName (form and log list); throws DatabaseError otherwise.
    void Create(const QString& tableName) const;

private:
    const SqlExecutor& logs_;
};
