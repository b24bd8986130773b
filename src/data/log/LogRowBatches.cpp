#include "data/log/LogRowBatches.h"

#include "data/log/LogTableName.h"
#include "data/log/QsoRowReader.h"
#include "data/sql/SqlExecutor.h"

#include <QHash>
#include <QSqlQuery>
#include <QStringList>

LogRowBatches::LogRowBatches(const SqlExecutor& logs, const QString& table)
    : logs_(logs), quoted_(LogTableName::Checked(logs, table)) {
    QSqlQuery keys = logs.Query(
        QStringLiteral("SELECT \"UnUsedIndex\" FROM %1 ORDER BY \"QSODate\", \"QSOTime\", \"UnUsedIndex\"")
            .arg(quoted_));
    while (keys.next())
        keys_.push_back(keys.value(0).toLongLong());
}

LogRowBatches::~LogRowBatches() = default;

SqlStatement& LogRowBatches::StatementFor(int count) {
    if (!statement_ || preparedCount_ != count) {
        QStringList marks;
        marks.fill(QStringLiteral("?"), count);
        statement_.reset();
        statement_ = std::make_unique<SqlStatement>(
            logs_, QStringLiteral("SELECT %1 FROM %2 WHERE \"UnUsedIndex\" IN (%3)")
                       .arg(QsoRowReader::SelectList(), quoted_, marks.join(',')));
        preparedCount_ = count;
    }
    return *statement_;
}

bool LogRowBatches::NextBatch(int size, std::vector<QsoRecord>& rows) {
    rows.clear();
    if (next_ >= keys_.size())
        return false;
    const std::size_t end = std::min(keys_.size(), next_ + static_cast<std::size_t>(std::max(size, 1)));
    SqlStatement& statement = StatementFor(static_cast<int>(end - next_));
    for (std::size_t i = next_; i < end; ++i)
        statement.BindInt(static_cast<int>(i - next_) + 1, keys_[i]);
    QHash<qint64, QsoRecord> read;
    read.reserve(static_cast<qsizetype>(end - next_));
    while (statement.Next()) {
        QsoRecord qso = QsoRowReader::Read(statement);
        read.insert(qso.UnUsedIndex, std::move(qso));
    }
    statement.Reset();
    for (std::size_t i = next_; i < end; ++i) {
        auto found = read.find(keys_[i]);
        if (found != read.end())
            rows.push_back(std::move(*found));
    }
    next_ = end;
    return true;
}
