// Changed rows of a bulk run are staged and written together, each with only
// the columns that changed, stored as the write path stores them.
#include "data/log/LogRowUpdater.h"
#include "AdmLogFixture.h"
#include "data/log/LogRowBatches.h"
#include "data/sql/DatabaseError.h"
#include "data/sql/SqlTransaction.h"

#include <gtest/gtest.h>

namespace {

// Walks the log in key order, 100 rows at a time, until the key turns up. A key that is not there
// records a failure without ending the test and gives back a default record, so the caller carries
// on with empty fields.
QsoRecord ReadRow(const AdmLogFixture& log, qint64 key) {
    LogRowBatches batches(log.Logs(), log.Table(), LogRowBatches::Order::Key);
    std::vector<QsoRecord> rows;
    while (batches.NextBatch(100, rows)) {
        for (const QsoRecord& row : rows)
            if (row.UnUsedIndex == key)
                return row;
    }
    ADD_FAILURE() << "no row " << key;
    return {};
}

// Reads one column with plain SQL instead of through QsoRecord, so the checks see the stored form,
// such as -1 for a flag that is true in the record. The column and table names are put into the
// text, while the key is bound.
QVariant Stored(const AdmLogFixture& log, qint64 key, const char* column) {
    return log.Logs().Scalar(
        QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE UnUsedIndex = :k").arg(column, log.Table()),
        {{"k", key}});
}

TEST(LogRowUpdater, WritesOnlyTheChangedColumnsOfEachStagedRowAtTheFlush) {
    AdmLogFixture log;
    const qint64 territory = log.Insert(
        {{"CallSign", "DL1ABC"}, {"QSODate", "2020-05-01"}, {"DXCCPrefix", "K"}, {"OMName", "Hans"}});
    const qint64 note = log.Insert({{"CallSign", "JA1XYZ"}, {"QSODate", "2021-01-01"}, {"ShortNote", "old"}});
    const qint64 same = log.Insert({{"CallSign", "K1ABC"}, {"QSODate", "2022-01-01"}});

    LogRowUpdater updater(log.Logs(), log.Table());
    // Opened before the first read and committed after the flush, so that the staged rows are
    // written inside it.
    SqlTransaction transaction(log.Logs());
    const QsoRecord territoryBefore = ReadRow(log, territory);
    // The copy differs from the row as read in a text, a flag and a date. The updater is given
    // both records and works from the difference, so the untouched OMName "Hans" must not be part
    // of what it stages.
    QsoRecord territoryAfter = territoryBefore;
    territoryAfter.DXCCPrefix = "DL";
    territoryAfter.ValidDX = true;
    territoryAfter.QSLSentDate = QDate(2020, 6, 1);
    const QsoRecord noteBefore = ReadRow(log, note);
    QsoRecord noteAfter = noteBefore;
    // A cleared text is a change too: the table is expected to hold null afterwards, not an empty
    // text.
    noteAfter.ShortNote.clear();
    noteAfter.DigiBand = 14.0;
    const QsoRecord sameRow = ReadRow(log, same);

    EXPECT_TRUE(updater.Stage(territoryBefore, territoryAfter));
    EXPECT_TRUE(updater.Stage(noteBefore, noteAfter));
    // Two equal records leave nothing to write, which the false result reports.
    EXPECT_FALSE(updater.Stage(sameRow, sameRow));
    // Nothing reaches the log before the flush.
    EXPECT_EQ(Stored(log, territory, "DXCCPrefix"), "K");
    // A column the run did not change is left as it is now, not as it was read.
    log.Logs().Exec(QStringLiteral("UPDATE \"%1\" SET OMName = 'Fritz', QSOMode = 'CW'").arg(log.Table()));
    // The UPDATE above has just set OMName and QSOMode in all three rows. If the flush wrote whole
    // records, "Fritz" would turn back into "Hans" and the mode would be lost.
    updater.Flush();
    transaction.Commit();

    // Expected values are in stored form: the true flag is -1 and the date is ISO text. The last
    // case shows that the row which was not staged keeps what the UPDATE gave it.
    const struct {
        qint64 key;
        const char* column;
        QVariant expected;
    } cases[] = {{territory, "DXCCPrefix", "DL"},
                 {territory, "ValidDX", -1},
                 {territory, "QSLSentDate", "2020-06-01"},
                 {territory, "OMName", "Fritz"},
                 {note, "ShortNote", QVariant()},
                 {note, "DigiBand", 14.0},
                 {note, "QSOMode", "CW"},
                 {same, "QSOMode", "CW"}};
    for (const auto& c : cases) {
        const QVariant stored = Stored(log, c.key, c.column);
        // Null is compared first because a null and an empty text both give an empty string from
        // toString, so the comparison below could not tell them apart.
        EXPECT_EQ(stored.isNull(), c.expected.isNull()) << c.column;
        if (!c.expected.isNull()) {
            EXPECT_EQ(stored.toString(), c.expected.toString()) << c.column;
        }
    }
    // The stage is empty again: a second flush writes nothing.
    updater.Flush();
    EXPECT_EQ(Stored(log, territory, "DXCCPrefix"), "DL");
}

TEST(LogRowUpdater, ManyRowsOfSeveralSetsEachGetTheirOwnValues) {
    // More rows than one statement writes, of two sets staged by turns and out of
    // key order, and one row staged twice: every row ends with its own values.
    AdmLogFixture log;
    std::vector<qint64> keys;
    SqlTransaction fill(log.Logs());
    // All rows start with the same two columns filled, so OMQTH and CQZone are null until the
    // flush.
    for (int i = 0; i < 301; ++i)
        keys.push_back(
            log.Insert({{"CallSign", QStringLiteral("DL%1ABC").arg(i)}, {"QSODate", "2020-05-01"}}));
    fill.Commit();
    std::vector<QsoRecord> rows;
    LogRowBatches batches(log.Logs(), log.Table(), LogRowBatches::Order::Key);
    ASSERT_TRUE(batches.NextBatch(1000, rows));
    // Fatal when it fails, since the code below takes rows.front() and relies on having read the
    // whole log.
    ASSERT_EQ(rows.size(), keys.size());

    LogRowUpdater updater(log.Logs(), log.Table());
    SqlTransaction transaction(log.Logs());
    // Walks from the highest key to the lowest. An even key changes OMQTH alone and an odd key
    // changes CQZone as well, which gives the two column sets. Key 81, for example, gets "Town 81"
    // and zone 81 % 40 = "1".
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        QsoRecord after = *row;
        after.OMQTH = QStringLiteral("Town %1").arg(row->UnUsedIndex);
        if (row->UnUsedIndex % 2)
            after.CQZone = QStringLiteral("%1").arg(row->UnUsedIndex % 40);
        EXPECT_TRUE(updater.Stage(*row, after));
    }
    // Staged again with the same columns: the later values are written.
    QsoRecord again = rows.front();
    again.OMQTH = "Twice";
    if (again.UnUsedIndex % 2)
        again.CQZone = QStringLiteral("%1").arg(again.UnUsedIndex % 40);
    EXPECT_TRUE(updater.Stage(rows.front(), again));
    updater.Flush();
    transaction.Commit();

    for (const qint64 key : keys) {
        // The front row has the lowest key and was staged last in the loop, then once more, so
        // "Twice" must replace its "Town" text.
        const QString qth =
            key == rows.front().UnUsedIndex ? QStringLiteral("Twice") : QStringLiteral("Town %1").arg(key);
        EXPECT_EQ(Stored(log, key, "OMQTH").toString(), qth) << key;
        if (key % 2)
            EXPECT_EQ(Stored(log, key, "CQZone").toString(), QStringLiteral("%1").arg(key % 40)) << key;
        else
            EXPECT_TRUE(Stored(log, key, "CQZone").isNull()) << key;
    }
}

TEST(LogRowUpdater, AStagedRowDeletedBeforeTheFlushIsAnErrorNamingIt) {
    AdmLogFixture log;
    const qint64 kept = log.Insert({{"CallSign", "DL1ABC"}, {"QSODate", "2020-05-01"}});
    const qint64 gone = log.Insert({{"CallSign", "DL2ABC"}, {"QSODate", "2020-05-01"}});
    LogRowUpdater updater(log.Logs(), log.Table());
    // Both rows are staged while they still exist, so each has a real change waiting when one of
    // them is deleted.
    for (const qint64 key : {kept, gone}) {
        const QsoRecord before = ReadRow(log, key);
        QsoRecord after = before;
        after.CQZone = "14";
        updater.Stage(before, after);
    }
    log.Logs().Exec(QStringLiteral("DELETE FROM \"%1\" WHERE UnUsedIndex = %2").arg(log.Table()).arg(gone));
    try {
        // The update finds one row fewer than was staged, and the flush has to throw instead of
        // passing over it. Reaching the next line means that no error came.
        updater.Flush();
        ADD_FAILURE() << "the missing row went unnoticed";
    } catch (const DatabaseError& error) {
        // The message must hold the key of the deleted row, so that a failed bulk run can be
        // traced to it.
        EXPECT_TRUE(error.Message().contains(QString::number(gone))) << error.Message().toStdString();
    }
    // The stage was emptied: the next batch starts clean.
    updater.Flush();
}

} // namespace
