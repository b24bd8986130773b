#pragma once

#include "logbook/qsl/FtpUploadClient.h"

#include <QDialog>

#include <functional>

class FormStorage;
class FtpUploadSession;
class OperatorDialogs;
class QLineEdit;
class QPushButton;
class QStatusBar;

// "Upload file to Ftp": sends one file to an FTP server. The fields are kept
// in the settings between runs (the password in the secret store). Success
// runs `Uploaded` and closes the window; a failure says so and leaves it open
// for another try. A server whose certificate no trusted authority vouches
// for shows its certificate's fingerprint, and when the operator trusts it,
// that certificate's key is kept and required of the server from then on.
class TfmUploadFileToFtp : public QDialog {
    Q_OBJECT
public:
    TfmUploadFileToFtp(const QString& fileName, FormStorage& settings, OperatorDialogs& dialogs,
                       QWidget* parent = nullptr);
    ~TfmUploadFileToFtp() override;

    // The folder as typed with its blanks trimmed; an empty folder is "/" and
    // every folder ends with '/'.
    static QString NormalisedFolder(const QString& folder);
    // The port typed, 21 when it is empty or not a number.
    static int PortOf(const QString& text);

    QString FileName() const { return fileName_; }
    FtpUploadSession& Session() { return *session_; }

    QLineEdit* HostTxt;
    QLineEdit* PortTxt;
    QLineEdit* UserTxt;
    QLineEdit* PasswordText;
    QLineEdit* RemoteFolder;
    QPushButton* BConnect;
    QPushButton* BDisconnect;
    QPushButton* BUpload;
    QStatusBar* StatusBar1;

    // What follows a stored file (the update options and checks).
    std::function<void()> Uploaded;

    void BConnectClick();
    void BDisconnectClick();
    void BUploadClick();

protected:
    void done(int result) override;

private:
    FtpUploadClient::Server TypedServer() const;
    QString PinKey() const;
    void CertificateShown(const QByteArray& pem);
    void IdFTPConnected();
    void IdFTPDisconnected();
    void SaveFields();
    void RestoreFields();

    QString fileName_;
    FormStorage& settings_;
    OperatorDialogs& dialogs_;
    FtpUploadSession* session_;
    QString connectFailure_; // why the connection before the certificate question failed
};
