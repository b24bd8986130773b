// A window other than the main one (a contest or digital-mode window) saves
// through the program's log module, not through the main window: the main
// window's grid and the worked index follow, and a refused save is told to
// the operator in the main window.
#include "ProgramFixture.h"
#include "data/sql/SqlExecutor.h"
#include "logbook/LogbookModule.h"
#include "logbook/grid/LogGridView.h"
#include "lookup/LookupModule.h"

#include <gtest/gtest.h>

namespace {

class LogbookModuleProgramTest : public ProgramFixture {
protected:
    static QsoEntry Contact(const QString& call, const QString& mode) {
        QsoEntry entry;
        entry.Calling = call;
        entry.Band = "7.012";
        entry.Mode = mode;
        entry.Reportsent = "599";
        entry.Reportrcvd = "579";
        entry.mDate = QDate(2024, 5, 4);
        entry.mTime = QTime(18, 30);
        entry.mDxPrefix = "DL";
        entry.mMainPrefix = "DL";
        return entry;
    }

    qint64 Worked(const QString& prefix) const {
        return program_->Lookup()->WorkedIndex().Index().Contacts(prefix, 7.0, QString(), ValidDxFilter::All);
    }
};

} // namespace

TEST_F(LogbookModuleProgramTest, ASaveThroughTheLogModuleReachesTheMainWindowsGridAndTheWorkedIndex) {
    StartProgram();
    ASSERT_TRUE(window_->LogModel().IsOpen());
    LogbookModule& logbook = program_->Logbook();
    ASSERT_EQ(&window_->Logbook(), &logbook) << "the main window shows the program's log module";
    const LogConfig log = *logbook.Session().Current();
    const CurrentLogInfo info{log.LogName, log.LogFileName, log.QSLInfo, int(log.Index)};
    QStringList heard;
    QObject::connect(&logbook, &LogbookModule::QsoSaved,
                     [&heard](const QsoRecord& record, const CurrentLogInfo&) { heard << record.CallSign; });

    ASSERT_EQ(logbook.Saver().SaveQso(Contact("dl1abc", "CW"), info, [] {}),
              QsoSaveController::Outcome::Saved);

    const qint64 key = adm_->LogWorkQuery()
                           .Scalar(QString("SELECT UnUsedIndex FROM \"%1\" WHERE CallSign = 'DL1ABC'")
                                       .arg(log.LogFileName.trimmed()))
                           .toLongLong();
    // The record is announced with the call as entered.
    EXPECT_EQ(heard, QStringList{"dl1abc"});
    EXPECT_EQ(window_->LogModel().rowCount(), 1);
    EXPECT_EQ(window_->DBGrid1->CurrentKey(), key) << "the grid went to the saved row";
    EXPECT_EQ(Worked("DL"), 1);

    // A save the checks refuse is told in the main window and stores nothing.
    EXPECT_EQ(logbook.Saver().SaveQso(Contact("dl2abc", ""), info, [] {}),
              QsoSaveController::Outcome::Rejected);
    EXPECT_EQ(dialogs_.shown, QStringList{"Field \"Mode\" must be filled"});
    EXPECT_EQ(window_->LogModel().rowCount(), 1);
    EXPECT_EQ(heard, QStringList{"dl1abc"});
}
