/*
 * Copies contacts between logs and checks which rows arrive, in what order, and what is reported.
 * The fixture provides a main log and two targets that already have tables. Some tests click
 * through the dialog with its question and report callbacks replaced; others call the copy object
 * directly to set batch sizes or mix sources. A contact is named by table and key together,
 * because keys are counted separately in each table.
 */
#include "logbook/edit/LogCopy.h"

#include "AdmLogFixture.h"
#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "data/log/LogList.h"
#include "data/log/LogTableWriter.h"
#include "logbook/edit/TfmCopyAnotherLog.h"

#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Presses Esc (sets the abort flag) when the run reports the given row.
class EscAtRow : public ProgressSink {
public:
    EscAtRow(bool& abort, int row) : abort_(abort), row_(row) {}
    // The stop is asked for only through the flag. The row must be reported exactly, so a test
    // that uses this needs a progress interval that does not skip it.
    bool Progress(int, int position) override {
        if (position == row_)
            abort_ = true;
        return true;
    }
    void SetCaption(const QString&) override {}

private:
    // Must be the same variable that the copy watches, and must outlive this object.
    bool& abort_;
    int row_;
};

class LogCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        fx.Module().CurrentLog = *LogList(fx.Logs()).Find("Main log");
        second = AddLog("Second", "Log_20240202120000");
        third = AddLog("Third", "Log_20240303120000");
    }

    // Lists the log and creates its table at once, so a test can insert into it or copy to it
    // straight away. The name is taken from the returned entry, whose time comes from the digits
    // after "Log_".
    LogConfig AddLog(const QString& name, const QString& table) {
        LogConfig config;
        config.LogName = name;
        config.LogSet = "Main";
        const LogConfig added =
            LogList(fx.Logs()).Add(config, QDateTime::fromString(table.mid(4), "yyyyMMddHHmmss"));
        fx.Module().CreateLogTable(added.LogFileName, added.LogSet);
        return added;
    }

    // The returned key is valid only together with the table it was inserted into.
    qint64 Add(const QString& table, const QString& call, const QString& name = QString()) {
        return AdmLogFixture::InsertInto(fx.Logs(), table,
                                         {{"CallSign", call},
                                          {"QSODate", "2024-03-01"},
                                          {"QSOTime", "10:15"},
                                          {"QSOBand", "14.025"},
                                          {"QSOMode", "CW"},
                                          {"OMName", name}});
    }

    // Sorted by key, which gives the order of insertion. The table name is put into the text
    // because SQL cannot bind an identifier as a parameter.
    QStringList CallsIn(const QString& table) const {
        QStringList calls;
        QSqlQuery query =
            fx.Logs().Query(QStringLiteral("SELECT CallSign FROM \"%1\" ORDER BY UnUsedIndex").arg(table));
        while (query.next())
            calls << query.value(0).toString();
        return calls;
    }

    AdmLogFixture fx;
    LogConfig second;
    LogConfig third;
};

TEST_F(LogCopyTest, TheQuestionIsAskedTwiceAndEitherNoCopiesNothing) {
    const qint64 a = Add(fx.Table(), "DL1ABC");
    const qint64 b = Add(fx.Table(), "UA3XYZ");
    struct Case {
        QList<bool> answers;
        int questions;
        QStringList copied;
    };
    const Case cases[] = {
        {{false}, 1, {}},
        {{true, false}, 2, {}},
        {{true, true}, 2, {"DL1ABC", "UA3XYZ"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.size());
        // The cases share one target, so it is emptied first; otherwise rows copied by one case
        // would count in the next.
        fx.Logs().Exec(QStringLiteral("DELETE FROM \"%1\"").arg(second.LogFileName));
        TfmCopyAnotherLog dialog(fx.Module(), LogCopy::OfTable(fx.Table(), {a, b}), {second, third}, 1);
        QStringList asked;
        dialog.Confirm = [&](const QString& question) {
            asked << question;
            // The question has just been added to the list, so the first one reads answer 0. A
            // question beyond the listed answers gets a yes and is then caught by the count, not
            // left waiting.
            return c.answers.value(int(asked.size()) - 1, true);
        };
        dialog.ACONFIG->setCurrentRow(0);
        QTest::mouseClick(dialog.CopyButton, Qt::LeftButton);
        EXPECT_EQ(asked.size(), c.questions);
        for (const QString& question : asked)
            EXPECT_EQ(question, "Copy 2 record(s) to 'Second' log ?");
        EXPECT_EQ(CallsIn(second.LogFileName), c.copied);
        // The dialog closes as accepted only when something was copied; a refusal at either
        // question does not accept it.
        EXPECT_EQ(dialog.result() == QDialog::Accepted, !c.copied.isEmpty());
    }
}

TEST_F(LogCopyTest, EachContactIsReadFromItsOwnLog) {
    // The previous-contacts grid mixes the logs of the set; the same key in
    // two logs names two different contacts.
    const qint64 inMain = Add(fx.Table(), "DL1ABC", "Main");
    const qint64 inSecond = Add(second.LogFileName, "DL1ABC", "Second");
    // Both are the first row of their table. Without equal keys the test could not tell reading by
    // key alone from reading by table and key.
    ASSERT_EQ(inMain, inSecond);
    const qint64 alsoInSecond = Add(second.LogFileName, "DL1ABC", "Again");
    NullProgress progress;
    LogCopy copy(fx.Module(), progress, fx.Module().AbortRequested);
    // A contact of the target itself is copied into it again.
    copy.Run({{fx.Table(), inMain}, {second.LogFileName, inSecond}, {second.LogFileName, alsoInSecond}},
             second);
    EXPECT_EQ(copy.Copied(), 3);
    EXPECT_TRUE(copy.Failures().isEmpty());
    QStringList names;
    // Names are read through the keys the copy reports, so this checks both the source of each
    // contact and the order of the new keys.
    for (qint64 key : copy.NewKeys())
        names << LogTableWriter(fx.Logs(), second.LogFileName).Read(key)->OMName;
    EXPECT_EQ(names, (QStringList{"Main", "Second", "Again"}));
    // Two contacts were there before and three copies were added, two of them from the target's
    // own rows.
    EXPECT_EQ(CallsIn(second.LogFileName).size(), 5);
}

// With batches of two and Esc at row 5, two full batches are stored and the fifth row stands alone
// in an unfinished one. That row is kept too, and rows 6 and 7 are not copied. A global edit
// differs: there Esc undoes the whole run.
TEST_F(LogCopyTest, BatchesCommitAndEscKeepsWhatWasCopied) {
    QList<qint64> keys;
    for (int i = 0; i < 7; ++i)
        keys << Add(fx.Table(), QStringLiteral("DL%1AAA").arg(i));
    bool abort = true; // an Esc from before the run does not stop it
    EscAtRow progress(abort, 5);
    QSignalSpy announced(&fx.Module(), &TAdm::LogRowChanged);
    LogCopy copy(fx.Module(), progress, abort);
    copy.BatchSize = 2;
    // Reports each row, so that position 5 is sure to reach the sink.
    copy.ProgressInterval = 1;
    copy.Run(LogCopy::OfTable(fx.Table(), keys), third);

    EXPECT_TRUE(copy.Aborted());
    EXPECT_EQ(copy.Copied(), 5);
    EXPECT_EQ(CallsIn(third.LogFileName), (QStringList{"DL0AAA", "DL1AAA", "DL2AAA", "DL3AAA", "DL4AAA"}));
    EXPECT_EQ(announced.count(), 5) << "whoever follows the target hears of every copy";
    EXPECT_FALSE(fx.Logs().InTransaction());
}

TEST_F(LogCopyTest, AContactThatCannotBeCopiedIsReportedAndTheOthersGoOn) {
    const qint64 good = Add(fx.Table(), "DL1ABC");
    // Too long for the target's Name column: refused by the write path.
    const qint64 tooLong = Add(fx.Table(), "UA3XYZ", QString(30, QLatin1Char('x')));
    // Comes after the refused contact, so its copy shows that the run went on.
    const qint64 last = Add(fx.Table(), "K1ABC");
    // Four contacts are given: two good ones, one with a name that is too long, and one from a
    // table that does not exist. Two are copied and two reported.
    TfmCopyAnotherLog dialog(fx.Module(),
                             LogCopy::OfTable(fx.Table(), {good, tooLong, last}) +
                                 QList<LogCopy::Contact>{{"Log_19990101000000", 1}},
                             {second}, 1);
    dialog.Confirm = [](const QString&) { return true; };
    QString report;
    dialog.ShowReport = [&report](const QString& text) { report = text; };
    dialog.ACONFIG->setCurrentRow(0);
    QTest::mouseClick(dialog.CopyButton, Qt::LeftButton);

    // Failures do not keep the dialog from being accepted, as long as something was copied.
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.CopiedCount(), 2);
    EXPECT_EQ(CallsIn(second.LogFileName), (QStringList{"DL1ABC", "K1ABC"}));
    EXPECT_TRUE(report.startsWith("2 QSO could not be copied")) << report.toStdString();
    EXPECT_TRUE(report.contains("UA3XYZ")) << report.toStdString();
    // No row could be read for this contact, so the report names it by its table instead of a
    // call.
    EXPECT_TRUE(report.contains("Log_19990101000000")) << report.toStdString();
}

} // namespace
