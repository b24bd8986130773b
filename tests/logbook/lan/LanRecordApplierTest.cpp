/*
 * Applies record and delete lines, as another station would send them, to the open log and checks
 * the rows that result. Lines are not written by hand: a contact is stored, read back, turned into
 * a message by the same builders the sender uses and removed again. Apply() then takes the lines
 * and returns counts of what was added, deleted, ignored or already present. The tests compare
 * these counts with the table, since a right count does not prove a right row.
 */
#include "AdmLogFixture.h"
#include "core/CommaText.h"
#include "core/QsoRecord.h"
#include "data/log/LanMessages.h"
#include "data/log/LogTableWriter.h"
#include "logbook/lan/LanRecordApplier.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Some values hold commas and quotes on purpose, as these are the characters that would split or
// damage a comma-separated line. Call and time vary between tests, because together with the date
// they tell contacts apart.
QsoRecord Contact(const QString& call, const QString& time = QStringLiteral("12:30")) {
    QsoRecord qso;
    qso.CallSign = call;
    qso.QSODate = QDate(2024, 5, 1);
    qso.QSOTime = time;
    qso.QSOBand = QStringLiteral("14.025");
    qso.QSOMode = QStringLiteral("CW");
    qso.QSOReportSent = QStringLiteral("599");
    qso.OMQTH = QStringLiteral("Moscow, Russia");
    qso.OMName = QStringLiteral("Ivan \"Vanya\"");
    qso.QSOAddInfo = QStringLiteral("first line, second");
    qso.QSLRec = true;
    qso.QSLRecDate = QDate(2024, 6, 2);
    qso.CQZone = QStringLiteral("16");
    return qso;
}

class LanRecordApplierTest : public ::testing::Test {
protected:
    LogTableWriter Writer() { return log_.Module().CurrentLogWriter(); }

    void SetUp() override {
        // The name is what a line is matched against, and the table is where its record goes.
        log_.Module().CurrentLog.LogName = QStringLiteral("Main log");
        log_.Module().CurrentLog.LogFileName = log_.Table();
    }

    using Builder = void (*)(const QSqlRecord&, QStringList&, const QString&);

    // The line another station sends for the contact as its write path stored it.
    QString LineOf(Builder build, const QsoRecord& contact, const QString& logName) {
        QsoRecord qso = contact;
        LogTableWriter writer = Writer();
        // Storing the contact first gives the line the values as the write path leaves them,
        // derived columns included. The row is deleted again, so the table is as before and the
        // line arrives as something new.
        const qint64 key = writer.Insert(qso);
        const QsoRecord stored = *writer.Read(key);
        writer.Delete(key);
        QStringList items;
        build(LanRowOf(stored), items, logName);
        return CommaText(items);
    }
    QString RecordLine(const QsoRecord& contact, const QString& logName = QStringLiteral("Main log")) {
        return LineOf(&BuildLanRecordMessage, contact, logName);
    }
    QString DeleteLine(const QsoRecord& contact) {
        return LineOf(&BuildLanDeleteMessage, contact, QStringLiteral("Main log"));
    }

    LanApplyResult Apply(const QStringList& lines) { return LanRecordApplier(log_.Module()).Apply(lines); }
    qint64 Rows() { return Writer().RecordCount(); }
    QList<QsoRecord> All() {
        QList<QsoRecord> rows;
        QSqlQuery keys =
            log_.Logs().Query(QStringLiteral("SELECT UnUsedIndex FROM %1 ORDER BY UnUsedIndex").arg(log_.Table()));
        // The keys are collected first and the rows read afterwards, so no other query runs while
        // this one is still being stepped through.
        QList<qint64> found;
        while (keys.next())
            found << keys.value(0).toLongLong();
        for (qint64 key : found)
            rows << *Writer().Read(key);
        return rows;
    }

    AdmLogFixture log_;
};

} // namespace

TEST_F(LanRecordApplierTest, ARecordArrivesWithEveryValueAndOnlyOnce) {
    const QsoRecord sent = Contact(QStringLiteral("DL1ABC"));
    const QString line = RecordLine(sent);
    ASSERT_EQ(Rows(), 0);
    // The same record twice in one frame and again in a later one adds one row.
    EXPECT_EQ(Apply({line, line}).Added, 1);
    const LanApplyResult again = Apply({line});
    EXPECT_EQ(again.Added, 0);
    EXPECT_EQ(again.AlreadyThere, 1);
    const QList<QsoRecord> rows = All();
    ASSERT_EQ(rows.size(), 1);
    const QsoRecord& got = rows.first();
    EXPECT_EQ(got.CallSign, "DL1ABC");
    EXPECT_EQ(got.QSODate, QDate(2024, 5, 1));
    EXPECT_EQ(got.OMQTH, "Moscow, Russia");
    EXPECT_EQ(got.OMName, "Ivan \"Vanya\"");
    EXPECT_EQ(got.QSOAddInfo, "first line, second");
    EXPECT_TRUE(got.QSLRec);
    EXPECT_EQ(got.QSLRecDate, QDate(2024, 6, 2));
    EXPECT_EQ(got.CQZone, "16");
}

TEST_F(LanRecordApplierTest, OnlyLinesForTheOpenLogByNameInAnyCaseApply) {
    const QsoRecord qso = Contact(QStringLiteral("DL1ABC"));
    EXPECT_EQ(Apply({RecordLine(qso, QStringLiteral("Other log"))}).IgnoredLines, 1);
    EXPECT_EQ(Rows(), 0);
    // The name differs from "Main log" only in case, so the line applies, while the one for "Other
    // log" was ignored without adding a row.
    EXPECT_EQ(Apply({RecordLine(qso, QStringLiteral("MAIN LOG"))}).Added, 1);
    EXPECT_EQ(Rows(), 1);
}

TEST_F(LanRecordApplierTest, ItemsThatAreNoWritableColumnAreCountedAndIgnored) {
    const QString line = RecordLine(Contact(QStringLiteral("DL1ABC"))) +
                         QStringLiteral(",UnUsedIndex=5,\"CallSign) DROP TABLE x=1\",Bogus=2");
    // The three appended items are the key column, a name that carries SQL text, and an unknown
    // name. The record itself is still added, and the column check keeps such names out of the
    // write.
    const LanApplyResult result = Apply({line});
    EXPECT_EQ(result.Added, 1);
    // The derived columns the sender wrote (Call, WPX, DigiBand, QSLSent) are columns, just not taken.
    EXPECT_EQ(result.IgnoredItems, 3);
    const QList<QsoRecord> rows = All();
    ASSERT_EQ(rows.size(), 1);
    // The key is given by the receiving table, so the 5 sent in the line must not become the row's
    // key.
    EXPECT_NE(rows.first().UnUsedIndex, 5);
    EXPECT_TRUE(log_.Module().LogTableExists(log_.Table()));
    EXPECT_FALSE(LanRecordApplier::IsWritableColumn(QStringLiteral("UnUsedIndex")));
    EXPECT_FALSE(LanRecordApplier::IsWritableColumn(QStringLiteral("WPX")));
    EXPECT_TRUE(LanRecordApplier::IsWritableColumn(QStringLiteral("OMQTH")));
}

TEST_F(LanRecordApplierTest, ABadValueSkipsItsLineWholeAndTheOthersApply) {
    QString bad = RecordLine(Contact(QStringLiteral("DL1ABC")));
    // The line is otherwise valid, so the date format alone must cause the skip. Nothing of it is
    // stored, and the error names both the call and the offending item.
    bad.replace(QStringLiteral("QSLRecDate=2024-06-02"), QStringLiteral("QSLRecDate=02.06.2024"));
    const QString good = RecordLine(Contact(QStringLiteral("OK1XYZ")));
    const LanApplyResult result = Apply({bad, good});
    EXPECT_EQ(result.Added, 1);
    ASSERT_EQ(result.Errors.size(), 1);
    EXPECT_TRUE(result.Errors.first().contains("DL1ABC"));
    EXPECT_TRUE(result.Errors.first().contains("QSLRecDate=02.06.2024"));
    const QList<QsoRecord> rows = All();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().CallSign, "OK1XYZ");
}

TEST_F(LanRecordApplierTest, LinesOfOtherKindsOrWithoutAFullKeyAreIgnored) {
    QString noTime = RecordLine(Contact(QStringLiteral("DL1ABC")));
    noTime.replace(QStringLiteral("QSOTime=12:30,"), QString());
    // Each line fails in its own way: one lacks the time, one is of another kind, one names the
    // right log but has no contact, and one is empty. All four count as ignored.
    const LanApplyResult result =
        Apply({noTime, QStringLiteral("message,hello"), QStringLiteral("Record,LogName=MAIN LOG"), QString()});
    EXPECT_EQ(result.IgnoredLines, 4);
    EXPECT_EQ(Rows(), 0);
}

TEST_F(LanRecordApplierTest, ADeleteRemovesTheRowOfItsKeyAndARepeatChangesNothing) {
    // The two contacts differ by one minute only, so a delete that matched just call and date
    // would take the wrong row or both.
    QsoRecord kept = Contact(QStringLiteral("DL1ABC"), QStringLiteral("10:00"));
    QsoRecord gone = Contact(QStringLiteral("DL1ABC"), QStringLiteral("10:01"));
    // Built before the inserts, because making the line stores and deletes a copy of the same
    // contact.
    const QString deleteLine = DeleteLine(gone);
    Writer().Insert(kept);
    Writer().Insert(gone);
    EXPECT_EQ(Apply({deleteLine}).Deleted, 1);
    // The row is already gone, so the repeat deletes nothing and must leave the 10:00 contact
    // alone.
    EXPECT_EQ(Apply({deleteLine}).Deleted, 0);
    const QList<QsoRecord> rows = All();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().QSOTime, "10:00");
}
