#include "logbook/qsl/TfmUploadFileToFtp.h"

#include "logbook/qsl/FtpCertificate.h"
#include "logbook/qsl/FtpUploadSession.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

const QString kWindow = QStringLiteral("TfmUploadFileToFtp");

QLineEdit* AddField(QFormLayout* form, QWidget* parent, const char* name, const QString& label) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    form->addRow(label, edit);
    return edit;
}

QPushButton* AddButton(QHBoxLayout* row, QWidget* parent, const char* name, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

} // namespace

TfmUploadFileToFtp::TfmUploadFileToFtp(const QString& fileName, FormStorage& settings, OperatorDialogs& dialogs,
                                       QWidget* parent)
    : QDialog(parent), fileName_(fileName), settings_(settings), dialogs_(dialogs),
      session_(new FtpUploadSession(FtpUploadLimits(), this)) {
    setObjectName(kWindow);
    setWindowTitle(QStringLiteral("Upload file to Ftp"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    HostTxt = AddField(form, this, "HostTxt", QStringLiteral("Host"));
    PortTxt = AddField(form, this, "PortTxt", QStringLiteral("Port"));
    UserTxt = AddField(form, this, "UserTxt", QStringLiteral("User ID"));
    PasswordText = AddField(form, this, "PasswordText", QStringLiteral("Password"));
    PasswordText->setEchoMode(QLineEdit::Password);
    RemoteFolder = AddField(form, this, "RemoteFolder", QStringLiteral("Remote folder"));
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    BConnect = AddButton(buttons, this, "BConnect", QStringLiteral("Connect"));
    BDisconnect = AddButton(buttons, this, "BDisconnect", QStringLiteral("Disconnect"));
    BUpload = AddButton(buttons, this, "BUpload", QStringLiteral("Upload files to FTP - server"));
    layout->addLayout(buttons);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    RestoreFields();
    IdFTPDisconnected();

    connect(BConnect, &QPushButton::clicked, this, &TfmUploadFileToFtp::BConnectClick);
    connect(BDisconnect, &QPushButton::clicked, this, &TfmUploadFileToFtp::BDisconnectClick);
    connect(BUpload, &QPushButton::clicked, this, &TfmUploadFileToFtp::BUploadClick);
    connect(session_, &FtpUploadSession::Status, StatusBar1, [this](const QString& line) {
        StatusBar1->showMessage(line);
    });
    connect(session_, &FtpUploadSession::Connected, this, &TfmUploadFileToFtp::IdFTPConnected);
    connect(session_, &FtpUploadSession::Disconnected, this, &TfmUploadFileToFtp::IdFTPDisconnected);
    connect(session_, &FtpUploadSession::ConnectFailed, this, [this](const QString& reason, bool untrusted) {
        if (untrusted) {
            // The handshake ended before the login: ask about the certificate, then try again.
            connectFailure_ = reason;
            StatusBar1->showMessage(QStringLiteral("Reading the server's certificate"));
            session_->FetchCertificate(TypedServer());
            return;
        }
        IdFTPDisconnected();
        dialogs_.ShowError(reason);
    });
    connect(session_, &FtpUploadSession::CertificateFetched, this, &TfmUploadFileToFtp::CertificateShown);
    connect(session_, &FtpUploadSession::CertificateFailed, this, [this](const QString&) {
        IdFTPDisconnected();
        dialogs_.ShowError(connectFailure_);
    });
    connect(session_, &FtpUploadSession::Uploaded, this, [this] {
        session_->Disconnect();
        IdFTPDisconnected();
        try {
            if (Uploaded)
                Uploaded();
        } catch (const std::exception& error) {
            dialogs_.ShowError(QStringLiteral("Error loading file on the server.\n") +
                               QString::fromUtf8(error.what()));
            return;
        }
        accept();
    });
    connect(session_, &FtpUploadSession::UploadFailed, this, [this](const QString& reason) {
        BConnect->setEnabled(false);
        BDisconnect->setEnabled(true);
        BUpload->setEnabled(true);
        dialogs_.ShowError(QStringLiteral("Error loading file on the server.\n") + reason);
    });
}

TfmUploadFileToFtp::~TfmUploadFileToFtp() = default;

QString TfmUploadFileToFtp::NormalisedFolder(const QString& folder) {
    QString normalised = folder.trimmed();
    if (!normalised.endsWith(QLatin1Char('/')))
        normalised += QLatin1Char('/');
    return normalised;
}

int TfmUploadFileToFtp::PortOf(const QString& text) {
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    return ok && port > 0 && port < 65536 ? port : 21;
}

void TfmUploadFileToFtp::RestoreFields() {
    const auto read = [this](const char* name, const QString& fallback = {}) {
        return settings_.ReadValue(kWindow, QString::fromLatin1(name), fallback).toString();
    };
    HostTxt->setText(read("HostTxt"));
    PortTxt->setText(read("PortTxt", QStringLiteral("21")));
    UserTxt->setText(read("UserTxt"));
    // The name holds "Password": the settings keep it in the secret store.
    PasswordText->setText(read("PasswordText"));
    RemoteFolder->setText(read("RemoteFolder"));
    settings_.RestoreGeometry(*this);
}

void TfmUploadFileToFtp::SaveFields() {
    settings_.SaveValue(kWindow, QStringLiteral("HostTxt"), HostTxt->text());
    settings_.SaveValue(kWindow, QStringLiteral("PortTxt"), PortTxt->text());
    settings_.SaveValue(kWindow, QStringLiteral("UserTxt"), UserTxt->text());
    settings_.SaveValue(kWindow, QStringLiteral("PasswordText"), PasswordText->text());
    settings_.SaveValue(kWindow, QStringLiteral("RemoteFolder"), RemoteFolder->text());
    settings_.SaveGeometry(*this);
}

void TfmUploadFileToFtp::done(int result) {
    SaveFields();
    QDialog::done(result);
}

FtpUploadClient::Server TfmUploadFileToFtp::TypedServer() const {
    return {HostTxt->text().trimmed(), PortOf(PortTxt->text()), UserTxt->text(), PasswordText->text(),
            settings_.ReadValue(kWindow, PinKey(), QString()).toString().toLatin1()};
}

QString TfmUploadFileToFtp::PinKey() const {
    // One trusted key per server and port.
    return QStringLiteral("TrustedKey_%1_%2").arg(HostTxt->text().trimmed().toLower()).arg(PortOf(PortTxt->text()));
}

void TfmUploadFileToFtp::CertificateShown(const QByteArray& pem) {
    const QByteArray key = FtpCertificate::PinnedKey(pem);
    const QString server = QStringLiteral("%1:%2").arg(HostTxt->text().trimmed()).arg(PortOf(PortTxt->text()));
    if (key.isEmpty() || !dialogs_.Confirm(FtpCertificate::TrustQuestion(server, pem))) {
        IdFTPDisconnected();
        dialogs_.ShowError(connectFailure_);
        return;
    }
    settings_.SaveValue(kWindow, PinKey(), QString::fromLatin1(key));
    StatusBar1->showMessage(QStringLiteral("Connecting to %1").arg(server));
    session_->Connect(TypedServer());
}

void TfmUploadFileToFtp::BConnectClick() {
    if (session_->IsBusy())
        return;
    BConnect->setEnabled(false);
    StatusBar1->showMessage(QStringLiteral("Connecting to %1").arg(HostTxt->text().trimmed()));
    session_->Connect(TypedServer());
}

void TfmUploadFileToFtp::BDisconnectClick() {
    if (!session_->IsBusy())
        session_->Disconnect();
}

void TfmUploadFileToFtp::BUploadClick() {
    RemoteFolder->setText(NormalisedFolder(RemoteFolder->text()));
    if (!BDisconnect->isEnabled() || session_->IsBusy())
        return;
    BUpload->setEnabled(false);
    session_->Upload(RemoteFolder->text(), fileName_);
}

void TfmUploadFileToFtp::IdFTPConnected() {
    BConnect->setEnabled(false);
    BDisconnect->setEnabled(true);
    BUpload->setEnabled(true);
}

void TfmUploadFileToFtp::IdFTPDisconnected() {
    BConnect->setEnabled(true);
    BDisconnect->setEnabled(false);
    BUpload->setEnabled(false);
}
