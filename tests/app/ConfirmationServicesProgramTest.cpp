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

#include <QBuffer>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Takes the file addresses the program asks the desktop to open.
class OpenedFiles : public QObject {
    Q_OBJECT
public:
    // Qt calls the handler by its name, so Open has to stay a slot. While this object lives, no
    // file address reaches the real desktop.
    OpenedFiles() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Open"); }
    // The registration holds for the whole process and must not outlive the object it points to.
    ~OpenedFiles() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls.append(url); }
};

class ConfirmationServicesProgramTest : public ProgramFixture {
protected:
    // The base set-up has to come first, since it prepares what the start needs. The assertion
    // stops a test before its body if no log is open.
    void SetUp() override {
        ProgramFixture::SetUp();
        StartProgram();
        ASSERT_TRUE(window_->LogModel().IsOpen());
    }

    // Asks the sqlite3 command-line tool, a separate process, so it sees only what the program has
    // really committed to the file. Date and grid are wrapped in ifnull because joining with a
    // NULL in SQL makes the whole result NULL.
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
    // Call, date, band and mode are those of the record in the report below. The log holds a
    // frequency, 7.074, while the report says 40M, so matching has to compare bands.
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
    // The address is stored before the window is opened, so the download goes to the local server
    // and not to the real service.
    window_->FormStorage1().SaveValue("TfmSendQSOstoLotW", "LotwServiceAddress", server.Url(""));
    adm_->CurrentLog.ELotWUserName = QStringLiteral("UA3AAA");
    adm_->CurrentLog.ELotWPassword = QStringLiteral("secret");
    // Leaves LoTW as the confirmation that counts, so a paper card or eQSL cannot make the check
    // below pass.
    ConfirmationRules lotwOnly;
    lotwOnly.Qsl = false;
    lotwOnly.Eqsl = false;
    lotwOnly.ByBand = false;
    lotwOnly.ByMode = false;
    LogSetWorkedIndex& worked = program_->Lookup()->WorkedIndex();
    // The country must be unconfirmed beforehand, or the same question after the download would
    // prove nothing.
    EXPECT_FALSE(worked.GetDxccConfirmed("7.074", "FT8", "W1AW", lotwOnly));

    QAction* item = MenuItem("ServicesofeQSLccandLOTW1");
    ASSERT_NE(item, nullptr);
    item->trigger();
    auto* services = window_->findChild<TfmSendQSOstoLotW*>();
    ASSERT_NE(services, nullptr);
    EXPECT_TRUE(services->isVisible());
    // The spy is set up before the click, so the end of even a very quick download is not missed.
    QSignalSpy ended(services, &TfmSendQSOstoLotW::DownloadEnded);
    QTest::mouseClick(services->btCheck1, Qt::LeftButton);
    ASSERT_TRUE(ended.wait(30000));

    EXPECT_TRUE(dialogs_.errors.isEmpty()) << dialogs_.errors.join('\n').toStdString();
    EXPECT_EQ(dialogs_.shown, QStringList{"Confirmed QSOs: 1"});
    // The flags are stored as -1 for yes. The sent flag is set too, although this test never
    // marked the QSO as sent. The date 20240305 becomes 2024-03-05, and the grid is filled in from
    // the report.
    EXPECT_EQ(LotwRecBySqlite3(key), "-1|-1|2024-03-05|FN31pr");
    EXPECT_TRUE(window_->LogModel().IsOpen());
    // The set is counted again after a bulk change.
    EXPECT_TRUE(QTest::qWaitFor([&] { return worked.GetDxccConfirmed("7.074", "FT8", "W1AW", lotwOnly); }, 30000));
}

// An answer that is not the service's report is told and kept nowhere: no
// part file stays in Download, the desktop is not asked to show one, the
// label names no file and the bar does not read as complete.
TEST_F(ConfirmationServicesProgramTest, AnAnswerThatIsNoReportLeavesNothingBehind) {
    // A real image is encoded in memory, so the first answer is binary data and nothing like a
    // text report.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(&buffer, "PNG"));
    // A well-formed LoTW report without any records. It is wrong only because it arrives as the
    // answer from eQSL, so the source has to be told from the content.
    const QByteArray lotwReport = "ARRL Logbook of the World Status Report\nGenerated at 2026-03-02 09:12:44\n"
                                  "for ua3aaa\n\n<PROGRAMID:4>LoTW\n\n<eoh>\n\n<APP_LoTW_EOF>\n";
    LoopbackHttpServer server;
    // eQSL is asked in two steps: this page first, then the file it links to. Seen from /qslcard/,
    // the link leads to /downloadedfiles/ua3aaa1.adi, the path the second case fills.
    server.Put("/qslcard/DownloadInbox.cfm",
               {.Body = "<HTML>\r\n<BODY>\r\n<H2>Your ADIF log file has been built</H2>\r\n"
                        "Click one of the following to download:\r\n"
                        "<LI><A HREF=\"../downloadedfiles/ua3aaa1.adi\">.ADI file</A>\r\n"
                        "<LI><A HREF=\"../downloadedfiles/ua3aaa1.txt\">.TXT file</A>\r\n</BODY>\r\n</HTML>\r\n"});
    window_->FormStorage1().SaveValue("TfmSendQSOstoLotW", "LotwServiceAddress", server.Url(""));
    window_->FormStorage1().SaveValue("TfmSendQSOstoLotW", "EqslServiceAddress", server.Url(""));
    adm_->CurrentLog.ELotWUserName = adm_->CurrentLog.EQSLUserName = QStringLiteral("UA3AAA");
    adm_->CurrentLog.ELotWPassword = adm_->CurrentLog.EQSLPassword = QStringLiteral("secret");
    QAction* item = MenuItem("ServicesofeQSLccandLOTW1");
    ASSERT_NE(item, nullptr);
    item->trigger();
    auto* services = window_->findChild<TfmSendQSOstoLotW*>();
    ASSERT_NE(services, nullptr);
    // Lives through both cases, so a file opened in either one would be noticed.
    OpenedFiles opened;
    struct Case {
        const char* what;
        QPushButton* button;
        const char* path;
        QByteArray answer;
        QString error;
        QString label;
    };
    const QList<Case> cases{
        {"an image from LoTW", services->btCheck1, "/lotwuser/lotwreport.adi", png,
         ConfirmationReport::WrongKindText(ConfirmationSource::Lotw),
         "The LoTW answer was not a LoTW report: nothing was kept."},
        {"LoTW's report from eQSL", services->btCheck, "/downloadedfiles/ua3aaa1.adi", lotwReport,
         ConfirmationReport::WrongKindText(ConfirmationSource::Eqsl),
         "The eQSL answer was not an eQSL report: nothing was kept."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Errors pile up in the fixture, so they are cleared to let each case be compared with its
        // own single message.
        dialogs_.errors.clear();
        server.Put(c.path, {.Body = c.answer});
        QSignalSpy ended(services, &TfmSendQSOstoLotW::DownloadEnded);
        QTest::mouseClick(c.button, Qt::LeftButton);
        ASSERT_TRUE(ended.wait(30000));
        EXPECT_EQ(dialogs_.errors, QStringList{c.error});
        EXPECT_EQ(services->LNew->text(), c.label);
        // The download itself did finish, so the bar has to be set back to zero on purpose when
        // the content is refused.
        EXPECT_EQ(services->DownloadProgress->text(), "0%");
        const QDir folder(services->DownloadFolder());
        // The pattern also finds names with something after ".part", so a renamed or numbered
        // leftover would show up too.
        EXPECT_TRUE(folder.entryList({"*.part*"}, QDir::Files).isEmpty()) << folder.entryList().join(' ').toStdString();
        EXPECT_TRUE(opened.urls.isEmpty()) << opened.urls.value(0).toString().toStdString();
    }
}

} // namespace

#include "ConfirmationServicesProgramTest.moc"
