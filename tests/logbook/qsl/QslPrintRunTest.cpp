/*
 * Runs the QSL print queue end to end against a test log and a real folder. Contacts are inserted
 * in state "Q", a run writes their lines to .qpq files, and the tests then compare the files with
 * the state stored for each contact, which becomes "T" only when its line is in a file. The
 * fixture keeps the options and the abort flag between runs, so a test can run several times over
 * the same log and folder and see what the earlier run left.
 */
#include "logbook/qsl/QslPrintRun.h"

#include "AdmLogFixture.h"
#include "FileBytes.h"
#include "FileSizeLimit.h"
#include "core/ProgressSink.h"
#include "data/log/LogList.h"
#include "logbook/qsl/QslPrintQueueFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class QslPrintRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        fx.Module().CurrentLog = *LogList(fx.Logs()).Find("Main log");
        options.Folder = QslPrintQueueFolder::PathIn(fx.Module().ProgramDir);
        options.Line.Operator = QStringLiteral("UA3AAA");
        // A fixed day keeps the run's input independent of the clock.
        options.Line.Today = QDate(2024, 5, 1);
        options.Line.MessageNoCard = QStringLiteral("PSE");
        options.Line.MessageCard = QStringLiteral("TNX");
    }

    // Adds a contact waiting to be printed and returns its key for State. Calls that differ only
    // in time go to the same file chain but give different lines; the same time as well gives
    // identical ones.
    qint64 Queue(const QString& time, const QString& call = QStringLiteral("DL1ABC")) {
        return fx.Insert({{"CallSign", call},
                          {"QSODate", "2024-03-01"},
                          {"QSOTime", time},
                          {"QSOBand", "14.025"},
                          {"QSOMode", "CW"},
                          {"MainPrefix", "DL"},
                          {"QSLSentAdv", "Q"},
                          {"QSLSent", 0},
                          {"QSLRec", 0}});
    }
    QString State(qint64 key) const {
        return fx.Logs()
            .Scalar(QStringLiteral("SELECT QSLSentAdv FROM \"%1\" WHERE UnUsedIndex = %2").arg(fx.Table()).arg(key))
            .toString();
    }
    QString File(const QString& name) const { return QDir(options.Folder).filePath(name); }
    QStringList Lines(const QString& name) const {
        QStringList lines;
        // EXPECT is used because an ASSERT macro cannot return from a function that yields a
        // value.
        EXPECT_TRUE(QslPrintQueueFolder::ReadLines(File(name), lines, nullptr));
        return lines;
    }
    void WriteLines(const QString& name, int count) {
        QStringList lines;
        // Two fields and 31 more semicolons make the 33 fields of a queue line. The number after
        // OLD keeps the lines distinct.
        for (int i = 0; i < count; ++i)
            lines << QStringLiteral("UA3AAA;OLD%1").arg(i) + QString(31, QLatin1Char(';'));
        ASSERT_TRUE(QDir().mkpath(options.Folder));
        ASSERT_TRUE(QslPrintQueueFolder::WriteLines(File(name), lines, nullptr));
    }
    QslPrintRun::Outcome Run() {
        NullProgress quiet;
        // The run watches this same abort flag, so a callback that sets it can stop the run
        // midway.
        return QslPrintRun(fx.Module(), quiet, abort).Run(options);
    }

    AdmLogFixture fx;
    QslPrintRun::Options options;
    bool abort = false;
};

TEST_F(QslPrintRunTest, TheChainOnDiskIsContinuedAndAFullFileIsLeftAlone) {
    // 19 lines in the base file and a full file 1: the chain's last file (1) is full.
    WriteLines("B_DL-DL1ABC.qpq", 19);
    // Twenty lines fill a file, so the two new contacts must open file 2, although the base file
    // still has room for one.
    WriteLines("B_DL-DL1ABC_1.qpq", 20);
    const QByteArray full = ReadAll(File("B_DL-DL1ABC_1.qpq"));
    Queue("10:00");
    Queue("10:01");
    const QslPrintRun::Outcome outcome = Run();
    EXPECT_EQ(outcome.Printed, 2);
    EXPECT_EQ(ReadAll(File("B_DL-DL1ABC_1.qpq")), full);
    EXPECT_EQ(Lines("B_DL-DL1ABC_2.qpq").size(), 2);
    EXPECT_EQ(Lines("B_DL-DL1ABC.qpq").size(), 19) << "only the chain's last file takes lines";

    // One-line mode starts a file after the chain even when its last one has room.
    ASSERT_TRUE(QFile::remove(File("B_DL-DL1ABC_2.qpq")));
    options.OneLine = true;
    // The two earlier contacts have left the queue, so the next run prints just this one.
    Queue("11:00");
    EXPECT_EQ(Run().Printed, 1);
    EXPECT_EQ(Lines("B_DL-DL1ABC_2.qpq").size(), 1);
}

TEST_F(QslPrintRunTest, AnIdenticalLineIsWrittenOnceButBothContactsAreMarked) {
    const qint64 first = Queue("10:00");
    const qint64 second = Queue("10:00");
    const QslPrintRun::Outcome outcome = Run();
    // Printed counts contacts, not lines: two here for a single line in the file.
    EXPECT_EQ(outcome.Printed, 2);
    EXPECT_EQ(Lines("B_DL-DL1ABC.qpq").size(), 1);
    EXPECT_EQ(State(first), "T");
    EXPECT_EQ(State(second), "T");
}

TEST_F(QslPrintRunTest, EscKeepsTheContactsNotReachedQueuedAndMarksThoseWritten) {
    QList<qint64> keys;
    for (const char* call : {"DL1AAA", "DL2BBB", "DL3CCC", "DL4DDD"})
        keys << Queue("10:00", call);
    // Esc while the second contact is written.
    options.Line.Country = [&](const QString& call) {
        // The "or" keeps the flag set once raised; a plain assignment would clear it at the next
        // lookup for another call.
        abort = abort || call == QStringLiteral("DL2BBB");
        return QString();
    };
    const QslPrintRun::Outcome outcome = Run();
    EXPECT_TRUE(outcome.Aborted);
    // The contact during which the flag rises is still finished, hence two printed rather than
    // one.
    EXPECT_EQ(outcome.Printed, 2);
    EXPECT_EQ(QStringList({State(keys[0]), State(keys[1]), State(keys[2]), State(keys[3])}),
              QStringList({"T", "T", "Q", "Q"}));
    EXPECT_EQ(QDir(options.Folder).entryList(QDir::Files), QStringList({"B_DL-DL1AAA.qpq", "B_DL-DL2BBB.qpq"}));
}

TEST_F(QslPrintRunTest, AFileThatCannotBeWrittenOrReadLeavesItsContactsQueued) {
    WriteLines("B_DL-DL1ABC.qpq", 3);
    const QByteArray before = ReadAll(File("B_DL-DL1ABC.qpq"));
    const qint64 key = Queue("10:00");
    {
        // The disk takes no file past a few bytes.
        FileSizeLimit limit(64);
        const QslPrintRun::Outcome outcome = Run();
        EXPECT_EQ(outcome.Printed, 0);
        ASSERT_EQ(outcome.Failures.size(), 1);
        EXPECT_TRUE(outcome.Failures[0].contains("Cannot write")) << outcome.Failures[0].toStdString();
    }
    // A failed write must leave the old lines byte for byte, since the contacts behind them may
    // already be marked as printed.
    EXPECT_EQ(ReadAll(File("B_DL-DL1ABC.qpq")), before);
    EXPECT_EQ(QDir(options.Folder).entryList(QDir::Files), QStringList({"B_DL-DL1ABC.qpq"})) << "no part left";
    EXPECT_EQ(State(key), "Q");

    // A folder where the chain's file should be cannot be read: nothing goes in.
    const qint64 other = Queue("10:01", "DL2BBB");
    ASSERT_TRUE(QDir().mkpath(File("B_DL-DL2BBB.qpq")));
    const QslPrintRun::Outcome outcome = Run();
    // The contact that failed earlier was still queued and now prints, while the one whose file
    // name is taken by a folder fails. One bad file does not stop the others.
    EXPECT_EQ(outcome.Printed, 1);
    ASSERT_EQ(outcome.Failures.size(), 1);
    EXPECT_TRUE(outcome.Failures[0].endsWith("DL2BBB 2024-03-01 10:01")) << outcome.Failures[0].toStdString();
    EXPECT_EQ(State(key), "T");
    EXPECT_EQ(State(other), "Q");
}

} // namespace
