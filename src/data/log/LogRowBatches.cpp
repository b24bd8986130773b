#include "data/log/LogRowBatches.h"

#include "data/log/LogTableName.h"
#include "data/log/QsoRowReader.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqliteConnection.h"

#include <QStringList>
#include <algorithm>
#include <sqlite3.h>

namespace {

// A read-only connection to the file of logs, or null when one would not see what logs sees.
std::unique_ptr<SqliteConnection> OwnReadConnection(const SqlExecutor& logs) {
    const QString file = SqliteConnection::FileForReadBeside(logs.Handle());
    if (file.isEmpty() || logs.InTransaction())
        return nullptr;
    // Used by one thread at a time, so the engine's own locking is left out.
    return std::make_unique<SqliteConnection>(file, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
}

// Reads the rows a statement returns in ascending key order into their
// places: keyAt(i) is the i-th of count keys, ascending, and slotAt(i) its
// place in rows and found. A key the statement does not return (a row deleted
// meanwhile) keeps found 0; rows of other keys are passed over.
template <typename KeyAt, typename SlotAt>
void ReadInKeyOrder(SqlStatement& statement, std::size_t count, KeyAt keyAt, SlotAt slotAt, QsoRecord* rows,
                    char* found) {
    std::size_t at = 0;
    while (statement.Next()) {
        const qint64 key = statement.Int(0);
        while (at < count && keyAt(at) < key)
            ++at;
        if (at == count)
            break;
        if (keyAt(at) != key)
            continue;
        QsoRowReader::ReadInto(statement, rows[slotAt(at)]);
        found[slotAt(at)] = 1;
    }
    statement.Reset();
}

} // namespace

LogRowBatches::LogRowBatches(const SqlExecutor& logs, const QString& table, Order order, Reading reading,
                             int readers)
    : logs_(logs), quoted_(LogTableName::Checked(logs, table)), order_(order) {
    OpenReaders(reading, readers);
    const QString orderBy = order == Order::Log ? QStringLiteral("\"QSODate\", \"QSOTime\", \"UnUsedIndex\"")
                                                : QStringLiteral("\"UnUsedIndex\"");
    SqlStatement keys(logs,
                      QStringLiteral("SELECT \"UnUsedIndex\" FROM %1 ORDER BY %2").arg(quoted_, orderBy));
    while (keys.Next())
        keys_.push_back(keys.Int(0));
}

LogRowBatches::LogRowBatches(const SqlExecutor& logs, const QString& table, std::vector<qint64> keys,
                             Reading reading)
    : logs_(logs), quoted_(LogTableName::Checked(logs, table)), keys_(std::move(keys)), order_(Order::Key) {
    OpenReaders(reading, 1);
    std::sort(keys_.begin(), keys_.end());
    keys_.erase(std::unique(keys_.begin(), keys_.end()), keys_.end());
}

LogRowBatches::~LogRowBatches() = default;

void LogRowBatches::OpenReaders(Reading reading, int readers) {
    if (reading != Reading::OwnConnectionIfPossible)
        return;
    for (int i = 0; i < std::max(readers, 1); ++i) {
        auto connection = OwnReadConnection(logs_);
        if (!connection)
            break;
        own_.push_back({std::move(connection), nullptr});
    }
}

SqlStatement& LogRowBatches::StatementFor(std::size_t count, bool& ranged) {
    // A range passes over the rows between the keys; beyond a few per key,
    // looking each key up costs less.
    constexpr qint64 kRowsPerKey = 4;
    ranged = order_ == Order::Key &&
             keys_[next_ + count - 1] - keys_[next_] < kRowsPerKey * static_cast<qint64>(count);
    const auto prepare = [this](const QString& where) {
        const QString sql =
            QStringLiteral("SELECT %1 FROM %2 WHERE \"UnUsedIndex\" %3 ORDER BY \"UnUsedIndex\"")
                .arg(QsoRowReader::SelectList(), quoted_, where);
        return OwnConnection() ? std::make_unique<SqlStatement>(own_.front().Connection->Handle(), sql)
                               : std::make_unique<SqlStatement>(logs_, sql);
    };
    if (ranged) {
        if (!range_)
            range_ = prepare(QStringLiteral("BETWEEN ? AND ?"));
        return *range_;
    }
    if (!statement_ || preparedCount_ != static_cast<int>(count)) {
        QStringList marks;
        marks.fill(QStringLiteral("?"), static_cast<qsizetype>(count));
        statement_.reset();
        statement_ = prepare(QStringLiteral("IN (%1)").arg(marks.join(',')));
        preparedCount_ = static_cast<int>(count);
    }
    return *statement_;
}

bool LogRowBatches::NextBatch(int size, std::vector<QsoRecord>& rows) {
    if (next_ >= keys_.size()) {
        rows.clear();
        return false;
    }
    const std::size_t count = std::min(keys_.size() - next_, static_cast<std::size_t>(std::max(size, 1)));
    bool ranged = false;
    SqlStatement& statement = StatementFor(count, ranged);
    byKey_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        if (!ranged)
            statement.BindInt(static_cast<int>(i) + 1, keys_[next_ + i]);
        byKey_.emplace_back(keys_[next_ + i], i);
    }
    if (ranged) {
        statement.BindInt(1, keys_[next_]);
        statement.BindInt(2, keys_[next_ + count - 1]);
    }
    std::sort(byKey_.begin(), byKey_.end());
    // Each row is read straight into its place in the log's order. The
    // records of the last batch are read over, so their texts' memory is reused.
    rows.resize(count);
    found_.assign(count, 0);
    ReadInKeyOrder(
        statement, count, [this](std::size_t i) { return byKey_[i].first; },
        [this](std::size_t i) { return byKey_[i].second; }, rows.data(), found_.data());
    // A row deleted since the keys were read is left out.
    if (std::count(found_.cbegin(), found_.cend(), 1) != static_cast<std::ptrdiff_t>(count)) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (found_[i])
                rows[kept++] = std::move(rows[i]);
        }
        rows.resize(kept);
    }
    next_ += count;
    return true;
}

bool LogRowBatches::Claim(int size, std::size_t& from, std::size_t& to) {
    if (next_ >= keys_.size())
        return false;
    from = next_;
    to = next_ + std::min(keys_.size() - next_, static_cast<std::size_t>(std::max(size, 1)));
    next_ = to;
    return true;
}

void LogRowBatches::ReadStretch(int reader, std::size_t from, std::size_t to, QsoRecord* rows, char* found) {
    std::fill(found, found + (to - from), 0);
    if (from >= to)
        return;
    Reader& own = own_.at(static_cast<std::size_t>(reader));
    if (!own.Range)
        own.Range = std::make_unique<SqlStatement>(
            own.Connection->Handle(),
            QStringLiteral("SELECT %1 FROM %2 WHERE \"UnUsedIndex\" BETWEEN ? AND ? ORDER BY \"UnUsedIndex\"")
                .arg(QsoRowReader::SelectList(), quoted_));
    SqlStatement& statement = *own.Range;
    statement.BindInt(1, keys_[from]);
    statement.BindInt(2, keys_[to - 1]);
    ReadInKeyOrder(
        statement, to - from, [this, from](std::size_t i) { return keys_[from + i]; },
        [](std::size_t i) { return i; }, rows, found);
}
