#include "logbook/services/TfmSendQSOstoLotW.h"

#include "AdmLogFixture.h"
#include "CallbackProgress.h"
#include "FakeTqsl.h"
#include "LogCapture.h"
#include "LoopbackHttpServer.h"
#include "data/ModeTable.h"
#include "data/log/LogList.h"
#include "logbook/services/ConfirmationImportJob.h"
#include "logbook/services/lotw/LotwUploadFile.h"
#include "logbook/services/lotw/TqslRun.h"
#include "logbook/services/lotw/TqslStations.h"
#include "platform/DataFolder.h"
#include "widgets/FormStorage.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <optional>

namespace {

// The records of an ADIF file read strictly as ADIF 3.1.4 defines it: after
// <EOH>, items "<NAME:LENGTH[:TYPE]>" whose LENGTH is the byte count of the
// value that follows, records closed by <EOR>, only blanks between items.
// Nothing when the file breaks a rule.
std::optional<QList<QMap<QByteArray, QByteArray>>> StrictAdifRecords(const QByteArray& file) {
    // The search runs on an upper-case copy, so <eoh> is found too; upper-casing bytes keeps their
    // positions, and the offset therefore holds in the original.
    const qsizetype header = file.toUpper().indexOf("<EOH>");
    if (header < 0)
        return std::nullopt;
    QList<QMap<QByteArray, QByteArray>> records;
    QMap<QByteArray, QByteArray> record;
    // Skips the five bytes of <EOH> itself.
    qsizetype at = header + 5;
    while (true) {
        const qsizetype open = file.indexOf('<', at);
        // With no further '<' the length -1 takes the rest of the file, so stray text after the
        // last record is refused as well. A LENGTH one too small shows up here: <CALL:3>W1AW
        // leaves a W between the items.
        if (!file.mid(at, open < 0 ? -1 : open - at).trimmed().isEmpty())
            return std::nullopt;
        if (open < 0)
            break;
        const qsizetype close = file.indexOf('>', open);
        if (close < 0)
            return std::nullopt;
        // CALL:4 gives two parts, QSO_DATE:8:D three, and the end of a record a single one.
        const QList<QByteArray> parts = file.mid(open + 1, close - open - 1).split(':');
        const QByteArray name = parts.first().toUpper();
        if (name == "EOR" && parts.size() == 1) {
            records << record;
            record.clear();
            at = close + 1;
            continue;
        }
        bool number = false;
        // An item without a length gets -1 and leaves number false, which the next test refuses.
        const qsizetype length = parts.size() >= 2 ? parts[1].toLongLong(&number) : -1;
        // A name given twice in one record is refused too, as the map would silently keep just the
        // later value. The last condition catches a length that runs past the end of the file.
        if (!number || parts.size() > 3 || name.isEmpty() || record.contains(name) ||
            close + 1 + length > file.size())
            return std::nullopt;
        record.insert(name, file.mid(close + 1, length));
        // Jumps over the value by its length, so a '<' inside a value is data and starts no item.
        at = close + 1 + length;
    }
    // Items still waiting for their <EOR> mean that the last record was never closed.
    if (!record.isEmpty())
        return std::nullopt;
    return records;
}

// Fixture with one log, one settings file, one server and one import job per test. The window can
// be replaced during a test through OpenWindow, while the log and the server's routes carry on.
class LotwServicesWindowTest : public ::testing::Test {
protected:
    // The logins and the environment are set before the window is opened, so the window meets them
    // from its start.
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        fx.Module().CurrentLog = *LogList(fx.Logs()).Find("Main log");
        fx.Module().CurrentLog.ELotWUserName = "UA3AAA";
        fx.Module().CurrentLog.ELotWPassword = password;
        fx.Module().CurrentLog.EQSLUserName = "UA3AAA";
        fx.Module().CurrentLog.EQSLPassword = password;
        ASSERT_TRUE(WriteFakeTqsl(bin.filePath("tqsl")));
        oldPath = qgetenv("PATH");
        // The fake's folder goes in front, so a search along PATH meets it before an installed
        // tqsl. The old value is saved first for TearDown.
        qputenv("PATH", QFile::encodeName(bin.path()) + ':' + oldPath);
        // The fake writes its arguments to this file, and TqslArguments reads them back.
        qputenv("FAKE_TQSL_ARGS", QFile::encodeName(bin.filePath("args.txt")));
        OpenWindow(server.Url(""));
    }
    // The window, its services at that address.
    void OpenWindow(const QString& services) {
        // The old window is destroyed first. Assigning the new one alone would build it while the
        // old one still lived on the same storage and import job.
        window.reset();
        // The addresses go into the storage before the window is built, since its constructor is
        // handed the storage and no address.
        storage.SaveValue("TfmSendQSOstoLotW", "LotwServiceAddress", services);
        storage.SaveValue("TfmSendQSOstoLotW", "EqslServiceAddress", services);
        TfmSendQSOstoLotW::Hooks hooks;
        // The label is read through the window member at the moment of the error, so this hook
        // needs a constructed window: the member is empty until the constructor has returned.
        hooks.ShowError = [this](const QString& text) {
            errors << text;
            windowBoxLabels << window->LNew->text();
        };
        hooks.ShowMessage = [this](const QString& text) { messages << text; };
        window = std::make_unique<TfmSendQSOstoLotW>(fx.Module(), storage, import, hooks);
        // The upload tests look for this name after -l in TQSL's arguments.
        window->edtTQSLStationLocationName->setCurrentText("Home QTH");
        window->show();
    }
    void TearDown() override {
        // The window goes while the log, storage and import job it was given still exist.
        window.reset();
        qputenv("PATH", oldPath);
        // The environment belongs to the whole process, so a setting left here would steer the
        // fake in the next test.
        for (const char* name : {"FAKE_TQSL_ARGS", "FAKE_TQSL_EXIT", "FAKE_TQSL_END", "FAKE_TQSL_STATUS", "FAKE_TQSL_TQ8"})
            qunsetenv(name);
    }

    // Inserts a contact and returns its key for Raw. It starts unsent and unconfirmed, always at
    // 10:15, the time the LoTW and eQSL reports built below give.
    qint64 Add(const QString& call, const QString& date, const QString& band, const QString& mode,
               QVariantMap extra = {}) {
        QVariantMap values{{"CallSign", call}, {"Call", call},   {"QSODate", date}, {"QSOTime", "10:15"},
                           {"QSOBand", band}, {"QSOMode", mode}, {"LoTWSent", 0},  {"LoTWRec", 0},
                           {"QSLReceQSLcc", 0}};
        // insert replaces a value already there, so extra can override a default: {"LoTWSent", -1}
        // makes a contact that counts as sent.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            values.insert(it.key(), it.value());
        return fx.Insert(values);
    }
    QVariant Raw(qint64 key, const QString& column) const {
        // Names of columns and tables cannot be bound as parameters, so they are put into the text
        // in quotes; the key is bound. Marks read this way are 0 when unset and -1 when set.
        return fx.Logs().Scalar(QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE UnUsedIndex = :k").arg(column, fx.Table()),
                                {{QStringLiteral("k"), key}});
    }
    // Presses "Create LoTW Files" and waits for TQSL's end; whether it marked.
    bool Upload() {
        // The spy is attached before the click, because an upload may end while the click is still
        // being handled.
        QSignalSpy ended(window.get(), &TfmSendQSOstoLotW::UploadEnded);
        QTest::mouseClick(window->btnDoLoTWUpdate, Qt::LeftButton);
        // wait sees just the signals that arrive during the wait, so one already recorded must be
        // looked for first. False is returned for a time-out as well as for an upload that marked
        // nothing.
        if (ended.isEmpty() && !ended.wait(30000))
            return false;
        return ended.first().first().toBool();
    }
    // The arguments the fake wrote, one per line. Without the file the list is empty, which is how
    // a test shows that TQSL was not run. Blank lines are dropped, so an empty argument would not
    // show up.
    QStringList TqslArguments() const {
        QFile file(bin.filePath("args.txt"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLocal8Bit(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // Expects the download to end after the click has returned: a signal sent during the click
    // would be missed by wait and end in a time-out. A download cancelled at once therefore needs
    // its own spy. The ASSERT leaves this helper, not the test that called it.
    void Download(QPushButton* button) {
        QSignalSpy ended(window.get(), &TfmSendQSOstoLotW::DownloadEnded);
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(ended.wait(30000));
    }

    // The order of these members matters. The storage's path needs bin to exist, and the window,
    // given fx, storage and import, is declared after them and so destroyed before them.
    AdmLogFixture fx;
    QTemporaryDir bin;
    QByteArray oldPath;
    // The settings lie in the temporary folder and disappear with it.
    FormStorage storage{QDir(bin.path()).filePath("registry.ini"), SecretStore::Backend::FileOnly};
    LoopbackHttpServer server;
    // Starts with empty hooks; tests fill them in through Hooks(). Those hooks capture locals of
    // the test body, while the job outlives the body, so no import may still be running when a
    // test returns.
    ConfirmationImportJob import{fx.Module(), {}};
    std::unique_ptr<TfmSendQSOstoLotW> window;
    QStringList errors;
    QStringList messages;
    QStringList windowBoxLabels; // what the download label said while the window's error box was up
    // Holds characters that mean something in a URL. The requests must carry them encoded: & as
    // %26, the space as %20, + as %2B and = as %3D.
    const QString password = QStringLiteral("p&ss w+rd=");
};

// Neither the exit code nor the text is enough alone. Code 8 comes both with contacts that were
// already uploaded, which are marked, and with a missing certificate, where nothing was signed and
// nothing may be marked.
TEST_F(LotwServicesWindowTest, ContactsAreMarkedSentOnlyWhenTqslConfirmsTheUpload) {
    struct Case {
        const char* what;
        const char* exit;
        // Empty for a normal end; kill and hang make the fake die or never finish.
        const char* end;
        const char* status;
        bool marked;
    };
    // TQSL's own lines: its documented status examples and what tqsl 2.6.5 writes.
    const QList<Case> cases{
        {"uploaded", "0", "",
         "03:52:18 PM: /tmp/x.adi: Log uploaded successfully\n03:52:19 PM: Final Status: Success (0)", true},
        {"all already uploaded", "8", "",
         "03:52:19 PM: /tmp/x.adi: 1 QSO records were already uploaded\n"
         "03:52:19 PM: Final Status: No QSOs written (8)",
         true},
        {"some already uploaded", "9", "",
         "06:05:56 PM: /home/k1mu.adi: 414 QSO records were already uploaded\n"
         "06:05:56 PM: Final Status: Some QSOs suppressed (9)",
         true},
        {"rejected, exit 0", "0", "", "03:52:19 PM: Final Status: rejected by LoTW (2)", false},
        {"rejected", "2", "", "03:52:19 PM: /tmp/x.adi: Log upload was rejected\n"
                               "03:52:19 PM: Final Status: Upload Rejected (2)", false},
        {"no certificate: nothing signed, code 8", "8", "",
         "There are no valid callsign certificates for callsign W1AW in entity -NONE-.\nSigning aborted.\n"
         "No records to upload\nFinal Status: No QSOs written(8)",
         false},
        {"cancelled", "1", "",
         "05:57:39 PM: Warning: Signing cancelled\n05:57:39 PM: No records output\n"
         "05:57:39 PM: Final Status: User Cancelled (1)",
         false},
        {"no connection to LoTW", "11", "", "03:52:19 PM: Final Status: LoTW Connection Failed (11)", false},
        {"exit 0 without a final status", "0", "", "03:52:19 PM: Attempting to upload x.adi", false},
        {"killed", "0", "kill", "", false},
        {"hanging past the time-out", "0", "hang", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the hanging run meets the time-out; the others have all the time they need.
        window->Tqsl().TimeoutMs = QByteArray(c.end) == "hang" ? 300 : 120000;
        // Empties the log for each case. A contact marked by the case before would no longer count
        // as unsent, and there would be nothing to upload.
        fx.Logs().Exec(QStringLiteral("DELETE FROM \"%1\"").arg(fx.Table()));
        const qint64 key = Add("W1AW", "2024-03-01", "14.025", "CW");
        errors.clear();
        qputenv("FAKE_TQSL_EXIT", c.exit);
        qputenv("FAKE_TQSL_END", c.end);
        qputenv("FAKE_TQSL_STATUS", c.status);
        EXPECT_EQ(Upload(), c.marked) << errors.join(QStringLiteral("\n")).toStdString() << window->UploadStatus->text().toStdString();
        // The mark is read from the table itself, so it is checked apart from what the window
        // reported.
        EXPECT_EQ(Raw(key, "LoTWSent").toInt(), c.marked ? -1 : 0);
        EXPECT_EQ(errors.isEmpty(), c.marked) << errors.join(QStringLiteral("\n")).toStdString();
        const QStringList arguments = TqslArguments();
        // Stops the test here, since the lines below index the list up to 7.
        ASSERT_EQ(arguments.size(), 8);
        // The first seven arguments are fixed. The eighth is the ADIF file, whose name varies from
        // run to run, so its folder and the start of its name are compared instead.
        EXPECT_EQ(arguments.mid(0, 7), (QStringList{"-x", "-d", "-u", "-a", "compliant", "-l", "Home QTH"}));
        EXPECT_TRUE(arguments[7].startsWith(QDir(DataFolder::Path()).filePath("LoTW Logs/LoTW_ADIF_")));
        // A failed run leaves its file for a manual upload; a confirmed one removes it.
        EXPECT_EQ(QFile::exists(arguments[7]), !c.marked);
        // The bar ends full after an upload TQSL confirmed, empty otherwise; the
        // status (a long path when it failed) is shown whole.
        EXPECT_EQ(window->UploadProgress->value(),
                  c.marked ? window->UploadProgress->maximum() : window->UploadProgress->minimum());
        EXPECT_EQ(window->UploadProgress->text(), c.marked ? "100%" : "0%");
        QLabel* status = window->UploadStatus;
        // The label wraps its text, and its new height comes with a later layout pass, so events
        // are processed until it is as tall as its width demands.
        EXPECT_TRUE(QTest::qWaitFor([status] { return status->height() >= status->heightForWidth(status->width()); },
                                    kEventWaitMs))
            << status->height() << " of " << status->heightForWidth(status->width()) << " for "
            << status->text().toStdString();
        EXPECT_EQ(status->toolTip(), status->text());
    }
}

// Without an upload there is no answer from LoTW to go by, so the signed file on disk is the
// proof. The first run leaves the contact unsent, which gives the second run something to sign.
TEST_F(LotwServicesWindowTest, SignOnlyMarksWhenTheSignedFileIsWritten) {
    window->cbNotSend->setChecked(true);
    const qint64 key = Add("W1AW", "2024-03-01", "14.025", "CW");
    // The fake ends as before but leaves no signed file.
    qputenv("FAKE_TQSL_TQ8", "none");
    EXPECT_FALSE(Upload());
    EXPECT_EQ(Raw(key, "LoTWSent").toInt(), 0);
    qunsetenv("FAKE_TQSL_TQ8");
    EXPECT_TRUE(Upload());
    EXPECT_EQ(Raw(key, "LoTWSent").toInt(), -1);
    const QStringList arguments = TqslArguments();
    ASSERT_EQ(arguments.size(), 9);
    // Compared with an upload, -u is gone and -o with the signed file's name is added, which makes
    // nine arguments.
    EXPECT_EQ(arguments.mid(0, 6), (QStringList{"-x", "-d", "-a", "compliant", "-l", "Home QTH"}));
    EXPECT_EQ(arguments[6], "-o");
    // The signed file's name is derived from that of the ADIF file, the last argument.
    EXPECT_EQ(arguments[7], TqslRun::SignedFile(arguments[8]));
    EXPECT_TRUE(QFile::exists(arguments[7]));
}

TEST_F(LotwServicesWindowTest, NoUnsentContactsWritesNoFileAndBlankLoginStops) {
    // The only contact is already sent, so there is nothing to upload.
    Add("W1AW", "2024-03-01", "14.025", "CW", {{"LoTWSent", -1}});
    QTest::mouseClick(window->btnDoLoTWUpdate, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{"There is no data to send to LotW"});
    // The folder may be missing or be there empty; either shows that no file was written.
    EXPECT_FALSE(QDir(DataFolder::Path()).exists("LoTW Logs") &&
                 !QDir(QDir(DataFolder::Path()).filePath("LoTW Logs")).isEmpty());
    fx.Module().CurrentLog.ELotWPassword.clear();
    QTest::mouseClick(window->btnDoLoTWUpdate, Qt::LeftButton);
    QTest::mouseClick(window->btCheck1, Qt::LeftButton);
    // One error from the upload button and one from the LoTW download button, with the same text.
    EXPECT_EQ(errors, QStringList(2, "LotW - Blank password or login\r\n    See Logs configuration"));
    // The blank password stops the download before a request is made.
    EXPECT_EQ(server.Requests("/lotwuser/lotwreport.adi"), 0);
}

// Compares the whole text byte for byte, with a fixed creation time, so a changed blank or line
// end fails here.
TEST_F(LotwServicesWindowTest, TheUploadFileHasTheLayoutTqslSigns) {
    const QList<LotwUploadFile::Contact> contacts{
        {1, "W1AW", QDate(2024, 3, 1), "10:15", "14.0250", "CW", ""},
        {2, "RS0ISS", QDate(2024, 3, 2), "23:59", "145.825", "BPSK31", "ISS"},
        // Known by its band alone, in a mode the digital window names by its speed in baud.
        {3, "DL1ABC", QDate(2024, 3, 3), "11:00", "18", "QPSK62", ""},
    };
    // The map gives the ADIF name of a mode. BPSK31 becomes PSK31 and is written as MODE PSK with
    // SUBMODE PSK31; the blank entry for CW leaves CW as it is. The blanks around the version are
    // trimmed, giving <PROGRAMVERSION:5>.
    const QByteArray text = LotwUploadFile::Text(contacts, {{"BPSK31", "PSK31"}, {"CW", " "}},
                                                 QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)), " 1.2.3 ");
    // 14.0250 loses its last zero and is written as <FREQ:6>14.025. The contact known as 18 gets
    // BAND 17M and no FREQ, since no exact frequency is known. QPSK62 comes out as SUBMODE QPSK63
    // without an entry in the map. The satellite name brings PROP_MODE SAT with it.
    EXPECT_EQ(text, QByteArray("#\r\n"
                               "#   Created:  05-Mar-2024 07:08:09\r\n"
                               "# VORNIK log v.1.2.3\r\n"
                               "# Record count: 3\r\n"
                               "#\r\n"
                               "<ADIF_VER:5>3.1.4\r\n"
                               "<PROGRAMID:10>VORNIK log\r\n"
                               "<PROGRAMVERSION:5>1.2.3\r\n"
                               "<EOH>\r\n"
                               "\r\n"
                               "<CALL:4>W1AW <QSO_DATE:8>20240301<TIME_ON:4>1015<BAND:3>20M<FREQ:6>14.025 "
                               "<MODE:2>CW <EOR>\r\n"
                               "<CALL:6>RS0ISS <QSO_DATE:8>20240302<TIME_ON:4>2359<BAND:2>2M<FREQ:7>145.825 "
                               "<MODE:3>PSK<SUBMODE:5>PSK31 <SAT_NAME:3>ISS <PROP_MODE:3>SAT <EOR>\r\n"
                               "<CALL:6>DL1ABC <QSO_DATE:8>20240303<TIME_ON:4>1100<BAND:3>17M "
                               "<MODE:3>PSK<SUBMODE:6>QPSK63 <EOR>\r\n"));
}

// TQSL signs QSOs on the bands of ADIF 3.1.4 only, named as ADIF names
// them; MODE and SUBMODE are those of the ADIF export. A QSO on no band is
// left out, listed with its reason and left unsent, never given a band.
TEST_F(LotwServicesWindowTest, TheUploadFileNamesOnlyAdifBandsAndKeepsSubmodes) {
    // The band names tqsl 2.6 knows: the Band enumeration of ADIF 3.1.4.
    const QSet<QByteArray> tqslBands{"2190M", "630M", "560M", "160M", "80M",    "60M",  "40M",    "30M",  "20M",
                                     "17M",   "15M",  "12M",  "10M",  "8M",     "6M",   "5M",     "4M",   "2M",
                                     "1.25M", "70CM", "33CM", "23CM", "13CM",   "9CM",  "6CM",    "3CM",  "1.25CM",
                                     "6MM",   "4MM",  "2.5MM", "2MM", "1MM",    "SUBMM"};
    struct Case {
        const char* call;
        const char* frequency;
        const char* mode;
        // What the file holds; no BAND for a QSO left out.
        const char* band;
        // Written without trailing zeros, 14.080 as 14.08; empty when the log knows just the band.
        const char* freq;
        const char* adifMode;
        const char* submode;
    };
    // Seven contacts can be signed. The last three cannot: 11.2 and 27.205 lie on no band, and one
    // has no frequency at all.
    const QList<Case> cases{
        {"OH1AA", "5.357", "SSB", "60M", "5.357", "SSB", ""},
        {"OH1AB", "5.3515", "FT8", "60M", "5.3515", "FT8", ""},
        {"OH1AC", "0.4752", "CW", "630M", "0.4752", "CW", ""},
        {"OH1AD", "14.080", "FT4", "20M", "14.08", "MFSK", "FT4"},
        {"OH1AE", "14.070", "PSK31", "20M", "14.07", "PSK", "PSK31"},
        {"OH1AF", "7.040", "PSK63", "40M", "7.04", "PSK", "PSK63"},
        {"OH1AG", "18", "CW", "17M", "", "CW", ""},
        {"OH1AH", "11.2", "CW", "", "", "", ""},
        {"OH1AJ", "27.205", "FM", "", "", "", ""},
        {"OH1AK", "", "CW", "", "", "", ""},
    };
    // The modes table as the shipped list fills it: these modes named by their ADIF group.
    ModeTable::Add(fx.Logs(), {{"FT4", "MFSK", "599"}, {"PSK31", "PSK", "599"}, {"PSK63", "PSK", "599"}});
    QMap<QByteArray, qint64> keys;
    for (const Case& c : cases)
        keys.insert(c.call, Add(c.call, "2024-03-01", c.frequency, c.mode));
    // Signs without uploading, because a confirmed upload removes its ADIF file and this test has
    // to read it.
    window->cbNotSend->setChecked(true);
    // The upload still counts as successful although three contacts are left out; they are
    // reported as an error afterwards.
    ASSERT_TRUE(Upload()) << errors.join('\n').toStdString();

    // Argument 8 is the ADIF file in the sign-only command line.
    QFile written(TqslArguments().value(8));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    const std::optional<QList<QMap<QByteArray, QByteArray>>> records = StrictAdifRecords(text);
    // Must hold before the records are taken out of the optional below.
    ASSERT_TRUE(records) << text.toStdString();
    QMap<QByteArray, QMap<QByteArray, QByteArray>> byCall;
    for (const QMap<QByteArray, QByteArray>& record : *records) {
        EXPECT_TRUE(tqslBands.contains(record.value("BAND"))) << record.value("BAND").toStdString();
        byCall.insert(record.value("CALL"), record);
    }
    // The header counts the records written, 7 here, and not the 10 contacts in the log.
    EXPECT_TRUE(text.contains("\r\n# Record count: " + QByteArray::number(records->size()) + "\r\n"));
    QStringList leftOut;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The pointer is wrapped in a QByteArray so that the text is compared, not the address.
        const bool signable = QByteArray(c.band) != "";
        EXPECT_EQ(Raw(keys.value(c.call), "LoTWSent").toInt(), signable ? -1 : 0);
        if (!signable) {
            // A contact left out must be missing from the file as well as unmarked; either alone
            // would let the log and LoTW disagree.
            EXPECT_FALSE(byCall.contains(c.call));
            leftOut << c.call;
            continue;
        }
        ASSERT_TRUE(byCall.contains(c.call));
        const QMap<QByteArray, QByteArray>& record = byCall.value(c.call);
        EXPECT_EQ(record.value("BAND"), c.band);
        EXPECT_EQ(record.value("FREQ"), c.freq);
        EXPECT_EQ(record.value("MODE"), c.adifMode);
        // value gives an empty array for an item the record lacks, which equals the empty text in
        // the table. The same holds for FREQ above.
        EXPECT_EQ(record.value("SUBMODE"), c.submode);
    }
    // The QSOs left out are named with their reason.
    ASSERT_EQ(errors.size(), 1) << errors.join('\n').toStdString();
    for (const QString& call : leftOut)
        EXPECT_TRUE(errors.first().contains(call)) << errors.first().toStdString();
    EXPECT_TRUE(errors.first().contains("11.2 lies on no ADIF band")) << errors.first().toStdString();

    // With only such QSOs left there is nothing to sign: no file, TQSL not run, the list told.
    errors.clear();
    // The first run's arguments would otherwise still be there, and an empty list could not show
    // that TQSL was not started.
    QFile::remove(bin.filePath("args.txt"));
    // Clicked directly and not through Upload, as no TQSL run is expected whose end could be
    // awaited.
    QTest::mouseClick(window->btnDoLoTWUpdate, Qt::LeftButton);
    EXPECT_FALSE(window->Tqsl().IsRunning());
    EXPECT_TRUE(TqslArguments().isEmpty());
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.first().contains("OH1AJ")) << errors.first().toStdString();
    // The notice that there is no data to send would be wrong here: contacts are waiting, and the
    // error lists why they cannot go.
    EXPECT_TRUE(messages.isEmpty());
}

// A download that is not a LoTW report never takes the place of the last
// good one.
TEST_F(LotwServicesWindowTest, ADownloadThatIsNoReportKeepsTheLastGoodOne) {
    const QByteArray report =
        "ARRL Logbook of the World Status Report\n<PROGRAMID:4>LoTW\n<EOH>\n"
        "<CALL:4>W1AW<BAND:3>40M<MODE:3>FT8<QSO_DATE:8>20240301<QSLRDATE:8>20240305<EOR>\n<APP_LoTW_EOF>\n";
    // A valid report without records. Its bytes differ from the first one's, so a replacement can
    // be told from a file that stayed.
    const QByteArray newer =
        "ARRL Logbook of the World Status Report\n<PROGRAMID:4>LoTW\n<EOH>\n<APP_LoTW_EOF>\n";
    const QString kept = QDir(window->DownloadFolder()).filePath("updateLotW.adi");
    // A missing file reads as empty, so the comparison fails plainly if the kept report was
    // deleted.
    const auto keptBytes = [&kept] {
        QFile file(kept);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    server.Put("/lotwuser/lotwreport.adi", {.Body = report});
    Download(window->btCheck1);
    // The remaining cases mean something only if there is a good report to lose.
    ASSERT_EQ(keptBytes(), report);
    struct Case {
        const char* what;
        LoopbackHttpServer::Route route;
        QByteArray after; // updateLotW.adi afterwards
    };
    // The newer report has to come last: the rows before it expect the first report to be still in
    // place.
    const QList<Case> cases{
        {"a web page", {.Body = "<!DOCTYPE html>\n<html><body>Username/password incorrect</body></html>\n"}, report},
        {"another kind of file", {.Body = "<PROGRAMID:4>XXXX\n<EOH>\n"}, report},
        {"a cut download", {.Body = QByteArray(4000, 'x'), .CutHalf = true}, report},
        {"a server error", {.Body = "gone", .Status = 500}, report},
        {"a newer report", {.Body = newer}, newer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server.Put("/lotwuser/lotwreport.adi", c.route);
        Download(window->btCheck1);
        EXPECT_EQ(keptBytes(), c.after);
    }
}

// Follows one report from the request to the log: the address asked, the contact found and the
// fields filled from the record.
TEST_F(LotwServicesWindowTest, TheLotwReportDownloadIsImported) {
    // The log holds a frequency and the report a band; 7.074 must be matched with 40M.
    const qint64 key = Add("W1AW", "2024-03-01", "7.074", "FT8");
    server.Put("/lotwuser/lotwreport.adi",
               {.Body = "ARRL Logbook of the World Status Report\n<PROGRAMID:4>LoTW\n<EOH>\n"
                        "<CALL:4>W1AW<BAND:3>40M<MODE:3>FT8<QSO_DATE:8>20240301<QSLRDATE:8>20240305"
                        "<GRIDSQUARE:6>FN31pr<CQZ:1>5<EOR>\n<APP_LoTW_EOF>\n"});
    window->LotWDate->setDate(QDate(2024, 3, 10));
    Download(window->btCheck1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(Raw(key, "LoTWRec").toInt(), -1);
    EXPECT_EQ(Raw(key, "Grid").toString(), "FN31pr");
    // The record says 5, and the log stores the zone with two digits.
    EXPECT_EQ(Raw(key, "CQZone").toString(), "05");
    // The request asks from one day before the date in the window: 10 March becomes 2024-03-09.
    // The password arrives percent-encoded, so its & does not start a new parameter.
    EXPECT_EQ(server.LastTarget("/lotwuser/lotwreport.adi"),
              "/lotwuser/lotwreport.adi?login=UA3AAA&password=p%26ss%20w%2Brd%3D&qso_query=1&qso_withown=yes"
              "&qso_qsldetail=yes&qso_qslsince=2024-03-09&qso_owncall=");
    EXPECT_EQ(window->LotWDate->date(), QDate::currentDate());
    EXPECT_TRUE(window->LNew->text().startsWith("Downloaded file "));
}

// The date decides where the next request starts. Moved after a failed download, it would make
// that request skip confirmations that never reached the log.
TEST_F(LotwServicesWindowTest, SinceMovesOnlyAfterAReportWasReadAndApplied) {
    const QDate since(2024, 3, 10);
    const auto downloaded = [this](const char* file) {
        return "Downloaded file " + QDir::toNativeSeparators(QDir(window->DownloadFolder()).filePath(file));
    };
    struct Case {
        const char* what;
        LoopbackHttpServer::Route route;
        bool moved;
        QString label;
    };
    // A web page is kept under its own .htm name so the user can read it, yet the date stays. The
    // report in the last row has neither records nor a PROGRAMID item and still counts as read.
    const QList<Case> cases{
        {"a web page",
         {.Body = "<HTML><HEAD><TITLE>LoTW</TITLE></HEAD><BODY>Login failed</BODY></HTML>"},
         false,
         downloaded("updateLotW.htm")},
        {"another kind of file",
         {.Body = "<PROGRAMID:4>XXXX\n<EOH>\n"},
         false,
         "The LoTW answer was not a LoTW report: nothing was kept."},
        {"a cut download",
         {.Body = QByteArray(4000, 'x'), .CutHalf = true},
         false,
         "The LoTW download failed: Connection closed; nothing was kept."},
        {"a report",
         {.Body = "ARRL Logbook of the World Status Report\n<EOH>\n<APP_LoTW_EOF>\n"},
         true,
         downloaded("updateLotW.adi")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Set anew for each case, as a report that is applied moves it to today.
        window->LotWDate->setDate(since);
        server.Put("/lotwuser/lotwreport.adi", c.route);
        Download(window->btCheck1);
        EXPECT_EQ(window->LotWDate->date(), c.moved ? QDate::currentDate() : since);
        EXPECT_EQ(window->LNew->text(), c.label);
    }
}

// A LoTW report as the service writes it: the status header, one record per
// call confirmed on 40 m, and the end mark after the last record.
QByteArray LotwReportOf(const QStringList& calls) {
    // The item's LENGTH is the number of digits in the count: for 80 calls the header reads
    // <APP_LoTW_NUMREC:2>80.
    QByteArray text =
        "ARRL Logbook of the World Status Report\nGenerated at 2026-03-02 09:12:44\nfor ua3aaa\n"
        "Query:\n    QSL ONLY: YES\nQSL RX SINCE: 2025-12-31 00:00:00 (user supplied value)\n\n"
        "<PROGRAMID:4>LoTW\n\n<APP_LoTW_LASTQSL:19>2026-03-01 21:14:07\n\n<APP_LoTW_NUMREC:" +
        QByteArray::number(QByteArray::number(calls.size()).size()) + ">" + QByteArray::number(calls.size()) +
        "\n\n<eoh>\n\n";
    for (const QString& call : calls) {
        const QByteArray c = call.toLatin1();
        // The record fits contacts added with 2025-12-01, 7.074 and FT8; its time 101500 agrees
        // with the 10:15 that Add gives them.
        text +=
            "<APP_LoTW_OWNCALL:6>UA3AAA\n<STATION_CALLSIGN:6>UA3AAA\n<CALL:" + QByteArray::number(c.size()) +
            ">" + c +
            "\n<BAND:3>40M\n<FREQ:8>7.07400\n<MODE:3>FT8\n<APP_LoTW_MODEGROUP:4>DATA\n"
            "<QSO_DATE:8>20251201\n<TIME_ON:6>101500\n<QSL_RCVD:1>Y\n<QSLRDATE:8>20260301\n<eor>\n\n";
    }
    // The end mark stands last, so a report cut anywhere before it lacks it.
    return text + "<APP_LoTW_EOF>\n";
}

// A server that closes the connection in the middle of a report sent
// without a length leaves a file that only its missing end mark tells from
// a whole one: it is refused, the last good report and the date stay.
TEST_F(LotwServicesWindowTest, AReportCutWithoutALengthIsRefusedAndChangesNothing) {
    QStringList calls;
    QList<qint64> keys;
    // With 80 records, half of the report still holds many complete ones. An import that took what
    // had arrived would mark contacts, and the checks below would see it.
    for (int i = 0; i < 80; ++i) {
        calls << QStringLiteral("W%1AW").arg(i);
        keys << Add(calls.last(), "2025-12-01", "7.074", "FT8");
    }
    QStringList importErrors;
    QStringList importMessages;
    QStringList labelAtBox; // what the window's label said while the box was up
    import.Hooks().ShowError = [&](const QString& text) {
        importErrors << text;
        labelAtBox << window->LNew->text();
    };
    import.Hooks().ShowMessage = [&](const QString& text) { importMessages << text; };
    const QString kept = QDir(window->DownloadFolder()).filePath("updateLotW.adi");
    // An empty result stands for a missing file, which the ASSERT on the first sum rules out.
    const auto md5 = [&kept] {
        QFile file(kept);
        return file.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Md5)
                                              : QByteArray();
    };
    // A whole report for the first call alone gives the good file that must survive.
    server.Put("/lotwuser/lotwreport.adi", {.Body = LotwReportOf(calls.mid(0, 1)), .NoLength = true});
    Download(window->btCheck1);
    ASSERT_EQ(importMessages, QStringList{"Confirmed QSOs: 1"}) << importErrors.join('\n').toStdString();
    const QByteArray before = md5();
    ASSERT_FALSE(before.isEmpty());

    const QDate since(2026, 1, 1);
    window->LotWDate->setDate(since);
    // That download moved the date to today, so an old date is set by hand and stored by closing
    // the window. It is checked later both on the screen and in the settings.
    window->close(); // the date is stored
    window->show();
    importMessages.clear();
    // Without a length the closed connection looks like a normal end to the HTTP client, so the
    // transfer itself reports no failure.
    server.Put("/lotwuser/lotwreport.adi", {.Body = LotwReportOf(calls), .CutHalf = true, .NoLength = true});
    Download(window->btCheck1);
    EXPECT_EQ(md5(), before) << "the last good report stays byte for byte";
    EXPECT_EQ(window->LotWDate->date(), since);
    EXPECT_EQ(storage.ReadValue("TfmSendQSOstoLotW", "LotWDate", QString()).toString(), "2026-01-01");
    EXPECT_EQ(importErrors, QStringList{ConfirmationReport::CutText()});
    EXPECT_TRUE(importErrors.value(0).contains("cut")) << importErrors.value(0).toStdString();
    EXPECT_TRUE(importMessages.isEmpty()) << importMessages.join('\n').toStdString();
    // Starts at 1 because the first contact was confirmed by the earlier report.
    for (int i = 1; i < keys.size(); ++i)
        EXPECT_EQ(Raw(keys[i], "LoTWRec").toInt(), 0) << calls[i].toStdString();
    // The part that came is of no use and is not kept; the label, before the
    // box and after it, says so and names no file.
    EXPECT_FALSE(QFile::exists(QDir(window->DownloadFolder()).filePath("updateLotW.part1")));
    const QString cutLabel = QStringLiteral("The LoTW report was cut off before its end: nothing was kept.");
    EXPECT_EQ(window->LNew->text(), cutLabel);
    EXPECT_EQ(labelAtBox, QStringList{cutLabel});

    // The whole report, also without a length, is applied and moves the date.
    importErrors.clear();
    server.Put("/lotwuser/lotwreport.adi", {.Body = LotwReportOf(calls), .NoLength = true});
    Download(window->btCheck1);
    EXPECT_TRUE(importErrors.isEmpty()) << importErrors.join('\n').toStdString();
    // 80 contacts less the one confirmed before: the message counts new confirmations, not
    // records.
    EXPECT_EQ(importMessages, QStringList{"Confirmed QSOs: 79"});
    EXPECT_EQ(window->LotWDate->date(), QDate::currentDate());
    for (int i = 0; i < keys.size(); ++i)
        EXPECT_EQ(Raw(keys[i], "LoTWRec").toInt(), -1) << calls[i].toStdString();
    EXPECT_EQ(window->LNew->text(), "Downloaded file " + QDir::toNativeSeparators(kept));
}

// An eQSL inbox file as the service writes it: its lines of title, the
// program and version items, one record per call confirmed on 40 m.
QByteArray EqslReportOf(const QStringList& calls) {
    // Unlike LoTW's report this file has no end mark, so its text cannot show whether it is whole.
    // Such a file sent without a length is therefore expected to be refused.
    QByteArray text = "Received eQSLs for UA3AAA \r\n"
                      "for QSOs between 01-Jan-1993 and 31-Dec-2035 and uploaded on or after 30-Dec-2025 00:00Z\r\n"
                      "Generated on Monday, March 2, 2026 at 09:12:44 AM UTC\r\n"
                      "<PROGRAMID:21>eQSL.cc DownloadInBox\r\n<ADIF_Ver:5>3.1.0\r\n<EOH>\r\n";
    for (const QString& call : calls) {
        const QByteArray c = call.toLatin1();
        text += "<CALL:" + QByteArray::number(c.size()) + ">" + c +
                "<QSO_DATE:8:D>20251201<TIME_ON:4>1015<BAND:3>40M<MODE:3>FT8<RST_SENT:3>-10<RST_RCVD:0>"
                "<QSL_SENT:1>Y<QSL_SENT_VIA:1>E<APP_EQSL_AG:1>Y<GRIDSQUARE:4>FN31<EOR>\r\n";
    }
    return text;
}

// The page eQSL's inbox answers once it has prepared the file: the links
// lead one folder up from the page, into downloadedfiles.
QByteArray EqslInboxPage(const QByteArray& stem) {
    // The page is served from /qslcard/, so ../downloadedfiles/ leads to /downloadedfiles/, where
    // the tests put the .adi file.
    return "<HTML>\r\n<HEAD><TITLE>eQSL.cc DownloadInBox</TITLE></HEAD>\r\n<BODY>\r\n"
           "<H2>Your ADIF log file has been built</H2>\r\n"
           "Click one of the following to download:\r\n"
           "<LI><A HREF=\"../downloadedfiles/" + stem + ".adi\">.ADI file</A>\r\n"
           "<LI><A HREF=\"../downloadedfiles/" + stem + ".txt\">.TXT file</A>\r\n"
           "</BODY>\r\n</HTML>\r\n";
}

// An address on 127.0.0.1 where nothing listens: connecting is refused.
QString RefusingAddress() {
    QTcpServer probe;
    // No port is given, so the system picks a free one.
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    // The port is released before its number is handed out, which leaves nobody listening there.
    probe.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

// Whatever the answer, a download either keeps the service's report or keeps
// nothing: an answer that is not the report, a failed transfer and a cut
// report leave no part file behind, the label says why and names no file,
// the bar does not read as complete, the date stays and no viewer is sent to
// the removed file. A good download reads as before.
TEST_F(LotwServicesWindowTest, ARefusedDownloadKeepsNothingAndSaysSoWithoutNamingAFile) {
    // One contact for each service, with different calls, so that a mark set by the wrong service
    // shows.
    const qint64 lotwKey = Add("W1AW", "2025-12-01", "7.074", "FT8");
    const qint64 eqslKey = Add("OK1AB", "2025-12-01", "7.074", "FT8");
    QStringList opened;
    QStringList importBoxLabels;
    import.Hooks().OpenFile = [&opened](const QString& path) { opened << path; };
    import.Hooks().ShowError = [&](const QString&) { importBoxLabels << window->LNew->text(); };
    // A real PNG made in memory: an answer that arrives completely but is no text at all.
    QByteArray png;
    {
        QImage image(16, 16, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(image.save(&buffer, "PNG"));
    }
    const QByteArray lotwReport = LotwReportOf({"W1AW"});
    const QByteArray eqslReport = EqslReportOf({"OK1AB"});
    const QDir folder(window->DownloadFolder());
    const auto downloaded = [&folder](const char* file) {
        return "Downloaded file " + QDir::toNativeSeparators(folder.filePath(file));
    };
    constexpr auto lotw = ConfirmationSource::Lotw;
    constexpr auto eqsl = ConfirmationSource::Eqsl;
    struct Case {
        const char* what;
        ConfirmationSource source;
        LoopbackHttpServer::Route answer; // LoTW's report, or the file the eQSL inbox page links
        bool refusing;                    // nothing listens at the services' address
        QString label;
        bool kept;
    };
    // The rows that are kept come last, so both contacts stay unconfirmed through the refusals.
    // Rows that swap the two services' reports arrive whole and must be refused by their content.
    // The two cut LoTW rows differ in the length: with one the transfer fails, without one the
    // missing end mark gives it away.
    const QList<Case> cases{
        {"an image from LoTW", lotw, {.Body = png}, false,
         "The LoTW answer was not a LoTW report: nothing was kept.", false},
        {"an image from eQSL", eqsl, {.Body = png}, false,
         "The eQSL answer was not an eQSL report: nothing was kept.", false},
        {"eQSL's report from LoTW", lotw, {.Body = EqslReportOf({"W1AW"}), .NoLength = true}, false,
         "The LoTW answer was not a LoTW report: nothing was kept.", false},
        {"LoTW's report from eQSL", eqsl, {.Body = LotwReportOf({"OK1AB"})}, false,
         "The eQSL answer was not an eQSL report: nothing was kept.", false},
        {"LoTW closing the connection", lotw, {.Body = lotwReport, .CutHalf = true}, false,
         "The LoTW download failed: Connection closed; nothing was kept.", false},
        {"eQSL closing the connection", eqsl, {.Body = eqslReport, .CutHalf = true}, false,
         "The eQSL download failed: Connection closed; nothing was kept.", false},
        {"LoTW answering 500", lotw, {.Body = "Internal Server Error", .Status = 500}, false,
         "The LoTW download failed: HTTP status 500 from 127.0.0.1; nothing was kept.", false},
        {"eQSL answering 500", eqsl, {.Body = "Internal Server Error", .Status = 500}, false,
         "The eQSL download failed: HTTP status 500 from 127.0.0.1; nothing was kept.", false},
        {"LoTW refusing the connection", lotw, {}, true,
         "The LoTW download failed: Connection refused; nothing was kept.", false},
        {"eQSL refusing the connection", eqsl, {}, true,
         "The eQSL download failed: Connection refused; nothing was kept.", false},
        {"eQSL's file without its length", eqsl, {.Body = eqslReport, .NoLength = true}, false,
         "The eQSL download failed: the answer sent no length; nothing was kept.", false},
        {"a cut LoTW report", lotw, {.Body = LotwReportOf({"W1AW", "K1JT", "DL1ABC"}), .CutHalf = true,
                                     .NoLength = true}, false,
         "The LoTW report was cut off before its end: nothing was kept.", false},
        {"LoTW's report", lotw, {.Body = lotwReport, .NoLength = true}, false, downloaded("updateLotW.adi"), true},
        {"eQSL's report", eqsl, {.Body = eqslReport}, false, downloaded("updateeQSLcc.adi"), true},
    };
    const QDate since(2026, 1, 1);
    // The contacts are not reset between rows, so a confirmation, once made, must be expected in
    // the rows after it.
    bool lotwConfirmed = false;
    bool eqslConfirmed = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each row, because the services' address is handed over when it is
        // opened.
        OpenWindow(c.refusing ? RefusingAddress() : server.Url(""));
        const bool isLotw = c.source == lotw;
        // Fetched after OpenWindow, which destroyed the previous window and its date fields.
        QDateEdit* date = isLotw ? window->LotWDate : window->eQSLDate;
        date->setDate(since);
        opened.clear();
        importBoxLabels.clear();
        windowBoxLabels.clear();
        if (isLotw) {
            server.Put("/lotwuser/lotwreport.adi", c.answer);
        } else {
            // eQSL takes two requests: the inbox page, which is good here, then the file it links.
            // The answer under test is the second one.
            server.Put("/qslcard/DownloadInbox.cfm", {.Body = EqslInboxPage("ua3aaa_inbox1")});
            server.Put("/downloadedfiles/ua3aaa_inbox1.adi", c.answer);
        }
        Download(isLotw ? window->btCheck1 : window->btCheck);

        const QString label = window->LNew->text();
        EXPECT_EQ(label, c.label);
        // The label said the same while any box was up.
        for (const QString& atBox : importBoxLabels + windowBoxLabels)
            EXPECT_EQ(atBox, c.label);
        // A refusal shows exactly one error box, from the window or from the import job, never one
        // from each; a good download shows none.
        EXPECT_EQ(importBoxLabels.size() + windowBoxLabels.size(), c.kept ? 0 : 1)
            << errors.join('\n').toStdString();
        // Looks in the download folder for part files under whatever name, not just the known
        // ones.
        EXPECT_TRUE(folder.entryList({"*.part*"}, QDir::Files).isEmpty()) << folder.entryList().join(' ').toStdString();
        EXPECT_EQ(window->DownloadProgress->text(), c.kept ? "100%" : "0%");
        EXPECT_EQ(date->date(), c.kept ? QDate::currentDate() : since);
        EXPECT_TRUE(opened.isEmpty()) << opened.join('\n').toStdString();
        // The conditional picks the flag of this row's service and sets it.
        if (c.kept)
            (isLotw ? lotwConfirmed : eqslConfirmed) = true;
        EXPECT_EQ(Raw(lotwKey, "LoTWRec").toInt(), lotwConfirmed ? -1 : 0);
        EXPECT_EQ(Raw(eqslKey, "QSLReceQSLcc").toInt(), eqslConfirmed ? -1 : 0);
        // The other service's marks stay as they were.
        EXPECT_EQ(Raw(lotwKey, "QSLReceQSLcc").toInt(), 0);
        EXPECT_EQ(Raw(eqslKey, "LoTWRec").toInt(), 0);
    }
}

TEST_F(LotwServicesWindowTest, EachDownloadIsPrivateAndItsLabelAndBarTellHowItEnded) {
    const QByteArray report =
        "ARRL Logbook of the World Status Report\n<PROGRAMID:4>LoTW\n<EOH>\n"
        "<CALL:4>W1AW<BAND:3>40M<MODE:3>FT8<QSO_DATE:8>20240301<QSLRDATE:8>20240305<EOR>\n<APP_LoTW_EOF>\n";
    Add("W1AW", "2024-03-01", "7.074", "FT8");
    // What the label said while the import's box was up.
    QStringList labelAtBox;
    import.Hooks().ShowError = [&](const QString&) { labelAtBox << window->LNew->text(); };
    import.Hooks().ShowMessage = [&](const QString&) { labelAtBox << window->LNew->text(); };
    const QDir folder(window->DownloadFolder());
    struct Case {
        const char* what;
        LoopbackHttpServer::Route route;
        const char* file; // where the answer was kept
        QString progress;  // the download line at the end
    };
    const QByteArray page = "<!DOCTYPE html>\n<html><body>Username/password incorrect</body></html>\n";
    // With a known length the line tells the bytes received and the total, which are equal at the
    // end; the same number fills both places of %1. A chunked answer has no total, so the line
    // gives the bytes alone. These answers are so small that the size rounds to 0.00Mb.
    const QList<Case> cases{
        {"a report", {.Body = report}, "updateLotW.adi",
         QStringLiteral("Download %1 of %1, (0.00Mb/0.00Mb)").arg(report.size())},
        {"then a web page", {.Body = page}, "updateLotW.htm",
         QStringLiteral("Download %1 of %1, (0.00Mb/0.00Mb)").arg(page.size())},
        {"a report without a length", {.Body = report, .Chunked = true}, "updateLotW.adi",
         QStringLiteral("Download %1 bytes, (0.00Mb)").arg(report.size())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        labelAtBox.clear();
        server.Put("/lotwuser/lotwreport.adi", c.route);
        Download(window->btCheck1);
        const QString kept = folder.filePath(c.file);
        const QString label = "Downloaded file " + QDir::toNativeSeparators(kept);
        EXPECT_EQ(window->LNew->text(), label);
        // Each of these answers brings up a box of the import job, the web page too. The label
        // must already name the file by then.
        ASSERT_FALSE(labelAtBox.isEmpty());
        EXPECT_EQ(labelAtBox.first(), label);
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &info), 0);
        // The mask leaves the permission bits: reading and writing for the owner, nothing for
        // others.
        EXPECT_EQ(info.st_mode & 0777, mode_t(0600)) << "only the user reads a report";
        EXPECT_EQ(window->LProgressDownload->text(), c.progress);
        EXPECT_EQ(window->DownloadProgress->text(), "100%");
    }
    // A total of 0 means that the length is unknown. Mb counts 1048576 bytes: 53280064 / 1048576 =
    // 50.81.
    EXPECT_EQ(TfmSendQSOstoLotW::DownloadProgressText(53280064, 0), "Download 53280064 bytes, (50.81Mb)");
    EXPECT_EQ(TfmSendQSOstoLotW::DownloadProgressText(1048576, 2097152), "Download 1048576 of 2097152, (1.00Mb/2.00Mb)");

    // A failed download leaves the bar empty.
    server.Put("/lotwuser/lotwreport.adi", {.Body = "gone", .Status = 500});
    Download(window->btCheck1);
    EXPECT_EQ(window->DownloadProgress->text(), "0%");
    EXPECT_EQ(window->LProgressDownload->text(), "error");
}

TEST_F(LotwServicesWindowTest, WritingAndMarkingALargeUploadSayWhatIsGoingOnAndMoveTheBar) {
    // Progress comes in steps of 1000. 2500 gives two steps while writing and is no multiple of
    // 1000, so the last part is covered too.
    constexpr int kContacts = 2500;
    // One transaction around the inserts instead of one for each of the 2501 contacts.
    fx.Logs().Exec("BEGIN");
    for (int i = 0; i < kContacts; ++i)
        Add(QStringLiteral("W%1AW").arg(i), QDate(2024, 3, 1).addDays(i % 30).toString(Qt::ISODate), "14.025", "CW");
    // Already sent, so it may not appear in the file and must keep its mark.
    const qint64 sent = Add("K1JT", "2024-03-01", "14.025", "CW", {{"LoTWSent", -1}});
    fx.Logs().Exec("COMMIT");
    // What the window showed at one progress call: the text and the state of its own bar.
    struct Step {
        QString status;
        int maximum;
        int value;
    };
    QList<Step> steps;
    CallbackProgress progress;
    progress.OnProgress = [&](int max, int) {
        if (max > 0) // 0 of 0 closes the progress window
            steps.append({window->UploadStatus->text(), window->UploadProgress->maximum(), window->UploadProgress->value()});
    };
    // The module is given a pointer to a local object, which has to be taken back while that
    // object still exists.
    fx.Module().SetProgressSink(&progress);
    window->cbNotSend->setChecked(true);
    ASSERT_TRUE(Upload()) << errors.join('\n').toStdString();
    fx.Module().SetProgressSink(nullptr);
    EXPECT_EQ(fx.Logs().Scalar(QStringLiteral("SELECT COUNT(*) FROM \"%1\" WHERE LoTWSent = -1").arg(fx.Table())).toInt(),
              kContacts + 1);
    EXPECT_EQ(Raw(sent, "LoTWSent").toInt(), -1);

    // Picks the bar's values from the steps whose status starts with the given text, and checks
    // that the bar ran to the number of contacts.
    const auto of = [&](const QString& start) {
        QList<int> values;
        for (const Step& step : steps)
            if (step.status.startsWith(start)) {
                EXPECT_EQ(step.maximum, kContacts) << step.status.toStdString();
                values << step.value;
            }
        return values;
    };
    const QList<int> writing = of("Writing the LoTW file");
    const QList<int> marking = of(QStringLiteral("TQSL took the file. Marking %1 QSOs as sent to LoTW").arg(kContacts));
    // Writing reports after each full thousand. Marking also reports 0 at its start, which puts
    // the bar, left at 2000 by the writing, back to empty.
    EXPECT_EQ(writing, (QList<int>{1000, 2000}));
    EXPECT_EQ(marking, (QList<int>{0, 1000, 2000}));
    // Five steps in total. A step with another text would fall into neither list and make the sums
    // differ.
    EXPECT_EQ(steps.size(), writing.size() + marking.size()) << "every step told what it was";
    EXPECT_EQ(window->UploadProgress->text(), "100%");

    // The file holds every unsent contact, counted in its header, by date.
    const QString file = TqslArguments().value(8);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    EXPECT_TRUE(text.contains(QByteArray("\r\n# Record count: ") + QByteArray::number(kContacts) + "\r\n"));
    // Counts the closed records, so the number in the header is checked against what is really
    // there.
    EXPECT_EQ(text.count("<EOR>\r\n"), kContacts);
    EXPECT_FALSE(text.contains("<CALL:4>K1JT"));
    EXPECT_LT(text.indexOf("<QSO_DATE:8>20240301"), text.indexOf("<QSO_DATE:8>20240330"));
}

TEST_F(LotwServicesWindowTest, CancelStopsTqslAndAStalledDownload) {
    const qint64 key = Add("W1AW", "2024-03-01", "14.025", "CW");
    EXPECT_FALSE(window->btnCancel->isEnabled());
    // The fake never ends by itself, so an end can come from Cancel alone before the wait runs
    // out.
    qputenv("FAKE_TQSL_END", "hang");
    QSignalSpy uploadEnded(window.get(), &TfmSendQSOstoLotW::UploadEnded);
    QTest::mouseClick(window->btnDoLoTWUpdate, Qt::LeftButton);
    // Waits until TQSL is really running, so that Cancel meets a process and not one still to be
    // started.
    ASSERT_TRUE(QTest::qWaitFor([this] { return window->Tqsl().IsRunning(); }, 10000));
    ASSERT_TRUE(window->btnCancel->isEnabled());
    QTest::mouseClick(window->btnCancel, Qt::LeftButton);
    // The end of the process comes after the click, so it has to be awaited.
    ASSERT_TRUE(uploadEnded.wait(10000));
    EXPECT_FALSE(uploadEnded.first().first().toBool());
    EXPECT_EQ(Raw(key, "LoTWSent").toInt(), 0);
    EXPECT_FALSE(window->btnCancel->isEnabled());

    window->LotWDate->setDate(QDate(2024, 3, 10));
    // The server accepts the request and sends no answer.
    server.Put("/lotwuser/lotwreport.adi", {.Silent = true});
    QSignalSpy downloadEnded(window.get(), &TfmSendQSOstoLotW::DownloadEnded);
    QTest::mouseClick(window->btCheck1, Qt::LeftButton);
    ASSERT_TRUE(window->btnCancel->isEnabled());
    EXPECT_FALSE(window->btCheck1->isEnabled());
    QTest::mouseClick(window->btnCancel, Qt::LeftButton);
    // Read right after the click: cancelling a download ends it within the click, unlike
    // cancelling TQSL.
    EXPECT_EQ(downloadEnded.size(), 1);
    EXPECT_TRUE(window->btCheck1->isEnabled());
    EXPECT_FALSE(window->IsBusy());
    EXPECT_EQ(window->LotWDate->date(), QDate(2024, 3, 10));
}

TEST_F(LotwServicesWindowTest, AFailedDownloadNamesNoPassword) {
    // In place before the download, so that the warning is caught.
    LogCapture log("vornik.platform");
    server.Put("/lotwuser/lotwreport.adi", {.Body = QByteArray(4000, 'x'), .CutHalf = true});
    Download(window->btCheck1);
    ASSERT_EQ(log.Warnings().size(), 1);
    // The password is searched for in its encoded form, as it stands in the request. The path must
    // still be named, so the log line stays useful without the query.
    EXPECT_FALSE(log.Warnings()[0].contains("p%26ss")) << log.Warnings()[0].toStdString();
    EXPECT_TRUE(log.Warnings()[0].contains("/lotwuser/lotwreport.adi"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_FALSE(errors[0].contains("password", Qt::CaseInsensitive)) << errors[0].toStdString();
    EXPECT_FALSE(errors[0].contains("p%26ss")) << errors[0].toStdString();
    EXPECT_EQ(window->LProgressDownload->text(), "error");
}

TEST_F(LotwServicesWindowTest, TheEqslInboxLeadsToItsFileOrSaysWhyNot) {
    // The report names MODE PSK without a submode and must still confirm a contact logged as
    // PSK31.
    const qint64 key = Add("OK1AB", "2024-03-01", "14.070", "PSK31");
    const QByteArray report = "Received eQSLs for UA3AAA\n<PROGRAMID:21>eQSL.cc DownloadInBox\n<EOH>\n"
                              "<CALL:5>OK1AB<BAND:3>20M<MODE:3>PSK<QSO_DATE:8>20240301<EOR>\n";
    server.Put("/downloadedfiles/ua3aaa.adi", {.Body = report});
    struct Case {
        const char* what;
        QByteArray inbox;
        int fileRequests;
        QStringList messages;
        int errors;
    };
    // The row with the good file is last, because the contact is not reset and the others expect
    // it unconfirmed. Links to another host or out of the folder must end in an error and no
    // request for the served file.
    const QList<Case> cases{
        {"no entries", "<html><body><h3> You have no log entries </h3></body></html>", 0,
         {"You have no log entries"}, 0},
        {"another host", "<li><a href=\"http://192.0.2.1/x.adi\">.ADI file</a>\n", 0, {}, 1},
        {"a path out of the folder", "<li><a href=\"../../x.adi\">.ADI file</a>\n", 0, {}, 1},
        {"the service's own error", "<H3>Error: Password incorrect</H3>", 0, {}, 1},
        {"the prepared file", EqslInboxPage("ua3aaa"), 1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        errors.clear();
        messages.clear();
        // The server's counter runs on through the cases, so the difference is what one case
        // added.
        const int before = server.Requests("/downloadedfiles/ua3aaa.adi");
        server.Put("/qslcard/DownloadInbox.cfm", {.Body = c.inbox});
        Download(window->btCheck);
        EXPECT_EQ(server.Requests("/downloadedfiles/ua3aaa.adi") - before, c.fileRequests);
        EXPECT_EQ(messages.filter("no log entries").size(), c.messages.size());
        EXPECT_EQ(errors.size(), c.errors) << errors.join('\n').toStdString();
        EXPECT_EQ(Raw(key, "QSLReceQSLcc").toInt(), c.fileRequests > 0 ? -1 : 0);
    }
    server.Put("/qslcard/DownloadInbox.cfm", {.Body = "<html><H3>Error: Password incorrect</h3></html>"});
    Download(window->btCheck);
    // The service's own words reach the label without their tags, although the opening and closing
    // tags differ in case.
    EXPECT_EQ(window->LNew->text(), "Error: Password incorrect");
    EXPECT_TRUE(server.LastTarget("/qslcard/DownloadInbox.cfm").contains("Password=p%26ss%20w%2Brd%3D"));
}

TEST(TqslStationsTest, NamesComeFromStationData) {
    QTemporaryDir dir;
    QFile file(dir.filePath("station_data"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<StationDataFile>\n"
               "<StationData name=\"Home QTH\"><CALL>UA3AAA</CALL><DXCC>54</DXCC></StationData>\n"
               "<StationData name=\"Dacha &amp; field\"><CALL>UA3AAA/P</CALL></StationData>\n"
               "</StationDataFile>\n");
    // Closed before the names are read, so that the buffered text is on the disk.
    file.close();
    // The names come in the order of the file, with &amp; turned back into &.
    EXPECT_EQ(TqslStations::Names(file.fileName()), (QStringList{"Home QTH", "Dacha & field"}));
    // A missing file gives an empty list and no failure.
    EXPECT_TRUE(TqslStations::Names(dir.filePath("missing")).isEmpty());
}

} // namespace
