#pragma once

#include <QList>
#include <QString>

class SqlExecutor;

// One log of a log set as the maintenance runs need it.
struct LogSetMember {
    QString LogFileName; // trimmed table name
    QString QSLInfo;     // the log's own QSL information
};

// The logs that share the current log's LogSet text (compared exactly), in
// the order of the log list.
class LogSetMembers {
public:
    // Empty when no log of the list has that table name.
    static QList<LogSetMember> Of(const SqlExecutor& logs, const QString& currentLogFileName);
};
