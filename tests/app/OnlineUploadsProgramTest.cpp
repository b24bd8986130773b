// Uploads to HRDLog and eQSL in the running program, against a service of the
// test's own on 127.0.0.1: the copies of a save go out as the golden
// requests, survive the service being down and a restart, a refusal stays
// for the operator, the grid's HRDLog export sends at most 51 records, and
// no file of the data or settings folders ever holds a password.
#include "FakeUploadService.h"
#include "ProgramFixture.h"
#include "SecretFileProbes.h"
#include "app/NewQsoPanel.h"
#include "app/OnlineUploadCommands.h"
#include "data/log/LogList.h"
#include "logbook/formats/adif/TRangeForm.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/services/upload/TfmSendToeQSL.h"
#include "logbook/services/upload/UploadQueue.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QListWidget>
#include <QTest>
#include <QUrlQuery>

namespace {

// The paths select the reply of the fake service and identify the receiver in the recorded
// requests.
const QByteArray kEqslPath = "/qslcard/ImportADIF.cfm";
const QByteArray kHrdLogPath = "/NewEntry.aspx";
// Characters a form body must encode, in every secret and in the QSL message.
const QString kEqslPassword = QStringLiteral("eq&pw+1%");
const QString kHrdLogCode = QStringLiteral("hrd#code 2");
// Eighteen characters long, which the length in the QSLMSG tag must match before any encoding.
const QString kQslMessage = QStringLiteral("TNX 5&9 + 100% QSO");

// Puts a local service in the place of the upload sites and gives the tests the steps they share:
// configure the log, save a contact, list the waiting files and read a request back. The usual
// order is to listen, start the program, then configure.
class OnlineUploadsProgramTest : public ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        // Both services accept by default; a test that needs a refusal replaces the reply.
        service_.Put(kHrdLogPath, FakeUploadService::Fixture("hrdlog-accepted.http"));
        service_.Put(kEqslPath, FakeUploadService::Fixture("eqsl-accepted.http"));
    }

    // The log "Home" uploads every save to both services of the fake.
    void Configure(quint16 port) {
        // Needs a started program, since it uses its database and window, and a log named "Home".
        // The port is a parameter because one test configures the address while the service is
        // closed.
        FormStorage storage;
        const QString address = QStringLiteral("http://127.0.0.1:%1").arg(port);
        storage.SaveValue("TfmEditNewQso", "EqslUploadAddress", address);
        storage.SaveValue("TfmEditNewQso", "HrdLogUploadAddress", address);
        LogList logs(adm_->LogWorkQuery());
        LogConfig log = *logs.Find("Home");
        log.EQSLUserName = QStringLiteral("UA3AAA");
        log.EQSLPassword = kEqslPassword;
        log.HRDUserName = QStringLiteral("UA3AAA");
        log.HRDPassword = kHrdLogCode;
        log.AddeQSLlog = true;
        log.AddHRDlognet = true;
        log.QSLInfo = kQslMessage;
        logs.Update(log);
        // Selects and opens the log after the update, so that the program works with the new
        // logins and upload options.
        window_->CurrentLog().Select("Home");
        window_->OpenCurrentLog();
    }

    void SaveFromEntry(const QString& call) {
        NewQsoPanel& panel = *window_->NewQSOPanel;
        // Starts from an empty panel. Without it, the wait for the prefix would end at once on the
        // one left by the previous call.
        panel.EmptyQSO.trigger();
        panel.Calling.setFocus();
        QTest::keyClicks(&panel.Calling, call);
        // A filled prefix shows that the call has been analysed, so the save that follows carries
        // its territory.
        QTRY_VERIFY_WITH_TIMEOUT(!panel.mDxPrefix.text().isEmpty(), 10000);
        panel.SaveQso.trigger();
    }

    static QStringList QueueFiles() {
        // Reads the folder rather than the program's memory, so the count shows what would survive
        // a restart. There is one file for each copy still to be sent: two saves for two services
        // make four.
        return QDir(UploadQueue::DefaultFolder()).entryList({"*.upload"}, QDir::Files);
    }

    // The ADIFData value of a request as the service decodes the form.
    static QString AdifData(const QByteArray& request) {
        // The body begins after the blank line, four characters on from its start; the closing
        // line break is cut off.
        QByteArray body = request.mid(request.indexOf("\r\n\r\n") + 4).chopped(2);
        // These forms separate their fields with # where QUrlQuery expects &. A # or & inside a
        // value is still percent-encoded at this point, as %23 or %26, so only separators are
        // affected.
        body.replace('#', '&');
        // A plus sign stands for a blank in a form, but QUrlQuery leaves it alone. It is turned
        // into %20 before decoding; a real plus is encoded as %2B and is not touched.
        const QUrlQuery form(QString::fromLatin1(body.replace('+', "%20")));
        return form.queryItemValue("ADIFData", QUrl::FullyDecoded);
    }

    // The golden request with the saved contact's date and time and the fake's port.
    QByteArray Golden(const QString& name, const QByteArray& request) const {
        QByteArray golden = FakeUploadService::Fixture(name);
        // Date and time are those of the save and differ on each run, so they are copied from the
        // request itself. The comparison therefore covers everything around them but not their
        // values.
        const QString adif = AdifData(request);
        const auto item = [&adif](const QString& tag) {
            // The colon ends the tag name, so a longer tag with the same beginning is not taken by
            // mistake. From <QSO_DATE:8>20240301 the eight characters after the bracket are
            // returned; a time gives four.
            const qsizetype at = adif.indexOf('<' + tag + ':');
            return adif.mid(adif.indexOf('>', at) + 1, tag == "QSO_DATE" ? 8 : 4).toUtf8();
        };
        golden.replace("@PORT@", QByteArray::number(service_.Port()));
        golden.replace("@QSO_DATE@", item("QSO_DATE"));
        golden.replace("@TIME_ON@", item("TIME_ON"));
        return golden;
    }

    FakeUploadService service_;
};

} // namespace

TEST_F(OnlineUploadsProgramTest, ASaveSendsTheGoldenHrdLogThenEqslRequestsAndNoFileHoldsAPassword) {
    ASSERT_TRUE(service_.Listen());
    StartProgram();
    Configure(service_.Port());

    SaveFromEntry("DL1ABC");

    QTRY_COMPARE_WITH_TIMEOUT(service_.Requests.size(), 2, 30000);
    // The request line carries the full address and not just the path, and asks for HTTP/1.0.
    EXPECT_TRUE(service_.Requests[0].startsWith("POST http://127.0.0.1:" + QByteArray::number(service_.Port()) +
                                                 kHrdLogPath + " HTTP/1.0\r\n"))
        << "HRDLog first";
    EXPECT_EQ(service_.Requests[0], Golden("hrdlog-request.golden", service_.Requests[0]));
    EXPECT_EQ(service_.Requests[1], Golden("eqsl-request.golden", service_.Requests[1]));
    // The message must come back whole, with its &, + and % intact, from both services' forms.
    for (const QByteArray& request : service_.Requests)
        EXPECT_TRUE(AdifData(request).contains("<QSLMSG:18>" + kQslMessage)) << request.toStdString();
    EXPECT_TRUE(AdifData(service_.Requests[1]).startsWith("VORNIK_zur3 <EOH>"));
    // A recorded request does not mean that its reply has been handled; the file goes away a
    // little later.
    QTRY_VERIFY_WITH_TIMEOUT(QueueFiles().isEmpty(), 10000);
    EXPECT_TRUE(dialogs_.shown.isEmpty()) << dialogs_.shown.join('\n').toStdString();

    for (const QString& secret : {kEqslPassword, kHrdLogCode}) {
        // Looks for each secret as it was entered and as a form would carry it: "hrd#code 2" would
        // appear as "hrd%23code%202".
        for (const QByteArray& form : {secret.toUtf8(), QUrl::toPercentEncoding(secret)}) {
            EXPECT_TRUE(FilesHolding(env_.Home(), form).isEmpty()) << FilesHolding(env_.Home(), form).join(' ').toStdString();
            EXPECT_TRUE(FilesHolding(env_.Config(), form).isEmpty()) << FilesHolding(env_.Config(), form).join(' ').toStdString();
        }
    }
}

TEST_F(OnlineUploadsProgramTest, SavesWhileTheServiceIsDownAreSentAfterARestart) {
    ASSERT_TRUE(service_.Listen());
    // Listening for a moment obtains a free port. Once it is closed, uploads to that address fail,
    // and the same port can be opened again later.
    const quint16 port = service_.Port();
    service_.Close();
    StartProgram();
    Configure(port);
    SaveFromEntry("DL1ABC");
    SaveFromEntry("OK1XYZ");
    EXPECT_EQ(QueueFiles().size(), 4) << "both copies of both saves are kept, none replaced";
    StopProgram();

    ASSERT_TRUE(service_.Listen(port));
    // Not configured again: the address, the logins and the four waiting copies must all come from
    // what the first run left on disk.
    StartProgram();
    QTRY_COMPARE_WITH_TIMEOUT(service_.Requests.size(), 4, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(QueueFiles().isEmpty(), 10000);
    QStringList calls;
    for (const QByteArray& request : service_.Requests)
        calls << AdifData(request).section("<CALL:6>", 1).left(6);
    EXPECT_EQ(calls, (QStringList{"DL1ABC", "OK1XYZ", "DL1ABC", "OK1XYZ"})) << "HRDLog first, in the order saved";
}

TEST_F(OnlineUploadsProgramTest, ARefusalStaysForTheOperatorToSendAgain) {
    service_.Put(kEqslPath, FakeUploadService::Fixture("eqsl-refused.http"));
    ASSERT_TRUE(service_.Listen());
    StartProgram();
    Configure(service_.Port());
    SaveFromEntry("DL1ABC");
    QTRY_COMPARE_WITH_TIMEOUT(service_.Requests.size(), 2, 30000);
    OnlineUploads& uploads = program_->OnlineUploads()->Uploads();
    // Waits until sending has stopped with one file left: the accepted HRDLog copy is gone and the
    // refused eQSL copy remains.
    QTRY_VERIFY_WITH_TIMEOUT(!uploads.IsSending() && QueueFiles().size() == 1, 10000);
    ASSERT_EQ(uploads.Queue().Entries().size(), 1);
    // A copy, because sending it again changes the queue while the id is still needed.
    const UploadEntry refused = uploads.Queue().Entries().constFirst();
    EXPECT_EQ(refused.Status, UploadEntry::State::Failed);
    EXPECT_TRUE(refused.Reply.contains("No match on eQSL_User")) << refused.Reply.toStdString();

    // The service takes it the second time.
    service_.Put(kEqslPath, FakeUploadService::Fixture("eqsl-accepted.http"));
    // Only the refused copy goes out again, so the total rises from two requests to three.
    ASSERT_TRUE(uploads.Resend(refused.Id));
    QTRY_COMPARE_WITH_TIMEOUT(service_.Requests.size(), 3, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(QueueFiles().isEmpty(), 10000);
}

TEST_F(OnlineUploadsProgramTest, SixtySelectedRowsGiveFiftyOneHrdLogRequests) {
    ASSERT_TRUE(service_.Listen());
    StartProgram();
    Configure(service_.Port());
    for (int i = 0; i < 60; ++i) {
        QsoRecord qso;
        // Calls run from DL00AB to DL59AB and times from 10:00 to 10:59, so no two rows are alike.
        qso.CallSign = QStringLiteral("DL%1AB").arg(i, 2, 10, QLatin1Char('0'));
        qso.QSODate = QDate(2024, 3, 1);
        qso.QSOTime = QStringLiteral("10:%1").arg(i % 60, 2, 10, QLatin1Char('0'));
        qso.QSOBand = QStringLiteral("14.074");
        qso.QSOMode = QStringLiteral("FT8");
        SaveShown(qso);
    }
    LogGridView& grid = *window_->DBGrid1;
    grid.selectAll();
    QAction* item = nullptr;
    for (QAction* action : grid.actions())
        if (action->objectName() == "HRDLogNet1")
            item = action;
    ASSERT_NE(item, nullptr);
    item->trigger();

    // Nine of the sixty rows stay unsent because of the limit.
    QTRY_COMPARE_WITH_TIMEOUT(service_.Requests.size(), 51, 60000);
    TfmSendToeQSL* status = program_->OnlineUploads()->StatusWindow();
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(status->isVisible());
    EXPECT_TRUE(grid.SelectedKeys().isEmpty()) << "the selection is cleared";
    QTRY_VERIFY_WITH_TIMEOUT(QueueFiles().isEmpty(), 10000);
    // Counted again once the queue is empty. The first wait ends as soon as 51 is reached and
    // would miss a request that came after it.
    EXPECT_EQ(service_.Requests.size(), 51);
    // The log uploads saves to eQSL too, but this export must go to HRDLog alone.
    for (const QByteArray& request : service_.Requests)
        EXPECT_TRUE(request.contains(kHrdLogPath));
}

TEST_F(OnlineUploadsProgramTest, TheRangeDialogSendsTheRangeToTheUarlLogWithTheLoginJustEntered) {
    service_.Put("/E-QSL/ImportADIF_Log.php", "HTTP/1.1 200 OK\r\n\r\nResult: 1 out of 1 records added\r\n");
    ASSERT_TRUE(service_.Listen());
    StartProgram();
    Configure(service_.Port());
    FormStorage().SaveValue("TfmEditNewQso", "UarlUploadAddress", service_.Address());
    // One contact lies a day before the start of the range and one inside it, so the test shows
    // both what is sent and what is left out.
    for (const QDate& date : {QDate(2023, 12, 31), QDate(2024, 3, 1)}) {
        QsoRecord qso;
        qso.CallSign = date.year() == 2024 ? QStringLiteral("UR5ABC") : QStringLiteral("UR7OLD");
        qso.QSODate = date;
        qso.QSOTime = QStringLiteral("10:15");
        qso.QSOBand = QStringLiteral("7.074");
        qso.QSOMode = QStringLiteral("FT8");
        SaveShown(qso);
    }
    QStringList shown;
    // Answers both dialogs in place of the operator. The range dialog is known by its type, and
    // any other is treated as the login.
    dialogs_.modal = [&shown](QDialog& dialog) {
        shown << dialog.objectName();
        if (auto* range = qobject_cast<TRangeForm*>(&dialog)) {
            // Shown explicitly, as the visibility check and the mouse clicks need a dialog on the
            // screen.
            range->show();
            QTest::mouseClick(range->rbDate, Qt::LeftButton);
            TRangeForm::SetDate(*range->deFrom, QDate(2024, 1, 1));
            EXPECT_TRUE(range->ExporttoUarl->isVisible() && range->ExporttoUarl->isEnabled());
            QTest::mouseClick(range->ExporttoUarl, Qt::LeftButton);
            EXPECT_FALSE(range->SendtoAdinffile->isChecked());
            return int(QDialog::Accepted);
        }
        auto* user = dialog.findChild<QLineEdit*>("UserName");
        auto* password = dialog.findChild<QLineEdit*>("Password");
        EXPECT_EQ(dialog.windowTitle(), "Login in Ext Log");
        EXPECT_TRUE(password && password->text().isEmpty()) << "the password is asked every time";
        // A failed expectation does not stop the function, so the pointers are tested before they
        // are used.
        if (user && password) {
            user->setText("UR5XYZ");
            password->setText("uarl#pw&1");
        }
        return int(QDialog::Accepted);
    };
    QAction* item = MenuItem("Adinf1");
    ASSERT_NE(item, nullptr);
    item->trigger();

    QTRY_COMPARE_WITH_TIMEOUT(service_.Requests.size(), 1, 30000);
    EXPECT_EQ(shown, (QStringList{"TRangeForm", "UarlLogin"}));
    const QByteArray& request = service_.Requests[0];
    EXPECT_TRUE(request.contains("/E-QSL/ImportADIF_Log.php HTTP/1.0\r\n"));
    // The login is the one just entered and not the log's own. In the password # becomes %23 and &
    // becomes %26, which keeps them apart from the # between the fields.
    EXPECT_TRUE(request.endsWith("#eQSL_User=UR5XYZ#eQSL_Pswd=uarl%23pw%261#\r\n")) << request.toStdString();
    const QString adif = AdifData(request);
    EXPECT_TRUE(adif.startsWith("VORNIK_zur3 ")) << adif.toStdString();
    EXPECT_TRUE(adif.contains("<EOH>"));
    EXPECT_TRUE(adif.contains("<CALL:6>UR5ABC"));
    EXPECT_FALSE(adif.contains("UR7OLD")) << "outside the range";
    EXPECT_TRUE(FilesHolding(env_.Config(), "uarl#pw").isEmpty() && FilesHolding(env_.Home(), "uarl#pw").isEmpty());
}

TEST_F(OnlineUploadsProgramTest, ABlankLoginSendsNothingAndOpensTheLogsConfiguration) {
    ASSERT_TRUE(service_.Listen());
    StartProgram();
    Configure(service_.Port());
    LogList logs(adm_->LogWorkQuery());
    LogConfig log = *logs.Find("Home");
    // The HRDLog upload stays switched on but has no login, and eQSL is switched off, so the one
    // message expected can only come from HRDLog.
    log.HRDUserName.clear();
    log.HRDPassword.clear();
    log.AddeQSLlog = false;
    logs.Update(log);
    window_->CurrentLog().Select("Home");
    QStringList opened;
    dialogs_.modal = [&opened](QDialog& dialog) {
        // Notes which dialog opened and then rejects it, so the blank login remains and the
        // program can go on.
        opened << dialog.metaObject()->className();
        return int(QDialog::Rejected);
    };

    SaveFromEntry("DL1ABC");

    // The message names the host of the configured address.
    EXPECT_EQ(dialogs_.shown, QStringList{"127.0.0.1 - blank password or login\r\n    See Logs configuration"});
    EXPECT_EQ(opened, QStringList{"TLogsConfigurationForm"});
    // The copy is not kept for later either, unlike one that could not be delivered.
    EXPECT_TRUE(QueueFiles().isEmpty());
    EXPECT_TRUE(service_.Requests.isEmpty());
}
