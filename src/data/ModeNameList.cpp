/*
 * Reads the mode names in id order, with hidden, blank and repeated ones kept and no trimming.
 */
#include "data/ModeNameList.h"

#include "data/sql/SqlExecutor.h"

#include <QSqlQuery>

QStringList ModeNameList::Read(const SqlExecutor& logs) {
    QStringList modes;
    QSqlQuery query = logs.Query(QStringLiteral("SELECT \"Mode\" FROM \"Modes\" ORDER BY \"id\""));
    while (query.next())
        modes << query.value(0).toString();
    return modes;
}
