#include "data/log/LogTableCursor.h"

#include "data/log/LogTableName.h"
#include "data/log/QsoRecordColumns.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlStatement.h"

#include <QStringList>
#include <type_traits>

namespace {

template <typename Field, typename Type> constexpr bool Is = std::is_same_v<std::remove_cvref_t<Field>, Type>;

QString SelectSql(const QString& quotedTable) {
    QStringList columns{QStringLiteral("\"UnUsedIndex\"")};
    QsoRecord probe;
    QsoRecordColumns::ForEach(probe, [&](const char* name, auto&) {
        columns << QLatin1Char('"') + QString::fromLatin1(name) + QLatin1Char('"');
    });
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY \"QSODate\", \"QSOTime\", \"UnUsedIndex\"")
        .arg(columns.join(QLatin1Char(',')), quotedTable);
}

} // namespace

namespace {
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
    qso = QsoRecord();
    qso.UnUsedIndex = statement_->Int(0);
    int column = 0;
    QsoRecordColumns::ForEach(qso, [&](const char*, auto& field) {
        ++column;
        using Field = decltype(field);
        if constexpr (Is<Field, QString>)
            field = statement_->Text(column);
        else if constexpr (Is<Field, QDate>)
            field = statement_->Date(column);
        else if constexpr (Is<Field, bool>)
            field = statement_->Int(column) != 0;
        else if constexpr (Is<Field, double>)
            field = statement_->Double(column);
        else
            field = static_cast<qint32>(statement_->Int(column));
    });
    return true;
}
