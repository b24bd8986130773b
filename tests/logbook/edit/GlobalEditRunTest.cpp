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

class CountingProgress : public ProgressSink {
public:
    CountingProgress(bool& abort, int escAt) : abort_(abort), escAt_(escAt) {}
    bool Progress(int, int position) override {
        last = position;
        if (position == escAt_)
            abort_ = true;
        return true;
    }
    void SetCaption(const QString&) override {}
    int last = 0;

private:
    bool& abort_;
    int escAt_;
};

class GlobalEditRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        fx.Module().CurrentLog = *LogList(fx.Logs()).Find("Main log");
    }

    qint64 Add(const QString& call, const QString& time, const QString& note = QString()) {
        return fx.Insert({{"CallSign", call},
                          {"QSODate", "2024-03-01"},
                          {"QSOTime", time},
                          {"QSOBand", "14.025"},
                          {"QSOMode", "CW"},
                          {"QSOAddInfo", note},
                          {"QSLSentAdv", "F"}});
    }
    QsoRecord Stored(qint64 key) const { return *LogTableWriter(fx.Logs(), fx.Table()).Read(key); }

    AdmLogFixture fx;
};

TEST_F(GlobalEditRunTest, ATimeShiftOverMidnightMovesTheDateAndAnUnreadableTimeIsReported) {
    const qint64 late = Add("DL1AAA", "23:00");
    const qint64 broken = Add("DL2BBB", "2x:99");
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
    EXPECT_EQ(Stored(broken).QSOBand, "14.025") << "the failed contact keeps what it had";
}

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
    dialog.cbSetCommentADD->setChecked(false);
    EXPECT_TRUE(dialog.Add_Left_Right->isEnabled());
    QTest::mouseClick(dialog.ApplyButton, Qt::LeftButton);

    for (qint64 key : {a, b}) {
        EXPECT_EQ(Stored(key).QSLSentAdv, "T") << "the sent date comes after the state";
        EXPECT_TRUE(Stored(key).QSLSent);
        EXPECT_FALSE(Stored(key).QSLRec);
        EXPECT_EQ(Stored(key).QSLRecDate, QDate(2025, 1, 3)) << "the received date is written after No";
    }
    EXPECT_EQ(Stored(a).QSOAddInfo, " via buro");
    EXPECT_EQ(Stored(b).QSOAddInfo, "old note via buro");
}

TEST_F(GlobalEditRunTest, BatchesCommitAndEscKeepsWhatWasDone) {
    QList<qint64> keys;
    for (int i = 0; i < 7; ++i)
        keys << Add(QStringLiteral("DL%1AAA").arg(i), "10:00");
    LogTableWriter writer = fx.Module().CurrentLogWriter();
    bool abort = true; // an Esc from before the run does not stop it
    CountingProgress progress(abort, 5);
    QSignalSpy announced(&fx.Module(), &TAdm::LogRowChanged);
    GlobalEditRun run(fx.Logs(), writer, progress, abort);
    run.BatchSize = 2;
    run.ProgressInterval = 1;
    QsoGlobalEdit edit;
    edit.OMName = "Batch";
    run.Run(edit, keys);

    EXPECT_TRUE(run.Aborted());
    EXPECT_EQ(run.Changed(), keys.mid(0, 5));
    EXPECT_EQ(announced.count(), 5) << "the worked index hears of every changed row";
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(Stored(keys[i]).OMName, i < 5 ? "Batch" : "") << i;
    EXPECT_FALSE(fx.Logs().InTransaction());
}

} // namespace
