// Every row of a log in the log's order, a batch at a time, whatever order the
// keys were handed out in, and rows deleted between batches left out.
#include "data/log/LogRowBatches.h"
#include "AdmLogFixture.h"
#include "data/sql/SqlTransaction.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(LogRowBatches, ReadsEveryRowInDateOrderAcrossBatchesAndSkipsDeletedRows) {
    AdmLogFixture log;
    // Keys handed out against the date order, with ties on the date and time.
    const struct {
        const char* Call;
        const char* Date;
        const char* Time;
    } rows[] = {{"E5", "2024-05-01", "10:00"}, {"D4", "2024-04-01", "12:00"},  {"C3", "2024-04-01", "09:00"},
                {"B2", "2024-03-01", "10:00"}, {"B2B", "2024-03-01", "10:00"}, {"A1", "2024-01-01", "00:00"},
                {"F6", "2024-06-01", "10:00"}};
    QHash<QString, qint64> keys;
    for (const auto& row : rows)
        keys[row.Call] = log.Insert({{"CallSign", row.Call},
                                     {"QSODate", row.Date},
                                     {"QSOTime", row.Time},
                                     {"OMName", QStringLiteral("Name of %1").arg(row.Call)}});

    // Walks every batch, checking each row against its key and name, and
    // deletes rows once the first batch has been read.
    const auto walk = [&](LogRowBatches::Order order, int size, const char* deletedAfterFirst,
                          LogRowBatches::Reading reading = LogRowBatches::Reading::OnLogs) {
        LogRowBatches batches(log.Logs(), log.Table(), order, reading);
        QStringList calls;
        std::vector<QsoRecord> batch;
        std::vector<std::size_t> sizes;
        while (batches.NextBatch(size, batch)) {
            sizes.push_back(batch.size());
            for (const QsoRecord& qso : batch) {
                calls << qso.CallSign;
                EXPECT_EQ(qso.UnUsedIndex, keys.value(qso.CallSign));
                EXPECT_EQ(qso.OMName, "Name of " + qso.CallSign);
            }
            if (sizes.size() == 1)
                log.Logs().Exec(QStringLiteral("DELETE FROM \"%1\" WHERE CallSign IN (%2)")
                                    .arg(log.Table(), QString::fromLatin1(deletedAfterFirst)));
        }
        return std::pair{calls, sizes};
    };
    EXPECT_EQ(LogRowBatches(log.Logs(), log.Table()).RowCount(), 7);
    // Rows of later batches deleted while the run goes on.
    const auto [calls, sizes] = walk(LogRowBatches::Order::Log, 3, "'D4', 'F6'");
    EXPECT_EQ(calls, (QStringList{"A1", "B2", "B2B", "C3", "E5"}));
    EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 2, 0}));

    // In key order the rows come as they were stored, whatever their dates;
    // the records of a batch are read over the last batch's, and a row
    // deleted meanwhile is still left out.
    const auto [stored, storedSizes] = walk(LogRowBatches::Order::Key, 2, "'B2B'");
    EXPECT_EQ(stored, (QStringList{"E5", "C3", "B2", "A1"}));
    EXPECT_EQ(storedSizes, (std::vector<std::size_t>{2, 1, 1}));

    // On a connection of their own the rows are read as last committed on logs.
    const auto [own, ownSizes] =
        walk(LogRowBatches::Order::Key, 2, "'A1'", LogRowBatches::Reading::OwnConnectionIfPossible);
    EXPECT_EQ(own, (QStringList{"E5", "C3", "B2"}));
    EXPECT_EQ(ownSizes, (std::vector<std::size_t>{2, 1}));
}

// A batch read a stretch at a time, each on a reader of its own, gives the
// rows of the plain walk in key order, whatever the stretches; a row deleted
// after the keys were read is marked as not found.
TEST(LogRowBatches, StretchesOnReadersOfTheirOwnGiveTheRowsInKeyOrder) {
    const struct {
        int size;
        std::vector<std::size_t> cuts; // where the stretches of each batch end
    } cases[] = {{7, {3, 7}}, {7, {0, 1, 7}}, {4, {2, 4}}, {3, {3}}};
    for (const auto& c : cases) {
        AdmLogFixture log;
        for (const char* call : {"A1", "B2", "C3", "D4", "E5", "F6", "G7"})
            log.Insert({{"CallSign", call}, {"QSODate", "2024-01-01"}});
        LogRowBatches batches(log.Logs(), log.Table(), LogRowBatches::Order::Key,
                              LogRowBatches::Reading::OwnConnectionIfPossible, 3);
        ASSERT_EQ(batches.Readers(), 3);
        log.Logs().Exec(QStringLiteral("DELETE FROM \"%1\" WHERE CallSign = 'D4'").arg(log.Table()));
        QStringList calls;
        std::vector<std::size_t> missing;
        std::size_t from = 0;
        std::size_t to = 0;
        while (batches.Claim(c.size, from, to)) {
            std::vector<QsoRecord> rows(to - from);
            std::vector<char> found(to - from, 1);
            std::size_t begin = 0;
            int reader = 0;
            for (const std::size_t cut : c.cuts) {
                const std::size_t end = std::min(cut, to - from);
                if (begin < end)
                    batches.ReadStretch(reader++ % 3, from + begin, from + end, &rows[begin], &found[begin]);
                begin = std::max(begin, end);
            }
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (found[i])
                    calls << rows[i].CallSign;
                else
                    missing.push_back(from + i);
            }
        }
        EXPECT_EQ(calls, (QStringList{"A1", "B2", "C3", "E5", "F6", "G7"})) << c.size;
        EXPECT_EQ(missing, std::vector<std::size_t>{3}) << c.size;
    }
}

// A second connection would not see what an open transaction on logs wrote:
// the rows are then read on logs.
TEST(LogRowBatches, ReadsOnAConnectionOfItsOwnOnlyWhenItSeesWhatLogsSees) {
    AdmLogFixture log;
    log.Insert({{"CallSign", "A1"}, {"QSODate", "2024-01-01"}});
    const auto own = [&] {
        return LogRowBatches(log.Logs(), log.Table(), LogRowBatches::Order::Key,
                             LogRowBatches::Reading::OwnConnectionIfPossible)
            .OwnConnection();
    };
    EXPECT_TRUE(own());
    EXPECT_FALSE(LogRowBatches(log.Logs(), log.Table(), LogRowBatches::Order::Key).OwnConnection());
    SqlTransaction open(log.Logs());
    EXPECT_FALSE(own());
}

// Listed keys give their rows only, each once, in key order, whether they lie
// close together or far apart among other rows; a key not in the log is passed over.
TEST(LogRowBatches, ListedKeysGiveOnlyTheirRowsInKeyOrder) {
    AdmLogFixture log;
    std::vector<qint64> all;
    for (int i = 0; i < 40; ++i)
        all.push_back(log.Insert({{"CallSign", QStringLiteral("K%1").arg(i)}, {"QSODate", "2024-01-01"}}));
    const struct {
        std::vector<int> Places; // into all; -1: a key no row has
        int Size;
    } cases[] = {
        {{5, 6, 7, 8, 9, 10}, 4},    // close: read as one stretch
        {{39, 0, 20, 0, 10}, 2},     // far apart, listed twice, out of order
        {{1, 2, 30, 31, -1, 38}, 3}, // a close pair, then far ones and a missing key
    };
    for (const auto& c : cases) {
        std::vector<qint64> keys;
        for (int place : c.Places)
            keys.push_back(place < 0 ? all.back() + 1000 : all[std::size_t(place)]);
        LogRowBatches batches(log.Logs(), log.Table(), keys);
        QStringList calls;
        std::vector<QsoRecord> batch;
        while (batches.NextBatch(c.Size, batch)) {
            for (const QsoRecord& qso : batch) {
                calls << qso.CallSign;
                EXPECT_EQ(qso.UnUsedIndex, all[std::size_t(qso.CallSign.mid(1).toInt())]);
            }
        }
        std::vector<int> places;
        for (int place : c.Places) {
            if (place >= 0)
                places.push_back(place);
        }
        std::sort(places.begin(), places.end());
        places.erase(std::unique(places.begin(), places.end()), places.end());
        QStringList expected;
        for (int place : places)
            expected << QStringLiteral("K%1").arg(place);
        EXPECT_EQ(calls, expected);
    }
}

} // namespace
