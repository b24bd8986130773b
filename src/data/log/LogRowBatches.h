#pragma once

#include "core/QsoRecord.h"
#include "data/sql/SqlStatement.h"

#include <QString>
#include <memory>
#include <utility>
#include <vector>

class SqlExecutor;
class SqliteConnection;

// Reads every row of one log table, or the rows of listed keys, in batches,
// in the log's own order (QSODate, QSOTime) or in key order. The order is fixed by reading the keys
// first, so the caller may rewrite rows and commit between batches without a
// read left open. The rows may be read on a connection of their own, so that
// another thread reads the next batch while logs writes the last one; each
// batch then sees the log as last committed.
class LogRowBatches {
public:
    // Key order is the order rows are stored in: a run that rewrites every row
    // then writes each page of the table once, where the log's order would
    // scatter each batch over the whole file.
    enum class Order { Log, Key };

    // Where the rows are read: on logs, or on a connection of their own when
    // the log can be read so (a file with a write-ahead log and no transaction
    // open on logs, whose changes another connection would not see).
    enum class Reading { OnLogs, OwnConnectionIfPossible };

    // The table must be a log of the log list; throws DatabaseError otherwise.
    // readers: the connections made when the rows are read on their own.
    LogRowBatches(const SqlExecutor& logs, const QString& table, Order order = Order::Log,
                  Reading reading = Reading::OnLogs, int readers = 1);
    // Only the rows of these keys, in key order, each once.
    LogRowBatches(const SqlExecutor& logs, const QString& table, std::vector<qint64> keys,
                  Reading reading = Reading::OnLogs);
    ~LogRowBatches();

    qint64 RowCount() const { return static_cast<qint64>(keys_.size()); }
    // Whether NextBatch may run on another thread while logs is used.
    bool OwnConnection() const { return !own_.empty(); }
    int Readers() const { return static_cast<int>(own_.size()); }
    // The next up to `size` rows, in order; false when none are left. A row
    // deleted since the keys were read is left out. Throws DatabaseError.
    bool NextBatch(int size, std::vector<QsoRecord>& rows);

    // A batch in key order read by several threads at once, each on a reader
    // of its own: Claim takes the places of the next up to `size` keys
    // (false when none are left), and each thread reads a stretch of them.
    bool Claim(int size, std::size_t& from, std::size_t& to);
    // The rows of the keys at places from to to - 1 into rows[0] onwards;
    // found[i] is set when rows[i] is still in the log. Throws DatabaseError.
    void ReadStretch(int reader, std::size_t from, std::size_t to, QsoRecord* rows, char* found);

private:
    void OpenReaders(Reading reading, int readers);
    // The read of count keys from the next one: the range between the first
    // and the last where the keys lie close, else the keys listed.
    SqlStatement& StatementFor(std::size_t count, bool& ranged);

    const SqlExecutor& logs_;
    // Connections of their own, each with its statement reading a range of keys.
    struct Reader {
        std::unique_ptr<SqliteConnection> Connection;
        std::unique_ptr<SqlStatement> Range;
    };
    std::vector<Reader> own_;
    QString quoted_;
    std::vector<qint64> keys_;
    std::size_t next_ = 0;
    // The batch's keys in ascending order with their places in the log's order:
    // the engine hands a batch back in key order.
    std::vector<std::pair<qint64, std::size_t>> byKey_;
    std::vector<char> found_;
    // The read of a listed batch is prepared once; a shorter last one on its own.
    Order order_;
    int preparedCount_ = 0;
    std::unique_ptr<SqlStatement> statement_;
    std::unique_ptr<SqlStatement> range_;
};
