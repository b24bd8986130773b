#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

struct sqlite3;

// Runs one read pass per log table. Where the logs are a file that a
// connection of one's own sees whole (write-ahead log, no open transaction),
// the tables are shared out among worker threads, each with its own
// connection and the award file attached as "awards"; otherwise they run one
// after another on db. The results come back in table order; the first
// failure is thrown after every worker has stopped.
class PerTablePasses {
public:
    using Pass = std::function<void(sqlite3* db, const QString& table, int position)>;

    explicit PerTablePasses(sqlite3* db) : db_(db) {}

    void Run(const QStringList& tables, const Pass& pass) const;

    template <typename Result>
    std::vector<Result> Collect(const QStringList& tables,
                                const std::function<Result(sqlite3* db, const QString& table)>& pass) const {
        std::vector<Result> results(std::size_t(tables.size()));
        Run(tables, [&](sqlite3* db, const QString& table, int position) {
            results[std::size_t(position)] = pass(db, table);
        });
        return results;
    }

private:
    sqlite3* db_;
};
