#include "data/log/LogTableCursor.h"

#include "data/log/LogTableName.h"
#include "data/log/QsoRowReader.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlStatement.h"

namespace {

QString SelectSql(const QString& quotedTable) {
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY \"QSODate\", \"QSOTime\", \"UnUsedIndex\"")
        .arg(QsoRowReader::SelectList(), quotedTable);
}

// A walk in date order reads the table's pages out of order; mapping the file
// saves a system call per page.
constexpr qint64 kWalkMmapSize = qint64(1) << 30;

} // namespace

LogTableCursor::LogTableCursor(const SqlExecutor& logs, const QString& tableName) : logs_(logs) {
    const QString quoted = LogTableName::Checked(logs, tableName.trimmed());
    const QVariant mmap = logs.Scalar(QStringLiteral("PRAGMA mmap_size"));
    if (mmap.isValid() && mmap.toLongLong() < kWalkMmapSize) {
        mmapSize_ = mmap.toLongLong();
        logs.TryExec(QStringLiteral("PRAGMA mmap_size = %1").arg(kWalkMmapSize));
    }
    count_ = logs.Scalar(QStringLiteral("SELECT COUNT(*) FROM ") + quoted).toLongLong();
    statement_ = std::make_unique<SqlStatement>(logs, SelectSql(quoted));
}

LogTableCursor::~LogTableCursor() {
    statement_.reset();
    if (mmapSize_ >= 0)
        logs_.TryExec(QStringLiteral("PRAGMA mmap_size = %1").arg(mmapSize_));
}

bool LogTableCursor::Next(QsoRecord& qso) {
    if (!statement_->Next())
        return false;
    qso = QsoRowReader::Read(*statement_);
    return true;
}
