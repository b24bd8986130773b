/*
 * Spreads one pass per table over worker threads that draw table positions from a shared counter,
 * or runs them in order on the caller's connection. With workers, the pass is called from several
 * threads at once, so it should use the handle it is given and write only to its own position.
 */
#include "data/awards/PerTablePasses.h"

#include "data/sql/SqlStatement.h"
#include "data/sql/SqliteConnection.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace {

// A log file gives little more than this many threads' worth of reading.
constexpr int kMostWorkers = 8;

// Empty when the schema is not attached or has no file; workers then skip the ATTACH.
QString AttachedFile(sqlite3* db, const char* schema) {
    const char* file = sqlite3_db_filename(db, schema);
    return file ? QString::fromUtf8(file) : QString();
}

} // namespace

void PerTablePasses::Run(const QStringList& tables, const Pass& pass) const {
    const int count = int(tables.size());
    // hardware_concurrency() may return 0, hence the floor of 1. On 16 threads, 3 tables get 3
    // workers and 20 get 8.
    const int workers = std::min({count, kMostWorkers, std::max(1, int(std::thread::hardware_concurrency()))});
    const QString logs = workers > 1 ? SqliteConnection::FileForReadBeside(db_) : QString();
    const QString awards = AttachedFile(db_, "awards");
    if (logs.isEmpty()) {
        for (int i = 0; i < count; ++i)
            pass(db_, tables.at(i), i);
        return;
    }
    std::atomic<int> next{0};
    // One slot per worker needs no lock, as slots are read only after the joins.
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(workers));
    std::vector<std::thread> threads;
    threads.reserve(std::size_t(workers));
    for (int w = 0; w < workers; ++w) {
        threads.emplace_back([&, w] {
            try {
                // Each connection serves one thread only, so the engine's own locking is left out.
                const SqliteConnection connection(logs, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
                if (!awards.isEmpty()) {
                    SqlStatement attach(connection.Handle(), QStringLiteral("ATTACH DATABASE ? AS awards"));
                    attach.BindText(1, awards);
                    attach.Execute();
                }
                for (int i = next++; i < count; i = next++)
                    pass(connection.Handle(), tables.at(i), i);
            } catch (...) {
                // An exception leaving a thread function would end the program, so it is carried
                // over to the caller.
                failures[std::size_t(w)] = std::current_exception();
                next = count; // the others stop at their next table
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // If several workers failed, the lowest-numbered one's exception is thrown and the others are
    // dropped.
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}
