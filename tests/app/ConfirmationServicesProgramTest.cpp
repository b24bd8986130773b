// The LoTW and eQSL services in the running program: the logbook menu opens
// the window, a LoTW report downloaded from a local server confirms the QSO
// of the open log as another SQLite client reads it, and the worked index
// counts the country confirmed at once.
#include "LoopbackHttpServer.h"
#include "ProgramFixture.h"
#include "core/QsoRecord.h"
#include "logbook/services/TfmSendQSOstoLotW.h"
#include "lookup/LogSetWorkedIndex.h"
#include "lookup/LookupModule.h"
#include "widgets/FormStorage.h"

#include <QDateEdit>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

class ConfirmationServicesProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        StartProgram();
        ASSERT_TRUE(window_->LogModel().IsOpen());
    }

    QString LotwRecBySqlite3(qint64 key) const {
        QProcess sqlite;
        sqlite.start(QStringLiteral("sqlite3"),
                     {env_.Home() + QStringLiteral("db/logs.mdb"),
                      QStringLiteral("SELECT LoTWRec || '|' || LoTWSent || '|' || ifnull(LoTWRecDate, '') || '|' || "
                                     "ifnull(Grid, '') FROM \"%1\" WHERE UnUsedIndex = %2")
                          .arg(adm_->CurrentLog.LogFileName)
                          .arg(key)});
        EXPECT_TRUE(sqlite.waitForFinished(60000));
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    }
};

TEST_F(ConfirmationServicesProgramTest, ADownloadedLotwReportConfirmsTheQsoEverywhere) {
    QsoRecord qso;
    qso.CallSign = QStringLiteral("W1AW");
    qso.QSODate = QDate(2024, 3, 1);
    qso.QSOTime = QStringLiteral("10:15");
    qso.QSOBand = QStringLiteral("7.074");
    qso.QSOMode = QStringLiteral("FT8");
    qso.MainPrefix = QStringLiteral("K");
    qso.DXCCPrefix = QStringLiteral("K");
    const qint64 key = SaveShown(qso);
    LoopbackHttpServer server;
    server.Put("/lotwuser/lotwreport.adi",
               {.Body = "ARRL Logbook of the World Status Report\n<PROGRAMID:4>LoTW\n<EOH>\n"
                        "<CALL:4>W1AW<BAND:3>40M<MODE:3>FT8<QSO_DATE:8>20240301<QSLRDATE:8>20240305"
                        "<GRIDSQUARE:6>FN31pr<EOR>\n<APP_LoTW_EOF>\n"});
    window_->FormStorage1().SaveValue("TfmSendQSOstoLotW", "LotwServiceAddress", server.Url(""));
    adm_->CurrentLog.ELotWUserName = QStringLiteral("UA3AAA");
    adm_->CurrentLog.ELotWPassword = QStringLiteral("secret");
    ConfirmationRules lotwOnly;
    lotwOnly.Qsl = false;
    lotwOnly.Eqsl = false;
    lotwOnly.ByBand = false;
    lotwOnly.ByMode = false;
    LogSetWorkedIndex& worked = program_->Lookup()->WorkedIndex();
    EXPECT_FALSE(worked.GetDxccConfirmed("7.074", "FT8", "W1AW", lotwOnly));

    QAction* item = MenuItem("ServicesofeQSLccandLOTW1");
    ASSERT_NE(item, nullptr);
    item->trigger();
    auto* services = window_->findChild<TfmSendQSOstoLotW*>();
    ASSERT_NE(services, nullptr);
    EXPECT_TRUE(services->isVisible());
    QSignalSpy ended(services, &TfmSendQSOstoLotW::DownloadEnded);
    QTest::mouseClick(services->btCheck1, Qt::LeftButton);
    ASSERT_TRUE(ended.wait(30000));

    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
    EXPECT_EQ(dialogs_.shown, QStringList{"Confirmed QSOs: 1"});
    EXPECT_EQ(LotwRecBySqlite3(key), "-1|-1|2024-03-05|FN31pr");
    EXPECT_TRUE(window_->LogModel().IsOpen());
    // The set is counted again after a bulk change.
    EXPECT_TRUE(QTest::qWaitFor([&] { return worked.GetDxccConfirmed("7.074", "FT8", "W1AW", lotwOnly); }, 30000));
}

} // namespace
