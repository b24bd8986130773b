/*
 * Checks when a contact counts as already logged, and that the look-up in the table and the set of
 * keys held in memory agree on it. The fixture opens real databases and creates an empty log
 * table; the tests fill it through the table writer or add keys straight to memory. Records need
 * their derived columns worked out before either look-up is asked. The last test covers the
 * indexes of the log table, which can be dropped and built again inside a transaction.
 */
#include "TestEnvironment.h"
#include "data/TAdm.h"
#include "data/log/LogIndexRebuild.h"
#include "data/log/LogTableWriter.h"
#include "data/log/QsoDerivedColumns.h"
#include "data/log/QsoDuplicateCheck.h"
#include "data/log/QsoDuplicateKeys.h"
#include "data/schema/DatabaseSchema.h"
#include "data/schema/SchemaInspector.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

const QString kLog = QStringLiteral("Log_20240303120000");

// The contact that the cases start from; each case changes at most one field, so a different
// answer can be put down to that field.
QsoRecord Contact() {
    QsoRecord qso;
    qso.CallSign = QStringLiteral("UA3ABC/P");
    qso.QSODate = QDate(2024, 5, 1);
    qso.QSOTime = QStringLiteral("12:00");
    qso.QSOBand = QStringLiteral("14.025");
    qso.QSOMode = QStringLiteral("CW");
    qso.QSLSentAdv = QStringLiteral("F");
    return qso;
}

class DuplicateRuleTest : public ::testing::Test {
protected:
    // The order counts: the databases must be open before logs() is used, and the log is entered
    // in Aconfig before its table is created.
    void SetUp() override {
        SetAdm(&adm);
        ASSERT_TRUE(adm.OpenDatabases("admin", "")) << adm.LastDatabaseError.toStdString();
        logs().Exec("INSERT INTO Aconfig (LogName, LogFileName, LogSet) VALUES ('Home', :t, 'Set')",
                    {{"t", kLog}});
        adm.CreateLogTable(kLog, "Set");
    }
    // Clears the global pointer while adm still exists, since adm is destroyed with the fixture
    // right after this.
    void TearDown() override { SetAdm(nullptr); }
    const SqlExecutor& logs() const { return adm.LogWorkQuery(); }
    QStringList Indexes() const { return SchemaInspector::IndexNames(logs(), kLog); }

    // Declared before adm, so the test environment is in place when adm is built and is still
    // there when adm is destroyed.
    TestEnvironment home;
    TAdm adm{{"vornik"}};
};

} // namespace

// The keys held in memory answer as the look-up in the table does.
TEST_F(DuplicateRuleTest, KeysInMemoryAnswerAsTheTableDoes) {
    // Letter case and the exact frequency within a band do not separate contacts: 14.025 and
    // 14.070 match, while 7.025 is another band. A missing time does not match 12:00, and a record
    // without a call is no duplicate.
    const struct {
        const char* what;
        std::function<void(QsoRecord&)> change;
        bool duplicate;
    } cases[] = {
        {"the same contact", [](QsoRecord&) {}, true},
        {"the call in other letter case", [](QsoRecord& q) { q.CallSign = "ua3abc/p"; }, true},
        {"the mode in other letter case", [](QsoRecord& q) { q.QSOMode = "cw"; }, true},
        {"another frequency of the same band", [](QsoRecord& q) { q.QSOBand = "14.070"; }, true},
        {"another call", [](QsoRecord& q) { q.CallSign = "UA3ABD/P"; }, false},
        {"another day", [](QsoRecord& q) { q.QSODate = QDate(2024, 5, 2); }, false},
        {"another minute", [](QsoRecord& q) { q.QSOTime = "12:01"; }, false},
        {"another mode", [](QsoRecord& q) { q.QSOMode = "SSB"; }, false},
        {"another band", [](QsoRecord& q) { q.QSOBand = "7.025"; }, false},
        {"no time against a time", [](QsoRecord& q) { q.QSOTime.clear(); }, false},
        {"no call", [](QsoRecord& q) { q.CallSign.clear(); }, false},
    };
    QsoRecord logged = Contact();
    LogTableWriter writer(logs(), kLog);
    writer.Insert(logged);
    QsoRecord timeless = Contact();
    timeless.CallSign = "DL1AB";
    timeless.QSOTime.clear();
    writer.Insert(timeless);

    QsoDuplicateCheck table(logs(), kLog);
    // Created after both inserts, so its count covers the two rows already in the table.
    const QsoDuplicateKeys keys(logs(), kLog);
    EXPECT_EQ(keys.Count(), 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QsoRecord qso = Contact();
        c.change(qso);
        // Must follow the change, because the derived columns are worked out from the fields just
        // altered; otherwise they would still describe the old call or frequency.
        QsoDerivedColumns::Apply(qso);
        EXPECT_EQ(table.Contains(qso), c.duplicate);
        EXPECT_EQ(keys.Contains(qso), c.duplicate);
    }
    // Two contacts without a time do match each other, even with the call in other letter case.
    QsoRecord again = timeless;
    again.CallSign = "dl1ab";
    QsoDerivedColumns::Apply(again);
    EXPECT_TRUE(table.Contains(again)) << "no time matches no time";
    EXPECT_TRUE(keys.Contains(again)) << "no time matches no time";
}

TEST_F(DuplicateRuleTest, AddedKeysCountFromThenOn) {
    QsoDuplicateKeys keys(logs(), kLog);
    QsoRecord qso = Contact();
    QsoDerivedColumns::Apply(qso);
    // The table is empty in this test, so the later answers come from the added keys alone.
    EXPECT_FALSE(keys.Contains(qso));
    keys.Add(qso);
    EXPECT_TRUE(keys.Contains(qso));
    QsoRecord other = qso;
    other.QSOTime = "12:02";
    EXPECT_FALSE(keys.Contains(other));

    // Thousands of keys move the table to larger ones: each is kept once and still found.
    QList<QsoRecord> many;
    // One contact per minute, with the day moving on after 1440. Minute 1500 gives day 1500 / 1440
    // = 1 and hour 25 % 24 = 1, so 2 January 2023 at "01:00". Every date and time pair is
    // different, and none reaches the 2024 date of the first contact.
    for (int minute = 0; minute < 5000; ++minute) {
        QsoRecord next = qso;
        next.QSODate = QDate(2023, 1, 1).addDays(minute / 1440);
        next.QSOTime = QStringLiteral("%1:%2")
                           .arg(minute / 60 % 24, 2, 10, QLatin1Char('0'))
                           .arg(minute % 60, 2, 10, QLatin1Char('0'));
        many << next;
        keys.Add(next);
        keys.Add(next);
    }
    // Each contact was added twice but counts once: 1 + 5000 keys.
    EXPECT_EQ(keys.Count(), 1 + many.size());
    for (const QsoRecord& added : many)
        ASSERT_TRUE(keys.Contains(added)) << added.QSOTime.toStdString();
    EXPECT_TRUE(keys.Contains(qso));
    EXPECT_FALSE(keys.Contains(other));
}

TEST_F(DuplicateRuleTest, IndexesSetAsideComeBackBuiltOrRolledBack) {
    const QStringList schema = Indexes();
    ASSERT_EQ(schema.size(), DatabaseSchema::LogTableIndexes().size());
    {
        // This transaction leaves its scope without a commit, and the rollback brings the dropped
        // indexes back.
        SqlTransaction transaction(logs());
        LogIndexRebuild::Drop(logs(), kLog);
        EXPECT_TRUE(Indexes().isEmpty());
    }
    EXPECT_EQ(Indexes().size(), schema.size()) << "a rolled-back import keeps the indexes";

    SqlTransaction transaction(logs());
    LogIndexRebuild::Drop(logs(), kLog);
    QList<int> built;
    // The callback notes each report of progress; there must be as many reports as indexes.
    LogIndexRebuild::Create(logs(), kLog, [&built](int done, int) { built << done; });
    transaction.Commit();
    QStringList after = Indexes();
    QStringList before = schema;
    // Both lists are sorted because only the set of names has to match, not the order in which the
    // indexes are listed.
    after.sort();
    before.sort();
    EXPECT_EQ(after, before);
    EXPECT_EQ(built.size(), schema.size());
}
