/*
 * Runs the QSL marking job on real log tables and reads the rows back. The fixture makes three
 * contacts in the main log, and a test passes their keys, a mark and a fixed date to Run, which
 * returns the number of contacts it changed. The tests also fix how a run ends: a database failure
 * stores nothing and tells no listener, while Esc keeps what was marked up to then. The abort flag
 * is shared between the marking and the progress sink, which is how a sink can interrupt the run.
 */
#include "logbook/qsl/QslMarking.h"

#include "AdmLogFixture.h"
#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/LogList.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A progress sink that can press Esc at a chosen step.
class EscAtStep : public ProgressSink {
public:
    // Keeps a reference to the caller's flag, which has to be the same one the marking was given.
    EscAtStep(bool& abort, int step) : abort_(abort), step_(step) {}
    bool Progress(int, int position) override {
        if (position == step_)
            abort_ = true;
        // True in any case, so the stop comes from the flag and not from the returned value.
        return true;
    }
    void SetCaption(const QString&) override {}

private:
    bool& abort_;
    int step_;
};

class QslMarkingTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        // The result of Find is used unchecked, so the fixture's database must hold a log of this
        // name.
        fx.Module().CurrentLog = *LogList(fx.Logs()).Find("Main log");
        for (const char* call : {"DL1AAA", "DL2BBB", "DL3CCC"})
            keys << Add(call);
        // Matches the three rows just added, so the deletion test can watch the figure go down.
        fx.Module().LogRecordCount = 3;
    }

    // A contact with no QSL sent or received: state "F" and both flags 0, so a change to any of
    // them comes from the marking.
    qint64 Add(const QString& call) {
        return fx.Insert({{"CallSign", call},
                          {"QSODate", "2024-03-01"},
                          {"QSOTime", "10:15"},
                          {"QSOBand", "14.025"},
                          {"QSOMode", "CW"},
                          {"QSLSentAdv", "F"},
                          {"QSLSent", 0},
                          {"QSLRec", 0}});
    }
    QList<QslMarkTarget> Targets() const {
        QList<QslMarkTarget> targets;
        for (qint64 key : keys)
            targets.append({fx.Table(), key});
        return targets;
    }
    // Only for a contact that exists, since the result of Read is used unchecked.
    QsoRecord Stored(qint64 key) const { return *LogTableWriter(fx.Logs(), fx.Table()).Read(key); }
    // Reads the column as the database holds it. The record turns it into a bool, which would hide
    // whether Yes was stored as 1 or -1.
    QVariant Raw(qint64 key, const QString& column) const {
        return fx.Logs().Scalar(
            QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE UnUsedIndex = :k").arg(column, fx.Table()),
            {{QStringLiteral("k"), key}});
    }

    AdmLogFixture fx;
    QList<qint64> keys;
    NullProgress progress;
    bool abort = false;
    // A fixed date handed to Run keeps the expected values independent of the clock.
    const QDate today{2026, 12, 14};
};

TEST_F(QslMarkingTest, EachOperationWritesItsColumns) {
    struct Case {
        QslMark Mark;
        std::function<void(const QsoRecord&)> Check;
    };
    const QDate none;
    // The cases run one after another on the same contact, so each starts from what the last one
    // left. Received has to come before the marks that change the sent state, or its check for "F"
    // would fail.
    const QList<Case> cases{
        {QslMark::MarkThisQso, [](const QsoRecord& r) { EXPECT_EQ(r.Marker, 1); }},
        {QslMark::Received,
         [&](const QsoRecord& r) {
             EXPECT_TRUE(r.QSLRec);
             EXPECT_EQ(r.QSLRecDate, today);
             EXPECT_EQ(r.QSLSentAdv, "F") << "the sent state stays";
         }},
        {QslMark::ReceivedQueued,
         [&](const QsoRecord& r) {
             EXPECT_TRUE(r.QSLRec);
             EXPECT_EQ(r.QSLSentAdv, "Q");
             EXPECT_FALSE(r.QSLSent);
         }},
        {QslMark::Sent,
         [&](const QsoRecord& r) {
             EXPECT_EQ(r.QSLSentAdv, "T");
             EXPECT_TRUE(r.QSLSent);
             EXPECT_EQ(r.QSLSentDate, today);
         }},
        {QslMark::Printed, [](const QsoRecord& r) { EXPECT_EQ(r.QSLSentAdv, "P"); }},
        {QslMark::DoNotSend, [](const QsoRecord& r) { EXPECT_EQ(r.QSLSentAdv, "N"); }},
        {QslMark::ReceivedViaGlobalQsl, [](const QsoRecord& r) { EXPECT_EQ(r.QSL_RCVD_VIA, "G"); }},
        {QslMark::SentViaDirect, [](const QsoRecord& r) { EXPECT_EQ(r.QSL_SENT_VIA, "D"); }},
    };
    for (const Case& c : cases) {
        QslMarking marking(fx.Module(), progress, abort);
        EXPECT_EQ(marking.Run(c.Mark, {{fx.Table(), keys[0]}}, today), 1);
        c.Check(Stored(keys[0]));
    }
}

TEST_F(QslMarkingTest, SentOverARangeAndItsUndoByWasntSent) {
    // Both spies are set up before the run: one shows that the notice per row stays silent, the
    // other that a single notice for the whole table is sent.
    QSignalSpy perRow(&fx.Module(), &TAdm::LogRowChanged);
    QSignalSpy many(&fx.Module(), &TAdm::LogRowsChanged);
    QslMarking marking(fx.Module(), progress, abort);
    EXPECT_EQ(marking.Run(QslMark::Sent, Targets(), today), 3);
    EXPECT_EQ(perRow.count(), 0) << "no notice per row";
    ASSERT_EQ(many.count(), 1) << "the log's listeners hear of the marks once";
    EXPECT_EQ(many.first().first().toString(), fx.Table());
    for (qint64 key : keys) {
        EXPECT_EQ(Raw(key, "QSLSent").toInt(), -1) << "Yes is stored as -1";
        EXPECT_EQ(Raw(key, "QSLSentAdv").toString(), "T");
        EXPECT_EQ(Stored(key).QSLSentDate, today);
    }

    // The undo restores all three columns. The date has to be null again, as before the first
    // mark.
    EXPECT_EQ(marking.Run(QslMark::WasntSent, Targets(), today), 3);
    for (qint64 key : keys) {
        EXPECT_EQ(Raw(key, "QSLSent").toInt(), 0);
        EXPECT_EQ(Raw(key, "QSLSentAdv").toString(), "F");
        EXPECT_TRUE(Raw(key, "QSLSentDate").isNull());
    }
}

TEST_F(QslMarkingTest, AFailingContactLeavesTheWholeRangeUnmarkedAndUnannounced) {
    // A call longer than its column, as another program may have stored it:
    // the write path refuses to store it again.
    fx.Logs().Exec(QStringLiteral("UPDATE \"%1\" SET CallSign = :c WHERE UnUsedIndex = :k").arg(fx.Table()),
                   {{QStringLiteral("c"), QString(40, 'W')}, {QStringLiteral("k"), keys[2]}});
    QSignalSpy announced(&fx.Module(), &TAdm::LogRowChanged);
    QSignalSpy many(&fx.Module(), &TAdm::LogRowsChanged);
    QslMarking marking(fx.Module(), progress, abort);
    EXPECT_THROW(marking.Run(QslMark::Sent, Targets(), today), DatabaseError);
    for (qint64 key : keys)
        EXPECT_EQ(Raw(key, "QSLSentAdv").toString(), "F") << key;
    // The sum is zero only if neither kind of notice was sent, so listeners do not reload for a
    // run that was undone.
    EXPECT_EQ(announced.count() + many.count(), 0) << "nothing stored, nothing told";
}

// The previous-contacts grid hands over contacts of several logs, in any
// order: each is marked in its own log, once, and a key no longer in its log
// is passed over, whatever the rows read at a time.
TEST_F(QslMarkingTest, TargetsInSeveralLogsAreEachMarkedInTheirOwnLog) {
    const QString other = QStringLiteral("Log_20240202120000");
    // The second log needs its entry in the list of logs as well as its table, which is created
    // next.
    fx.Logs().Exec(QStringLiteral("INSERT INTO Aconfig (LogName, LogFileName, CallSign, LogSet) "
                                  "VALUES ('Second log', :table, 'UA3AAA', 'Main')"),
                   {{QStringLiteral("table"), other}});
    fx.Module().CreateLogTable(other, QStringLiteral("Main"));
    QList<qint64> otherKeys;
    for (const char* call : {"K1AAA", "K2BBB"})
        otherKeys << AdmLogFixture::InsertInto(
            fx.Logs(), other, {{"CallSign", call}, {"QSODate", "2024-03-01"}, {"QSLSentAdv", "F"}});
    // Five targets out of key order, with the other log in between. The fourth has a key that is
    // not in the table, so the expected count is 4.
    const QList<QslMarkTarget> targets{{fx.Table(), keys[2]},
                                       {fx.Table(), keys[0]},
                                       {other, otherKeys[1]},
                                       {fx.Table(), keys[2] + 100},
                                       {fx.Table(), keys[1]}};
    // First one row per read, then a limit far above the number of targets. The result must not
    // depend on where the reads are split.
    for (int readEvery : {1, 1000}) {
        QslMarking marking(fx.Module(), progress, abort);
        marking.ReadEvery = readEvery;
        // The second pass uses another mark; with the same one, the values left by the first pass
        // would satisfy the checks.
        const QslMark mark = readEvery == 1 ? QslMark::Sent : QslMark::Queued;
        const QString state = readEvery == 1 ? "T" : "Q";
        EXPECT_EQ(marking.Run(mark, targets, today), 4) << readEvery;
        for (qint64 key : keys)
            EXPECT_EQ(Stored(key).QSLSentAdv, state) << readEvery << " " << key;
        // Stored reads only the main log, so the other table is asked directly.
        const auto otherState = [&](qint64 key) {
            return fx.Logs()
                .Scalar(QStringLiteral("SELECT QSLSentAdv FROM \"%1\" WHERE UnUsedIndex = :k").arg(other),
                        {{QStringLiteral("k"), key}})
                .toString();
        };
        EXPECT_EQ(otherState(otherKeys[1]), state) << readEvery;
        EXPECT_EQ(otherState(otherKeys[0]), "F") << "a contact not handed over keeps its mark";
    }
}

TEST_F(QslMarkingTest, EscKeepsTheContactsMarkedBeforeIt) {
    EscAtStep esc(abort, 2);
    QslMarking marking(fx.Module(), esc, abort);
    // Progress is reported for every contact, so the flag set at step 2 takes effect before the
    // third one.
    marking.ProgressInterval = 1;
    // Two of three: unlike a failure, an abort keeps the contacts already marked and counts them.
    EXPECT_EQ(marking.Run(QslMark::Sent, Targets(), today), 2);
    EXPECT_TRUE(marking.Aborted());
    EXPECT_FALSE(abort) << "the flag is cleared for the next job";
    EXPECT_EQ(Stored(keys[0]).QSLSentAdv, "T");
    EXPECT_EQ(Stored(keys[1]).QSLSentAdv, "T");
    EXPECT_EQ(Stored(keys[2]).QSLSentAdv, "F");
}

TEST_F(QslMarkingTest, DeleteRemovesTheRowsAndCountsThemOnceStored) {
    QslMarking marking(fx.Module(), progress, abort);
    EXPECT_EQ(marking.Run(QslMark::DeleteRecord, {{fx.Table(), keys[0]}, {fx.Table(), keys[2]}}, today), 2);
    // Read gives an empty result for a deleted key, and the contact between the two deleted ones
    // is still there.
    EXPECT_FALSE(LogTableWriter(fx.Logs(), fx.Table()).Read(keys[0]));
    EXPECT_TRUE(LogTableWriter(fx.Logs(), fx.Table()).Read(keys[1]));
    // The module's count falls by the two deleted rows, from 3 to 1.
    EXPECT_EQ(fx.Module().LogRecordCount, 1);
}

TEST_F(QslMarkingTest, QslInfoWritesTheTextAndTheRoute) {
    QslMarking marking(fx.Module(), progress, abort);
    // This mark takes its text and its manager from the extra argument, which the other marks are
    // run without.
    marking.Run(QslMark::QslInfo, Targets(), today, {"TNX QSO", "UA3MGR"});
    for (qint64 key : keys) {
        EXPECT_EQ(Stored(key).QSLInfo, "TNX QSO");
        EXPECT_EQ(Stored(key).QSLManager, "UA3MGR");
    }
}

} // namespace
