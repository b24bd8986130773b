// Rows handed out a batch at a time while the next batch is read on a thread
// of its own: the same rows in the same batches as reading them in turn, and a
// read that fails on that thread reaches the caller.
#include "logbook/edit/LogRowReadAhead.h"

#include "AdmLogFixture.h"
#include "core/ProgressSink.h"
#include "data/log/LogRowBatches.h"
#include "data/sql/DatabaseError.h"

#include <gtest/gtest.h>

namespace {

TEST(LogRowReadAhead, HandsOutTheBatchesReadInTurnOnEitherConnection) {
    AdmLogFixture log;
    std::vector<qint64> keys;
    for (int i = 0; i < 11; ++i)
        keys.push_back(log.Insert({{"CallSign", QStringLiteral("K%1").arg(i)}, {"QSODate", "2024-01-01"}}));
    const struct {
        LogRowBatches::Reading Reading;
        bool OwnConnection;
        int Size;
    } cases[] = {{LogRowBatches::Reading::OwnConnectionIfPossible, true, 3},
                 {LogRowBatches::Reading::OwnConnectionIfPossible, true, 20},
                 {LogRowBatches::Reading::OnLogs, false, 4}};
    for (const auto& c : cases) {
        LogRowBatches batches(log.Logs(), log.Table(), keys, c.Reading);
        ASSERT_EQ(batches.OwnConnection(), c.OwnConnection);
        NullProgress progress;
        LogRowReadAhead reading(batches, c.Size, progress);
        std::vector<QsoRecord> batch;
        QStringList calls;
        int handedOut = 0;
        while (reading.Next(batch)) {
            ++handedOut;
            EXPECT_LE(int(batch.size()), c.Size);
            for (const QsoRecord& qso : batch)
                calls << qso.CallSign;
        }
        QStringList expected;
        for (int i = 0; i < 11; ++i)
            expected << QStringLiteral("K%1").arg(i);
        EXPECT_EQ(calls, expected) << c.Size;
        EXPECT_EQ(handedOut, (11 + c.Size - 1) / c.Size) << c.Size;
        EXPECT_FALSE(reading.Next(batch));
        EXPECT_TRUE(batch.empty());
    }
}

TEST(LogRowReadAhead, AReadThatFailsOnItsThreadReachesTheCaller) {
    AdmLogFixture log;
    std::vector<qint64> keys;
    for (int i = 0; i < 6; ++i)
        keys.push_back(log.Insert({{"CallSign", QStringLiteral("K%1").arg(i)}, {"QSODate", "2024-01-01"}}));
    LogRowBatches batches(log.Logs(), log.Table(), keys, LogRowBatches::Reading::OwnConnectionIfPossible);
    ASSERT_TRUE(batches.OwnConnection());
    NullProgress progress;
    LogRowReadAhead reading(batches, 2, progress);
    std::vector<QsoRecord> batch;
    ASSERT_TRUE(reading.Next(batch));
    // The second batch may already be read; the third cannot be.
    log.Logs().Exec(QStringLiteral("DROP TABLE \"%1\"").arg(log.Table()));
    EXPECT_THROW(
        {
            while (reading.Next(batch)) {
            }
        },
        DatabaseError);
}

} // namespace
