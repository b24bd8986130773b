#pragma once

#include "QsoRecord.h"

#include <QSqlQuery>
#include <QString>

class SqlExecutor;

// Rewrites whole rows of one log table by key through one statement prepared
// once, for bulk runs that stream rows inside their own transactions. Empty
// texts are stored as null, dates as ISO text, Yes/No as -1/0.
class LogRowUpdater {
public:
    // The table must be a log of the log list; throws DatabaseError otherwise.
    LogRowUpdater(const SqlExecutor& logs, const QString& table);

    // Throws DatabaseError when the statement fails.
    void Update(const QsoRecord& qso);

private:
    QSqlQuery statement_;
};
