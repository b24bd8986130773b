/*
 * Inserts contacts into a temporary log, edits them in bulk and checks the rows read back. Two
 * tests go through the dialog: widgets are filled, Apply is clicked, and the dialog's changed keys
 * or failures may be compared with the stored rows. The other two drive the run object directly,
 * to set its batch sizes and to stop it midway. There the run and the progress sink share one
 * abort flag, so an Esc is simulated from inside a progress call.
 */
#include "logbook/edit/GlobalEditRun.h"

#include "AdmLogFixture.h"
#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/LogList.h"
#include "data/log/LogTableWriter.h"
#include "logbook/edit/TfmGlobalEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimeEdit>
#include <gtest/gtest.h>

namespace {

// Stands in for the progress window. It stops a run only through the shared flag, so the flag
// given here must be the same variable that is given to GlobalEditRun.
class CountingProgress : public ProgressSink {
public:
    CountingProgress(bool& abort, int escAt) : abort_(abort), escAt_(escAt) {}
    bool Progress(int, int position) override {
        // Recorded before the Esc check, so the row at which Esc is pressed is remembered as well.
        last = position;
        if (position == escAt_)
            abort_ = true;
        // The return value does not ask for a stop, not even at the Esc row.
        return true;
    }
    void SetCaption(const QString&) override {}
    int last = 0;

private:
    // Held by reference: the flag must outlive this object.
    bool& abort_;
    int escAt_;
};

class GlobalEditRunTest : public ::testing::Test {
protected:
    // Tests take their writer from CurrentLogWriter(), so the current log has to be chosen before
    // the test body runs. "Main log" must exist, since the result of Find() is dereferenced
    // unchecked.
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        fx.Module().CurrentLog = *LogList(fx.Logs()).Find("Main log");
    }

    // Time is passed as text, which lets a test store a value that cannot be read as a time.
    // Returns the new contact's key.
    qint64 Add(const QString& call, const QString& time, const QString& note = QString()) {
        return fx.Insert({{"CallSign", call},
                          {"QSODate", "2024-03-01"},
                          {"QSOTime", time},
                          {"QSOBand", "14.025"},
                          {"QSOMode", "CW"},
                          {"QSOAddInfo", note},
                          {"QSLSentAdv", "F"}});
    }
    // The key must exist in the log: an empty result is dereferenced without a check.
    QsoRecord Stored(qint64 key) const { return *LogTableWriter(fx.Logs(), fx.Table()).Read(key); }

    AdmLogFixture fx;
};

// With a shift of 2:30, 23:00 becomes 01:30 on March 2, while 00:10 becomes 02:40 on the same day.
TEST_F(GlobalEditRunTest, ATimeShiftOverMidnightMovesTheDateAndAnUnreadableTimeIsReported) {
    const qint64 late = Add("DL1AAA", "23:00");
    const qint64 broken = Add("DL2BBB", "2x:99");
    // Listed after the unreadable one, so its change shows that a failure does not end the run.
    const qint64 early = Add("DL3CCC", "00:10");
    TfmGlobalEdit dialog(fx.Logs(), fx.Module().CurrentLogWriter(), {late, broken, early}, 1);
    QString report;
    dialog.ShowReport = [&report](const QString& text) { report = text; };
    dialog.DiffTime->setTime(QTime(2, 30));
    EXPECT_TRUE(dialog.cbTime->isChecked()) << "setting the shift chooses it";
    dialog.cbBand->setChecked(true);
    dialog.cboxBand->setEditText("7.020");
    QTest::mouseClick(dialog.ApplyButton, Qt::LeftButton);

    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Changed(), (QList<qint64>{late, early}));
    ASSERT_EQ(dialog.Failures().size(), 1);
    EXPECT_EQ(dialog.Failures().first().Key, broken);
    EXPECT_TRUE(report.contains("DL2BBB")) << report.toStdString();
    EXPECT_EQ(Stored(late).QSODate, QDate(2024, 3, 2));
    EXPECT_EQ(Stored(late).QSOTime, "01:30");
    EXPECT_EQ(Stored(late).QSOBand, "7.020");
    EXPECT_EQ(Stored(late).DigiBand, 7.0) << "the derived band follows";
    EXPECT_EQ(Stored(early).QSOTime, "02:40");
    // The band alone could have been set, but a contact is changed as a whole or not at all: the
    // failed time shift holds back its band too.
    EXPECT_EQ(Stored(broken).QSOBand, "14.025") << "the failed contact keeps what it had";
}

// State and date of a QSL card touch the same columns, so the result depends on which is applied
// last. The boxes ticked here cover both directions, sent and received, on one contact without a
// note and one with a note.
TEST_F(GlobalEditRunTest, LaterFieldsWinInTheFixedOrder) {
    const qint64 a = Add("DL1AAA", "10:00");
    const qint64 b = Add("DL2BBB", "10:00", "old note");
    TfmGlobalEdit dialog(fx.Logs(), fx.Module().CurrentLogWriter(), {a, b}, 1);
    dialog.cbQSLSent->setChecked(true);
    dialog.cboxQSLSent->setCurrentIndex(1); // Printed
    dialog.cbQSLSentD->setChecked(true);
    dialog.deQSLSentD->setDate(QDate(2025, 1, 2));
    dialog.cbQSLRec->setChecked(true);
    dialog.cboxQSLRec->setCurrentIndex(1); // No
    dialog.cbQSLRecD->setChecked(true);
    dialog.deQSLRecD->setDate(QDate(2025, 1, 3));
    dialog.cbSetComment->setChecked(true);
    dialog.Comment->setPlainText("via buro");
    // With this box cleared, the text is joined to the note already stored instead of replacing
    // it, and the choice of side becomes available.
    dialog.cbSetCommentADD->setChecked(false);
    EXPECT_TRUE(dialog.Add_Left_Right->isEnabled());
    QTest::mouseClick(dialog.ApplyButton, Qt::LeftButton);

    for (qint64 key : {a, b}) {
        EXPECT_EQ(Stored(key).QSLSentAdv, "T") << "the sent date comes after the state";
        EXPECT_TRUE(Stored(key).QSLSent);
        EXPECT_FALSE(Stored(key).QSLRec);
        EXPECT_EQ(Stored(key).QSLRecDate, QDate(2025, 1, 3)) << "the received date is written after No";
    }
    // The joining space is added even when there was no note: empty plus "via buro" gives " via
    // buro".
    EXPECT_EQ(Stored(a).QSOAddInfo, " via buro");
    EXPECT_EQ(Stored(b).QSOAddInfo, "old note via buro");
}

TEST_F(GlobalEditRunTest, EscUndoesTheWholeRunAndAFullRunIsAnnouncedOnce) {
    QList<qint64> keys;
    for (int i = 0; i < 7; ++i)
        keys << Add(QStringLiteral("DL%1AAA").arg(i), "10:00");
    // One writer serves both runs, so the second also shows that it still works after an undone
    // run.
    LogTableWriter writer = fx.Module().CurrentLogWriter();
    bool abort = true; // an Esc from before the run does not stop it
    CountingProgress esc(abort, 5);
    // The spies stay connected through both runs, so the counts at the end include the first run.
    QSignalSpy perRow(&fx.Module(), &TAdm::LogRowChanged);
    QSignalSpy many(&fx.Module(), &TAdm::LogRowsChanged);
    QsoGlobalEdit edit;
    edit.OMName = "Batch";
    GlobalEditRun run(fx.Logs(), writer, esc, abort);
    // Rows are flushed in twos, so by row 5 some have already been written and the undo has
    // something to take back.
    run.FlushEvery = 2;
    // Each row must be reported: with a wider interval position 5 could be skipped and the Esc
    // never pressed.
    run.ProgressInterval = 1;
    run.Run(edit, keys);

    EXPECT_TRUE(run.Aborted());
    EXPECT_TRUE(run.Changed().isEmpty());
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Stored(keys[i]).OMName, "") << "rows written before Esc are undone too: " << i;
    EXPECT_EQ(perRow.count() + many.count(), 0) << "nothing stored, nothing told";
    EXPECT_FALSE(fx.Logs().InTransaction());

    // The flag is still set from the stopped run, so this run has to clear it again. Position -1
    // means no Esc.
    CountingProgress quiet(abort, -1);
    GlobalEditRun again(fx.Logs(), writer, quiet, abort);
    again.FlushEvery = 2;
    again.Run(edit, keys);
    EXPECT_FALSE(again.Aborted());
    EXPECT_EQ(again.Changed(), keys);
    // The progress interval is left at its default here, and the final position is still reported.
    EXPECT_EQ(quiet.last, 7) << "progress reaches the last row";
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Stored(keys[i]).OMName, "Batch") << i;
    EXPECT_EQ(perRow.count(), 0) << "no notice per row";
    ASSERT_EQ(many.count(), 1) << "the log's listeners hear of the run once";
    EXPECT_EQ(many.first().first().toString(), fx.Table());
}

// Rows are read a batch at a time: keys listed out of order or twice, or no
// longer in the log, still change each listed contact once and no other.
TEST_F(GlobalEditRunTest, ListedKeysAcrossReadBatchesChangeEachContactOnce) {
    QList<qint64> all;
    for (int i = 0; i < 12; ++i)
        all << Add(QStringLiteral("DL%1AAA").arg(i), "10:00");
    // Nine entries name seven contacts: the first contact appears twice, and the key 100 past the
    // last one belongs to no row.
    const QList<qint64> chosen{all[11], all[0], all[5],        all[6], all[7],
                               all[0],  all[3], all[11] + 100, all[9]};
    LogTableWriter writer = fx.Module().CurrentLogWriter();
    bool abort = false;
    CountingProgress progress(abort, -1);
    QsoGlobalEdit edit;
    edit.OMQTH = "Town";
    GlobalEditRun run(fx.Logs(), writer, progress, abort);
    // Reading in threes and flushing in twos makes the two kinds of batch end at different rows.
    run.ReadEvery = 3;
    run.FlushEvery = 2;
    run.Run(edit, chosen);

    // Changed keys come back in ascending order, not in the order listed. The missing key is
    // neither a change nor a failure.
    const QList<qint64> expected{all[0], all[3], all[5], all[6], all[7], all[9], all[11]};
    EXPECT_EQ(run.Changed(), expected);
    EXPECT_TRUE(run.Failures().isEmpty());
    // Goes through all twelve contacts, so a change to one of the five that were not listed would
    // show.
    for (qint64 key : all)
        EXPECT_EQ(Stored(key).OMQTH, expected.contains(key) ? "Town" : "") << key;
}

} // namespace
