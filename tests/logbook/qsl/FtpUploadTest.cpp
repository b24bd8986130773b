/*
 * Drives the FTP upload dialog, its session and its client against a small FTP server on the
 * loopback address, with scripted answers in place of message boxes. The fixture opens a dialog
 * already filled with the server's address and login. A test then presses Connect, waits for the
 * session, presses Upload and compares the file that arrived in the server's folder. The settings
 * and the scripted dialogs belong to the fixture, so a second dialog in the same test sees what
 * the first one kept, and the error and question counts run on from step to step. The last tests
 * need no dialog: one gives a session a mute server, the other checks the folder, port and address
 * rules.
 */
#include "logbook/qsl/TfmUploadFileToFtp.h"

#include "FileBytes.h"
#include "LocalFtpServer.h"
#include "ScriptedDialogs.h"
#include "data/settings/SecretStore.h"
#include "logbook/qsl/FtpCertificate.h"
#include "logbook/qsl/FtpUploadClient.h"
#include "logbook/qsl/FtpUploadSession.h"
#include "widgets/FormStorage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Holds what outlives a single dialog: the server, the settings, the scripted answers and the
// count of finished uploads. A test can therefore close one dialog and open another to see what
// was remembered.
class FtpUploadTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("VORNIK_SECRET_STORE", "file");
        // A fatal failure in SetUp keeps the test body from running, so a machine without the
        // Python server gets this one message instead of a chain of timeouts.
        ASSERT_GT(server.Port(), 0) << "python3-pyftpdlib is needed";
    }

    // Opening for writing truncates, so a second call with the same name replaces the content. The
    // bytes are flushed when the local QFile is destroyed on return, before the caller uses the
    // path.
    QString WriteFile(const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // The fields are set after construction, so they override whatever the dialog restored from
    // the storage. Tests that use another server must change the port again before they connect.
    std::unique_ptr<TfmUploadFileToFtp> Open(const QString& file, const QString& password = "secret") {
        auto dialog = std::make_unique<TfmUploadFileToFtp>(file, storage, dialogs);
        dialog->HostTxt->setText("127.0.0.1");
        dialog->PortTxt->setText(QString::number(server.Port()));
        dialog->UserTxt->setText("op");
        dialog->PasswordText->setText(password);
        dialog->Uploaded = [this] { ++uploads; };
        dialog->show();
        return dialog;
    }
    static void Connect(TfmUploadFileToFtp& dialog) {
        QTest::mouseClick(dialog.BConnect, Qt::LeftButton);
        // Runs the event loop until the session is idle, which happens after a refused login as
        // well as after a good one. The caller has to look at the errors or the buttons to learn
        // which it was.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.Session().IsBusy(), 60000);
    }

    LocalFtpServer server;
    QTemporaryDir folder;
    // Must stay declared above storage, whose initialiser asks it for the path of the settings
    // file. Members are built in the order of their declaration.
    QTemporaryDir config;
    FormStorage storage{config.filePath("registry.ini"), SecretStore::Backend::FileOnly};
    ScriptedDialogs dialogs;
    // Raised by the dialog's Uploaded callback, so it counts finished uploads and not clicks on
    // the button.
    int uploads = 0;
};

TEST_F(FtpUploadTest, TheFileIsStoredInTheFolderAndASecondUploadReplacesIt) {
    QDir(server.Path(".")).mkdir("pub");
    // This first write only yields the path. The loop below writes the content again before each
    // upload.
    const QString file = WriteFile("ManagerList.zip", QByteArray(200000, 'a'));
    // The second content has 7 bytes against 200000. If the server's copy were overwritten without
    // being shortened, the old tail would remain and the comparison of the bytes would fail.
    for (const QByteArray& bytes : {QByteArray(200000, 'a'), QByteArray("shorter")}) {
        WriteFile("ManagerList.zip", bytes);
        auto dialog = Open(file);
        dialog->RemoteFolder->setText("  pub ");
        Connect(*dialog);
        ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
        EXPECT_FALSE(dialog->BConnect->isEnabled());
        EXPECT_TRUE(dialog->BUpload->isEnabled());
        QTest::mouseClick(dialog->BUpload, Qt::LeftButton);
        // The click itself tidies the field: "  pub " loses its spaces and gains the closing
        // slash. The tidied text is also what the next dialog gets back.
        EXPECT_EQ(dialog->RemoteFolder->text(), "pub/");
        // The dialog closes itself after a successful upload, so being hidden is the sign that the
        // transfer has ended.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->isHidden(), 60000);
        EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(ReadAll(server.Path("pub/ManagerList.zip")), bytes);
    }
    EXPECT_EQ(uploads, 2);
    // The fields are kept for the next run, the password out of the settings file.
    TfmUploadFileToFtp again(file, storage, dialogs);
    EXPECT_EQ(again.RemoteFolder->text(), "pub/");
    EXPECT_EQ(again.PasswordText->text(), "secret");
    // The password came back in the new dialog, yet its plain text must not appear in the settings
    // file. No other value the test enters contains the word "secret", so a match could only be
    // the password.
    EXPECT_FALSE(ReadAll(config.filePath("registry.ini")).contains("secret"));
}

TEST_F(FtpUploadTest, AWrongPasswordIsReportedAndConnectStaysOpenForAnotherTry) {
    const QString file = WriteFile("countrylist.zip", "zip");
    auto dialog = Open(file, "wrong");
    Connect(*dialog);
    ASSERT_EQ(dialogs.errors.size(), 1);
    // Either the server's reply code or the library's own wording is accepted, because the text
    // depends on which of the two reaches the message.
    EXPECT_TRUE(dialogs.errors.first().contains("530") || dialogs.errors.first().contains("denied"))
        << dialogs.errors.first().toStdString();
    EXPECT_FALSE(dialogs.errors.first().contains("wrong")) << "the password is not shown";
    EXPECT_TRUE(dialog->BConnect->isEnabled());
    EXPECT_FALSE(dialog->BUpload->isEnabled());

    dialog->PasswordText->setText("secret");
    Connect(*dialog);
    // The list of errors is not cleared between the two tries, so a size still at 1 means the
    // second login raised nothing new.
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialog->BUpload->isEnabled());
}

TEST_F(FtpUploadTest, AServerThatStopsDuringTheTransferGivesTheUploadError) {
    LocalFtpServer slow(64 * 1024);
    ASSERT_GT(slow.Port(), 0);
    // The file has to be big enough for the transfer to be still running when the server is
    // stopped; with a small one the upload could finish first and no error would come.
    const QString file = WriteFile("big.zip", QByteArray(8 * 1024 * 1024, 'z'));
    auto dialog = Open(file);
    // Open has filled in the port of the fixture's server, so it is replaced before connecting.
    dialog->PortTxt->setText(QString::number(slow.Port()));
    Connect(*dialog);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    QTest::mouseClick(dialog->BUpload, Qt::LeftButton);
    // The folder was left empty, and an empty folder becomes the root.
    EXPECT_EQ(dialog->RemoteFolder->text(), "/");
    // Waiting for the first bytes on the server's disk makes sure the stop falls within the
    // transfer and not before it, where another error might be raised.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(slow.Path("big.zip")).size() > 0, 60000);
    slow.Stop();
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.errors.size(), 1, 60000);
    EXPECT_TRUE(dialogs.errors.first().startsWith("Error loading file on the server.\n"))
        << dialogs.errors.first().toStdString();
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open for another try";
    EXPECT_EQ(uploads, 0);
}

// A certificate made for the test, no authority's: certificate and key in one PEM file.
QString SelfSignedCertificate(const QTemporaryDir& folder, const QString& name) {
    const QString key = folder.filePath(name + ".key");
    const QString certificate = folder.filePath(name + ".crt");
    QProcess openssl;
    // The key is left without a passphrase (-nodes), so nobody is asked for one when it is read.
    // The common name is what the test later looks for in the trust question.
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate,
                              "-days", "2", "-subj", "/CN=ftp.test.local"});
    // The wait also fails when openssl cannot be started. The empty path returned then is what the
    // callers assert on.
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        return {};
    const QString both = folder.filePath(name + ".pem");
    QFile out(both);
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(ReadAll(certificate) + ReadAll(key));
    return both;
}

TEST_F(FtpUploadTest, ASelfSignedServerIsUsedOnceTheOperatorTrustsItsShownCertificate) {
    const QString pem = SelfSignedCertificate(folder, "server");
    ASSERT_FALSE(pem.isEmpty()) << "openssl is needed to make the test's certificate";
    LocalFtpServer tls(0, pem);
    ASSERT_GT(tls.Port(), 0);
    const QString file = WriteFile("ManagerList.zip", "zipped");
    const QString fingerprint = FtpCertificate::Fingerprint(ReadAll(pem));
    // 32 bytes as two characters each, with 31 separators between them, make 95 characters.
    ASSERT_EQ(fingerprint.size(), 32 * 3 - 1);

    // Declined: nothing is kept and the refusal is shown.
    auto dialog = Open(file);
    dialog->PortTxt->setText(QString::number(tls.Port()));
    // The answer is keyed by the whole question, so it applies only if the dialog asks about
    // exactly this address and this certificate.
    dialogs.answers.insert(FtpCertificate::TrustQuestion(QStringLiteral("127.0.0.1:%1").arg(tls.Port()), ReadAll(pem)),
                           false);
    QTest::mouseClick(dialog->BConnect, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.errors.size(), 1, 60000);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_TRUE(dialogs.asked.first().contains(fingerprint)) << dialogs.asked.first().toStdString();
    EXPECT_TRUE(dialogs.asked.first().contains("ftp.test.local"));
    EXPECT_TRUE(dialog->BConnect->isEnabled());

    // Trusted: the key is kept and the login goes over TLS. (pyftpdlib's TLS
    // data channel fails against libcurl whatever the certificate, so no file
    // is sent here.)
    dialogs.answers.clear();
    // With no answer scripted the question counts as accepted, so the same dialog now goes on to
    // log in.
    QTest::mouseClick(dialog->BConnect, Qt::LeftButton);
    // Either outcome ends the wait, so a failed login is reported by the checks below at once and
    // not after a minute.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->BUpload->isEnabled() || dialogs.errors.size() > 1, 60000);
    // Both counts include the declined try: one question and one error from it, and one more
    // question now.
    ASSERT_EQ(dialogs.asked.size(), 2);
    ASSERT_EQ(dialogs.errors.size(), 1) << dialogs.errors.join('\n').toStdString();
    EXPECT_TRUE(dialog->BUpload->isEnabled());
    // The name of the value holds host and port, so trust given to one address does not extend to
    // another.
    EXPECT_EQ(storage.ReadValue("TfmUploadFileToFtp", QStringLiteral("TrustedKey_127.0.0.1_%1").arg(tls.Port()), QString())
                  .toString()
                  .toLatin1(),
              FtpCertificate::PinnedKey(ReadAll(pem)));
    dialog->reject();

    // Next time the kept key is enough; another certificate on that server is refused without a question.
    auto again = Open(file);
    again->PortTxt->setText(QString::number(tls.Port()));
    QTest::mouseClick(again->BConnect, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(again->BUpload->isEnabled() || dialogs.errors.size() > 1, 60000);
    EXPECT_EQ(dialogs.asked.size(), 2);
    EXPECT_EQ(dialogs.errors.size(), 1) << dialogs.errors.join('\n').toStdString();
    again->reject();
    const QString other = SelfSignedCertificate(folder, "other");
    // Putting another certificate's key in the storage has the same effect as a server whose
    // certificate changed: the kept key and the presented one differ.
    storage.SaveValue("TfmUploadFileToFtp", QStringLiteral("TrustedKey_127.0.0.1_%1").arg(tls.Port()),
                      QString::fromLatin1(FtpCertificate::PinnedKey(ReadAll(other))));
    auto refused = Open(file);
    refused->PortTxt->setText(QString::number(tls.Port()));
    QTest::mouseClick(refused->BConnect, Qt::LeftButton);
    QTRY_COMPARE_WITH_TIMEOUT(dialogs.errors.size(), 2, 60000);
    // Still the two questions from before. With a kept key that does not match, the operator is
    // not offered a way to accept the new certificate.
    EXPECT_EQ(dialogs.asked.size(), 2);
    EXPECT_FALSE(refused->BUpload->isEnabled());
}

// A line of curl's own trace rather than something the operator can act on.
bool IsTraceLine(const QString& line) {
    static const QRegularExpression trace(
        QStringLiteral(R"(^(\*|TLSv|SSL|Trying|Connected to .* port|[0-9]{3}[ -]|USER |PASS |AUTH |PBSZ|PROT|PWD|CWD|EPSV|PASV|TYPE|STOR|QUIT)|\((IN|OUT)\))"));
    return trace.match(line).hasMatch();
}

TEST_F(FtpUploadTest, TheStatusLineSaysWhatTheSessionReachedNotCurlsTrace) {
    const QString file = WriteFile("ManagerList.zip", QByteArray(300000, 'm'));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.Port());
    auto dialog = Open(file);
    QStringList shown;
    QObject::connect(&dialog->Session(), &FtpUploadSession::Status, dialog.get(), [&shown](const QString& line) { shown << line; });
    Connect(*dialog);
    ASSERT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join('\n').toStdString();
    // Waited for, so the check also holds if the line is delivered a little after the session
    // stops being busy.
    QTRY_VERIFY_WITH_TIMEOUT(shown.contains("Logged in to " + address + " as op, without encryption: the server offers no TLS"), 10000);
    EXPECT_EQ(dialog->StatusBar1->currentMessage(), shown.last());
    QTest::mouseClick(dialog->BUpload, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isHidden(), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(shown.contains("ManagerList.zip stored on " + address), 10000);
    EXPECT_TRUE(shown.contains("Connecting to " + address));
    EXPECT_TRUE(shown.contains("Sending ManagerList.zip to " + address));
    // 300000 bytes divided by 1024 give 292.97, shown rounded down as 292 KB. At least one
    // progress line must have this form; how many there are depends on the transfer.
    EXPECT_FALSE(shown.filter(QRegularExpression(R"(^Sending ManagerList\.zip: \d+ of 292 KB \(\d+%\)$)")).isEmpty())
        << shown.join('\n').toStdString();
    for (const QString& line : shown)
        EXPECT_FALSE(IsTraceLine(line)) << line.toStdString();

    // Over TLS (the key trusted beforehand) the line says so, and the handshake's trace stays out of it.
    const QString pem = SelfSignedCertificate(folder, "server");
    ASSERT_FALSE(pem.isEmpty()) << "openssl is needed to make the test's certificate";
    LocalFtpServer tls(0, pem);
    ASSERT_GT(tls.Port(), 0);
    // The client is used directly, without session or dialog. The pinned key is handed over with
    // the server's data, so there is no question to answer.
    FtpUploadClient client;
    QStringList tlsShown;
    client.Status = [&tlsShown](const QString& line) { tlsShown << line; };
    QString error;
    ASSERT_TRUE(client.Connect({"127.0.0.1", tls.Port(), "op", "secret", FtpCertificate::PinnedKey(ReadAll(pem))}, &error))
        << error.toStdString();
    client.Disconnect();
    // The whole list is compared, so one extra line from the handshake would fail the test.
    EXPECT_EQ(tlsShown, (QStringList{QStringLiteral("Connecting to 127.0.0.1:%1").arg(tls.Port()),
                                     QStringLiteral("Logged in to 127.0.0.1:%1 as op (TLS)").arg(tls.Port())}));
    // A refused login says why.
    tlsShown.clear();
    EXPECT_FALSE(client.Connect({"127.0.0.1", tls.Port(), "op", "wrong", FtpCertificate::PinnedKey(ReadAll(pem))}, &error));
    // One line for the attempt and one for its failure; the second ends with the same text that is
    // returned in error.
    ASSERT_EQ(tlsShown.size(), 2);
    EXPECT_EQ(tlsShown[1], QStringLiteral("Not connected to 127.0.0.1:%1: ").arg(tls.Port()) + error);
    EXPECT_FALSE(tlsShown.join('\n').contains("wrong"));
}

TEST(FtpUploadLimits, AServerThatNeverAnswersIsGivenUp) {
    // It takes the connection and says nothing, not even its greeting.
    QTcpServer silent;
    // No port is given, so the system picks a free one, which serverPort() reports below.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    FtpUploadLimits limits;
    // One second is the limit under test. The 60 seconds of the wait are only a ceiling for a slow
    // machine.
    limits.ReplySeconds = 1;
    FtpUploadSession session(limits);
    // The spy is attached before Connect so that an early failure cannot be missed.
    QSignalSpy failed(&session, &FtpUploadSession::ConnectFailed);
    session.Connect({"127.0.0.1", silent.serverPort(), "op", "secret", {}});
    ASSERT_TRUE(failed.wait(60000));
    EXPECT_FALSE(failed.first().first().toString().isEmpty());
}

TEST(FtpUploadRules, FolderPortAndAddress) {
    struct Case {
        const char* Typed;
        const char* Folder;
    };
    // Surrounding spaces go and a closing slash is added when it is lacking. A leading slash is
    // kept, because it tells a path from the root from one below the login folder.
    for (const Case& c : {Case{"", "/"}, Case{"  pub ", "pub/"}, Case{"/pub", "/pub/"}, Case{"a/b/", "a/b/"}})
        EXPECT_EQ(TfmUploadFileToFtp::NormalisedFolder(c.Typed), c.Folder) << c.Typed;
    // Text that is no number, or none at all, falls back to 21, the standard FTP port.
    EXPECT_EQ(TfmUploadFileToFtp::PortOf("abc"), 21);
    EXPECT_EQ(TfmUploadFileToFtp::PortOf(""), 21);
    EXPECT_EQ(TfmUploadFileToFtp::PortOf(" 2121 "), 2121);
    const FtpUploadClient::Server server{"ftp.example.org", 21, "op", "secret", {}};
    // A path in an FTP address is relative to the login folder, so a path from the root starts
    // with an encoded slash, %2F. Names are encoded piece by piece; a bare # would otherwise cut
    // the address off as a fragment.
    EXPECT_EQ(FtpUploadClient::FileUrl(server, "/", "a b.zip"), "ftp://ftp.example.org:21/%2F/a%20b.zip");
    EXPECT_EQ(FtpUploadClient::FileUrl(server, "pub/x#y/", "l.zip"), "ftp://ftp.example.org:21/pub/x%23y/l.zip");
    EXPECT_EQ(FtpUploadClient::FileUrl(server, "/srv/", "l.zip"), "ftp://ftp.example.org:21/%2Fsrv/l.zip");
}

} // namespace
