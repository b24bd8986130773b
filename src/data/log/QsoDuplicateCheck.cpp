#include "data/log/QsoDuplicateCheck.h"

#include "core/QsoRecord.h"
#include "data/log/LogTableName.h"
#include "data/sql/SqlExecutor.h"

namespace {

// IS matches the nulls the write path stores for empty texts. The log's
// index on date and time finds the few QSOs of that minute; "+" keeps the
// planner off the indexes on call, mode and band, which list thousands.
QString LookupSql(const QString& quotedTable) {
    return QStringLiteral(
               "SELECT \"UnUsedIndex\" FROM %1 WHERE +\"CallSign\" = ?1 AND \"QSODate\" IS ?2 AND \"QSOTime\" IS ?3 "
               "AND +\"QSOMode\" IS ?4 AND +\"DigiBand\" IS ?5 AND \"UnUsedIndex\" <= ?6 LIMIT 1")
        .arg(quotedTable);
}

} // namespace

QsoDuplicateCheck::QsoDuplicateCheck(const SqlExecutor& logs, const QString& table)
    : logs_(logs), quotedTable_(LogTableName::Checked(logs, table)), lookup_(logs, LookupSql(quotedTable_)) {}

bool QsoDuplicateCheck::Contains(const QsoRecord& qso, qint64 upToKey) {
    return Find(qso, upToKey).has_value();
}

std::optional<qint64> QsoDuplicateCheck::Find(const QsoRecord& qso, qint64 upToKey) {
    lookup_.BindTextOrNull(1, qso.CallSign);
    lookup_.BindDate(2, qso.QSODate);
    lookup_.BindTextOrNull(3, qso.QSOTime);
    lookup_.BindTextOrNull(4, qso.QSOMode);
    lookup_.BindDouble(5, qso.DigiBand);
    lookup_.BindInt(6, upToKey);
    std::optional<qint64> found;
    if (lookup_.Next())
        found = lookup_.Int(0);
    lookup_.Reset();
    return found;
}

qint64 QsoDuplicateCheck::LastKey() const {
    return logs_.Scalar(QStringLiteral("SELECT COALESCE(MAX(\"UnUsedIndex\"), 0) FROM %1").arg(quotedTable_))
        .toLongLong();
}
