#include "data/log/LogKeyReader.h"

#include "data/log/QsoRowReader.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlStatement.h"

#include <sqlite3.h>

LogKeyReader::LogKeyReader(const QString& path, const QString& quotedTable)
    // Each reader serves one thread at a time, so the engine's own locking is left out.
    : connection_(path, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX) {
    // The rows come from all over the file and are read, not mapped: each
    // connection would map the file on its own, and the threads of a walk
    // would wait on each other's page faults.
    // One statement for many keys: starting a statement anew for each row
    // would take memory from the engine's heap, whose lock every thread shares.
    // The key list is the outer loop, so the rows come in its order.
    statement_ = std::make_unique<SqlStatement>(
        connection_.Handle(),
        QStringLiteral("SELECT %1 FROM json_each(?) AS k CROSS JOIN %2 AS l ON l.\"UnUsedIndex\" = k.value")
            .arg(QsoRowReader::SelectList(QStringLiteral("l.")), quotedTable));
    row_ = std::make_unique<QsoRowView>(*statement_);
    // The read lasts until the reader goes: every row comes from the log as it is now.
    if (!connection_.TryExec("BEGIN"))
        throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(connection_.Handle())));
    Start({});
    Next();
}

LogKeyReader::~LogKeyReader() {
    row_.reset();
    statement_.reset();
}

void LogKeyReader::Start(std::span<const qint64> keys) {
    keys_ = keys;
    expected_ = 0;
    keyList_.clear();
    keyList_ += QLatin1Char('[');
    for (const qint64 key : keys) {
        if (keyList_.size() > 1)
            keyList_ += QLatin1Char(',');
        keyList_ += QString::number(key);
    }
    keyList_ += QLatin1Char(']');
    statement_->Reset();
    statement_->BindText(1, keyList_);
}

const QsoRowView* LogKeyReader::Next() {
    if (!statement_->Next())
        return nullptr;
    // The rows must follow the keys; a row out of their order would land in
    // the wrong place of a file.
    const qint64 key = statement_->Int(0);
    while (expected_ < keys_.size() && keys_[expected_] != key)
        ++expected_;
    if (expected_ == keys_.size())
        throw DatabaseError(QStringLiteral("The log's rows came in another order than asked for"));
    ++expected_;
    return row_.get();
}
