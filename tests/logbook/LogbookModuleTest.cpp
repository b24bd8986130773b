// The log's module with no window: a contest or digital-mode window saves
// through its pipeline and hears its signals; the log's jobs run and the
// module opens the log again itself.
#include "logbook/LogbookModule.h"
#include "AdmLogFixture.h"
#include "LogCapture.h"
#include "core/ProgressJob.h"
#include "core/ProgressJobTable.h"
#include "logbook/grid/CurrentLogAppender.h"
#include "logbook/grid/LogGridModel.h"
#include "widgets/FormStorage.h"
#include "SampleEntry.h"

#include <gtest/gtest.h>

namespace {


// Both signals are written as text into one list, events_, so a single comparison checks what was
// announced and in which order.
class LogbookModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&module_, &LogbookModule::LogOpened,
                         [this](const LogConfig& log) { events_ << "opened " + log.LogName; });
        QObject::connect(&module_, &LogbookModule::QsoSaved,
                         [this](const QsoRecord& record, const CurrentLogInfo& log) {
                             events_ << QString("saved %1 #%2 in %3")
                                            .arg(record.CallSign)
                                            .arg(record.UnUsedIndex)
                                            .arg(log.LogName);
                         });
    }

    // A failed ASSERT_TRUE leaves this helper but not the calling test, which then goes on with no
    // log open.
    void OpenMainLog() {
        ASSERT_TRUE(module_.Session().Select("Main log"));
        module_.OpenCurrentTable();
    }

    CurrentLogInfo MainLogInfo() const { return {"Main log", data_.Table(), "TNX", 1}; }

    // module_ is given data_ and storage_ when it is built, so both must be declared before it.
    AdmLogFixture data_;
    FormStorage storage_;
    LogbookModule module_{&data_.Module(), storage_};
    QStringList events_;
};

} // namespace

TEST_F(LogbookModuleTest, ASaveWithNoWindowIsStoredShownAndAnnounced) {
    OpenMainLog();
    QList<qint64> shown;
    QObject::connect(&module_.Appender(), &CurrentLogAppender::RowShown,
                     [&shown](qint64 key) { shown << key; });
    bool emptied = false;

    // The callback passed last must run on a successful save; the flag emptied shows that it did.
    const auto outcome =
        module_.Saver().SaveQso(SampleEntry("ok1abc"), MainLogInfo(), [&emptied] { emptied = true; });

    ASSERT_EQ(outcome, QsoSaveController::Outcome::Saved);
    const qint64 key =
        data_.Logs()
            .Scalar(QString("SELECT UnUsedIndex FROM \"%1\" WHERE CallSign = 'OK1ABC'").arg(data_.Table()))
            .toLongLong();
    // The signal carries the call as typed, "ok1abc", while the row is found under "OK1ABC". The
    // key in the text must be that of the stored row.
    EXPECT_EQ(events_, (QStringList{"opened Main log", QString("saved ok1abc #%1 in Main log").arg(key)}));
    EXPECT_EQ(module_.LogModel().rowCount(), 1)
        << "the open grid model has the row without reading the log again";
    EXPECT_EQ(shown, QList<qint64>{key});
    EXPECT_TRUE(emptied);
    EXPECT_EQ(data_.Module().CurrentLog.LogFileName, data_.Table())
        << "the data module writes to the open log";
}

// OpenMainLog is left out on purpose: SaveQso still gets a complete MainLogInfo, which shows that
// naming a log does not replace opening it.
TEST_F(LogbookModuleTest, WithNoLogOpenASaveIsRefusedAndTheReasonLogged) {
    // The capture has to exist before the save, or the warning would be gone by the time it is
    // compared.
    LogCapture warnings("vornik.logbook");
    const auto outcome = module_.Saver().SaveQso(SampleEntry("ok1abc"), MainLogInfo(), [] {});

    EXPECT_EQ(outcome, QsoSaveController::Outcome::Failed);
    EXPECT_TRUE(events_.isEmpty());
    EXPECT_EQ(warnings.Warnings(), QStringList{"I can not find the current log"});
    EXPECT_EQ(data_.Logs().Scalar(QString("SELECT COUNT(*) FROM \"%1\"").arg(data_.Table())).toInt(), 0);
}

TEST_F(LogbookModuleTest, AMaintenanceJobRunsWithNoWindowAndTheLogOpensAgain) {
    // The call has spaces outside and inside, and the job must remove both kinds: " DL1 ABC "
    // becomes "DL1ABC".
    const qint64 key =
        data_.Insert({{"CallSign", " DL1 ABC "}, {"QSODate", "2020-05-01"}, {"QSOTime", "12:00"}});
    OpenMainLog();
    ProgressJobTable jobs;
    module_.RegisterJobs(jobs);

    jobs.Run(ProgressJob::NormaliseLog);

    EXPECT_EQ(data_.Logs()
                  .Scalar(QString("SELECT CallSign FROM \"%1\" WHERE UnUsedIndex = :k").arg(data_.Table()),
                          {{"k", key}})
                  .toString(),
              "DL1ABC");
    // The first entry comes from OpenMainLog, the second from the module itself after the job.
    // Without the second opening the grid could go on showing rows read before the job.
    EXPECT_EQ(events_, (QStringList{"opened Main log", "opened Main log"}));
    EXPECT_TRUE(module_.LogModel().IsOpen());
    EXPECT_EQ(module_.LogModel().rowCount(), 1);
}
