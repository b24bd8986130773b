/*
 * Finds the current log's row by its trimmed table name, then gathers the logs with an equal
 * LogSet, the current one included.
 */
#include "data/log/LogSetMembers.h"

#include "data/log/LogList.h"

QList<LogSetMember> LogSetMembers::Of(const SqlExecutor& logs, const QString& currentLogFileName) {
    const QList<LogConfig> all = LogList(logs).All(LogList::Passwords::Skip);
    const QString current = currentLogFileName.trimmed();
    // Points into all, which is const and so keeps its elements in place.
    const LogConfig* currentLog = nullptr;
    for (const LogConfig& log : all) {
        if (log.LogFileName.trimmed() == current) {
            currentLog = &log;
            break;
        }
    }
    QList<LogSetMember> members;
    if (!currentLog)
        return members;
    for (const LogConfig& log : all) {
        // A log without a table name has no table to work on.
        if (log.LogSet == currentLog->LogSet && !log.LogFileName.trimmed().isEmpty())
            members.append({log.LogFileName.trimmed(), log.QSLInfo});
    }
    return members;
}
