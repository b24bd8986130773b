/*
 * Checks how a log table is read in two steps: first an ordered list of keys, optionally narrowed
 * by a condition with bound values, then the rows for chosen keys. Each test inserts contacts
 * through the shared fixture, keeps the returned keys under telling names and compares the lists
 * the query gives back. Insertion order matters throughout, because the key decides between equal
 * sort values. Bad input is expected to come back as a false result with an error text, not as an
 * exception.
 */
#include "data/log/LogTableQuery.h"
#include "LogTableFixture.h"
#include "TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class LogTableQueryTest : public ::testing::Test {
protected:
    TestEnvironment env;
    // Declared after env because its initializer calls env.Home(), and members are built in order
    // of declaration.
    LogTableFixture log{env.Home()};

    // The column list also fixes the order of the values in each LogRow that ReadRows returns.
    LogTableQuery Query(const QStringList& columns = {"CallSign", "QSODate"}) {
        return LogTableQuery(log.Connection(), log.Table(), columns);
    }
};

TEST_F(LogTableQueryTest, KeysFollowTheOrderAndTiesFollowTheKey) {
    const qint64 late = log.InsertQso("DL1AA", "2024-03-02", "10:00");
    const qint64 early = log.InsertQso("K1ABC", "2024-03-01", "23:59");
    const qint64 tieA = log.InsertQso("JA1XY", "2024-03-02", "09:00");
    const qint64 tieB = log.InsertQso("AA1AA", "2024-03-02", "09:00");
    LogTableQuery query = Query();

    std::vector<qint64> keys;
    ASSERT_TRUE(query.ReadKeys({}, LogSortOrder::DateOrder(), keys)) << query.LastError().toStdString();
    // The day comes first, then the time: 1 March at 23:59 precedes 2 March at 09:00. The two
    // 09:00 contacts keep their key order although their calls would sort the other way.
    EXPECT_EQ(keys, (std::vector<qint64>{early, tieA, tieB, late}));

    ASSERT_TRUE(query.ReadKeys({}, LogSortOrder::ByColumn("CallSign", false), keys));
    // Descending by call: K1ABC, JA1XY, DL1AA, AA1AA. The list passed in still held the first
    // result, so it is replaced, not added to.
    EXPECT_EQ(keys, (std::vector<qint64>{early, tieA, late, tieB}));
    EXPECT_EQ(query.KeyListReads(), 2);
}

TEST_F(LogTableQueryTest, DateSortKeepsEachDaysContactsInTimeOrder) {
    // Keys in the opposite order of the times, so only the time can order them.
    const qint64 evening = log.InsertQso("DL1AA", "2024-03-02", "21:00");
    const qint64 morning = log.InsertQso("K1ABC", "2024-03-02", "06:00");
    const qint64 noonA = log.InsertQso("JA1XY", "2024-03-02", "12:00");
    const qint64 noonB = log.InsertQso("AA1AA", "2024-03-02", "12:00");
    const qint64 dayBefore = log.InsertQso("G3XYZ", "2024-03-01", "23:59");
    LogTableQuery query = Query();

    std::vector<qint64> keys;
    ASSERT_TRUE(query.ReadKeys({}, LogSortOrder::ByColumn("QSODate", true), keys))
        << query.LastError().toStdString();
    EXPECT_EQ(keys, (std::vector<qint64>{dayBefore, morning, noonA, noonB, evening}));
    ASSERT_TRUE(query.ReadKeys({}, LogSortOrder::ByColumn("QSODate", false), keys));
    // The exact mirror of the ascending list: the time and the key turn round along with the date,
    // so noonB now comes before noonA.
    EXPECT_EQ(keys, (std::vector<qint64>{evening, noonB, noonA, morning, dayBefore}));
    // The same order places a saved row and reads a filtered view.
    QList<qint64> ordered;
    // Only the three keys passed in are ordered; the noon contacts stay out even though they are
    // in the table.
    ASSERT_TRUE(
        query.OrderKeys({evening, morning, dayBefore}, {}, LogSortOrder::ByColumn("QSODate", true), ordered));
    EXPECT_EQ(ordered, (QList<qint64>{dayBefore, morning, evening}));
    ASSERT_TRUE(query.ReadKeys({"CallSign <> ?", {"AA1AA"}}, LogSortOrder::ByColumn("QSODate", true), keys));
    EXPECT_EQ(keys, (std::vector<qint64>{dayBefore, morning, noonA, evening}));
}

TEST_F(LogTableQueryTest, ConditionValuesAreBoundEvenWithApostrophes) {
    log.InsertQso("EI1AB", "2024-01-01", "10:00", {{"OMName", "O'Brien"}});
    const qint64 wanted = log.InsertQso("EI2CD", "2024-01-02", "10:00", {{"OMName", "D'Arcy O'Neill"}});
    log.InsertQso("G3XYZ", "2024-01-03", "10:00", {{"OMName", "Smith"}});
    LogTableQuery query = Query();

    std::vector<qint64> keys;
    // The values fill the question marks from left to right. The second one is quoted SQL that,
    // taken as a plain value, equals no call, so it excludes nothing and the LIKE alone picks the
    // single row.
    const LogCondition condition{"OMName LIKE ? AND CallSign <> ?", {"D'Arcy%", "x' OR '1'='1"}};
    ASSERT_TRUE(query.ReadKeys(condition, LogSortOrder::DateOrder(), keys))
        << query.LastError().toStdString();
    EXPECT_EQ(keys, std::vector<qint64>{wanted});
}

TEST_F(LogTableQueryTest, RejectsColumnsAndConditionsThatDoNotFit) {
    log.InsertQso("DL1AA", "2024-03-02", "10:00");
    LogTableQuery query = Query();
    std::vector<qint64> keys;

    // Four refusals: a column name that is no column, a sort order with no column set, and a
    // condition with fewer or with more values than placeholders.
    EXPECT_FALSE(query.ReadKeys({}, LogSortOrder::ByColumn("CallSign; DROP TABLE x", true), keys));
    EXPECT_FALSE(query.ReadKeys({}, LogSortOrder{}, keys));
    EXPECT_FALSE(query.ReadKeys({"CallSign = ?", {}}, LogSortOrder::DateOrder(), keys));
    EXPECT_FALSE(query.ReadKeys({"CallSign = ?", {"A", "B"}}, LogSortOrder::DateOrder(), keys));
    EXPECT_FALSE(query.LastError().isEmpty());

    // Building a query with an unknown column raises nothing here; the refusal comes from the
    // read.
    LogTableQuery badColumns = Query({"CallSign", "NoSuchColumn"});
    QHash<qint64, LogRow> rows;
    EXPECT_FALSE(badColumns.ReadRows({1}, rows));
}

TEST_F(LogTableQueryTest, ReadsRowsByKeyAndCountsThem) {
    const qint64 a = log.InsertQso("DL1AA", "2024-03-02", "10:00", {{"QSLRec", -1}, {"DigiBand", 3.5}});
    const qint64 b = log.InsertQso("K1ABC", "2024-03-01", "23:59");
    LogTableQuery query = Query({"CallSign", "QSLRec", "DigiBand", "QSLManager"});

    QHash<qint64, LogRow> rows;
    // Key 999 has no row. That is not an error: the read succeeds, and the key is simply absent
    // from the result.
    ASSERT_TRUE(query.ReadRows({a, b, 999}, rows)) << query.LastError().toStdString();
    ASSERT_EQ(rows.size(), 2);
    // Values stand in the order of the requested columns, and the manager that was never filled in
    // comes back as null.
    EXPECT_EQ(rows[a], (LogRow{"DL1AA", -1, 3.5, QVariant()}));
    EXPECT_EQ(rows[b].at(0), "K1ABC");
    // Counts rows actually found, 2, not the 3 keys asked for.
    EXPECT_EQ(query.RowsFetched(), 2);
}

TEST_F(LogTableQueryTest, OrderKeysKeepsOnlyRowsMeetingTheCondition) {
    const qint64 a = log.InsertQso("DL1AA", "2024-03-02", "10:00");
    const qint64 b = log.InsertQso("K1ABC", "2024-03-01", "23:59");
    const qint64 c = log.InsertQso("DL2BB", "2024-02-01", "08:00");
    LogTableQuery query = Query();

    QList<qint64> ordered;
    ASSERT_TRUE(query.OrderKeys({a, b, c}, {}, LogSortOrder::DateOrder(), ordered));
    EXPECT_EQ(ordered, (QList<qint64>{c, b, a}));
    ASSERT_TRUE(query.OrderKeys({a, b, c}, {"CallSign LIKE ?", {"DL%"}}, LogSortOrder::DateOrder(), ordered));
    // The condition drops K1ABC, and the remaining two keep their date order: 1 February, then 2
    // March.
    EXPECT_EQ(ordered, (QList<qint64>{c, a}));
}

TEST_F(LogTableQueryTest, FailsCleanlyWithoutAnOpenDatabase) {
    // The constructor accepts a connection name that does not exist; the read then returns false
    // and leaves an error text.
    LogTableQuery query("no such connection", log.Table(), {"CallSign"});
    std::vector<qint64> keys;
    EXPECT_FALSE(query.ReadKeys({}, LogSortOrder::DateOrder(), keys));
    EXPECT_FALSE(query.LastError().isEmpty());
}

} // namespace
