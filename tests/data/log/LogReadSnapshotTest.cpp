// Readers of a log on connections of their own: they walk the same contacts
// in the same order as the program's own walk, and all of them keep seeing
// the log as it was when they started, whatever is saved afterwards.
#include "data/log/LogReadSnapshot.h"
#include "AdmLogFixture.h"
#include "data/log/LogTableCursor.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/SqlExecutor.h"
#include "data/sql/SqlTransaction.h"
#include "data/sql/SqliteConnection.h"

#include <sqlite3.h>

#include <gtest/gtest.h>
#include <vector>

namespace {

const QString kLog = QStringLiteral("Log_20240101120000");

class LogReadSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogTableWriter writer(logs(), kLog);
        // Equal dates and times, a contact without a date and one without a
        // time, entered out of date order.
        const struct {
            const char* call;
            QDate date;
            const char* time;
        } contacts[] = {{"K1A", QDate(2024, 5, 2), "10:00"}, {"K2A", QDate(2024, 5, 1), "10:00"},
                        {"K3A", QDate(2024, 5, 1), "10:00"}, {"K4A", QDate(), "09:00"},
                        {"K5A", QDate(2024, 5, 1), ""},      {"K6A", QDate(2024, 5, 1), "09:59"},
                        {"K7A", QDate(2024, 5, 2), "10:00"}};
        for (const auto& c : contacts) {
            QsoRecord qso;
            qso.CallSign = c.call;
            qso.QSODate = c.date;
            qso.QSOTime = c.time;
            writer.Insert(qso);
        }
    }
    const SqlExecutor& logs() const { return fixture.Logs(); }

    // Keys and calls of the program's own walk.
    std::vector<std::pair<qint64, QString>> OwnWalk(const LogCondition& condition = {}) const {
        std::vector<std::pair<qint64, QString>> rows;
        LogTableCursor cursor(logs(), kLog, condition);
        QsoRecord qso;
        while (cursor.Next(qso))
            rows.emplace_back(qso.UnUsedIndex, qso.CallSign);
        return rows;
    }

    // Calls reader `index` reads for the snapshot's keys.
    static QStringList Calls(LogReadSnapshot& snapshot, int index) {
        LogKeyReader& reader = snapshot.Reader(index);
        reader.Start(snapshot.Keys());
        QStringList calls;
        while (const QsoRowView* row = reader.Next())
            calls << QString::fromUtf8(row->Utf8(&QsoRecord::CallSign));
        return calls;
    }

    AdmLogFixture fixture{kLog};
};

TEST_F(LogReadSnapshotTest, ReadersWalkTheContactsInTheOrderOfTheOwnWalk) {
    const struct {
        const char* name;
        LogCondition condition;
    } cases[] = {{"whole log", {}},
                 {"from a date", {QStringLiteral("\"QSODate\" >= ?"), {QDate(2024, 5, 2)}}},
                 {"no contact", {QStringLiteral("\"CallSign\" = ?"), {QStringLiteral("N0NE")}}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto own = OwnWalk(c.condition);
        const auto snapshot = LogReadSnapshot::Open(logs(), kLog, c.condition, 3);
        ASSERT_TRUE(snapshot);
        ASSERT_EQ(snapshot->ReaderCount(), 3);
        std::vector<qint64> keys;
        QStringList calls;
        for (const auto& [key, call] : own) {
            keys.push_back(key);
            calls << call;
        }
        EXPECT_EQ(snapshot->Keys(), keys);
        for (int reader = 0; reader < snapshot->ReaderCount(); ++reader)
            EXPECT_EQ(Calls(*snapshot, reader), calls) << "reader " << reader;
    }
}

TEST_F(LogReadSnapshotTest, ReadersKeepTheLogAsItWasWhenTheyStarted) {
    const auto snapshot = LogReadSnapshot::Open(logs(), kLog, {}, 2);
    ASSERT_TRUE(snapshot);
    const QStringList before = Calls(*snapshot, 0);
    // Saved after the start: a new contact, a changed one and a deleted one.
    LogTableWriter writer(logs(), kLog);
    QsoRecord added;
    added.CallSign = "K8A";
    added.QSODate = QDate(2024, 5, 1);
    added.QSOTime = "10:00";
    writer.Insert(added);
    QsoRecord changed;
    {
        LogTableCursor cursor(logs(), kLog, {QStringLiteral("\"CallSign\" = ?"), {QStringLiteral("K3A")}});
        ASSERT_TRUE(cursor.Next(changed));
    }
    changed.CallSign = "K3Z";
    writer.Update(changed);
    writer.Delete(snapshot->Keys().back());

    EXPECT_EQ(snapshot->Keys().size(), 7u);
    for (int reader = 0; reader < 2; ++reader)
        EXPECT_EQ(Calls(*snapshot, reader), before) << "reader " << reader;
    EXPECT_TRUE(before.contains("K3A"));
    // A snapshot taken now sees the changes.
    const auto later = LogReadSnapshot::Open(logs(), kLog, {}, 1);
    ASSERT_TRUE(later);
    const QStringList now = Calls(*later, 0);
    EXPECT_TRUE(now.contains("K8A") && now.contains("K3Z") && !now.contains("K3A"));
    EXPECT_EQ(now.size(), 7);
}

TEST_F(LogReadSnapshotTest, KeysNotInTheLogAreLeftOut) {
    const auto snapshot = LogReadSnapshot::Open(logs(), kLog, {}, 1);
    ASSERT_TRUE(snapshot);
    const std::vector<qint64> keys{snapshot->Keys().at(2), 999999, snapshot->Keys().at(0)};
    LogKeyReader& reader = snapshot->Reader(0);
    reader.Start(keys);
    QStringList read;
    while (const QsoRowView* row = reader.Next())
        read << QString::fromUtf8(row->Utf8(&QsoRecord::CallSign));
    const auto own = OwnWalk();
    EXPECT_EQ(read, (QStringList{own.at(2).second, own.at(0).second}));
}

TEST_F(LogReadSnapshotTest, AnOpenTransactionKeepsTheWalkOnTheOwnConnection) {
    // Changes not yet committed would be missing on other connections.
    SqlTransaction transaction(logs());
    EXPECT_FALSE(LogReadSnapshot::Open(logs(), kLog, {}, 2));
}

TEST_F(LogReadSnapshotTest, AWriterOfAnotherProgramKeepsTheWalkOnTheOwnConnection) {
    const SqliteConnection other(QString::fromUtf8(sqlite3_db_filename(logs().Handle(), "main")),
                                 SQLITE_OPEN_READWRITE);
    ASSERT_TRUE(other.TryExec("BEGIN IMMEDIATE"));
    EXPECT_FALSE(LogReadSnapshot::Open(logs(), kLog, {}, 2));
    EXPECT_EQ(OwnWalk().size(), 7u);
}

} // namespace
