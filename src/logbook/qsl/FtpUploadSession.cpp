#include "logbook/qsl/FtpUploadSession.h"

FtpUploadSession::FtpUploadSession(FtpUploadLimits limits, QObject* parent)
    : QObject(parent), client_(std::make_unique<FtpUploadClient>(limits)) {
    client_->Status = [this](const QString& line) { emit Status(line); };
    worker_.moveToThread(&thread_);
    thread_.setObjectName(QStringLiteral("FtpUpload"));
    thread_.start();
    // Each answer also ends the request, on this object's thread.
    for (auto signal : {&FtpUploadSession::Connected, &FtpUploadSession::Disconnected, &FtpUploadSession::Uploaded})
        connect(this, signal, this, [this] { busy_ = false; }, Qt::QueuedConnection);
    for (auto signal : {&FtpUploadSession::UploadFailed, &FtpUploadSession::CertificateFailed})
        connect(this, signal, this, [this] { busy_ = false; }, Qt::QueuedConnection);
    connect(this, &FtpUploadSession::ConnectFailed, this, [this] { busy_ = false; }, Qt::QueuedConnection);
    connect(this, &FtpUploadSession::CertificateFetched, this, [this] { busy_ = false; }, Qt::QueuedConnection);
}

FtpUploadSession::~FtpUploadSession() {
    client_->Cancel = true;
    QMetaObject::invokeMethod(&worker_, [this] { client_->Disconnect(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void FtpUploadSession::Run(std::function<void()> work) {
    busy_ = true;
    QMetaObject::invokeMethod(&worker_, std::move(work), Qt::QueuedConnection);
}

void FtpUploadSession::Connect(const FtpUploadClient::Server& server) {
    Run([this, server] {
        QString error;
        if (client_->Connect(server, &error))
            emit Connected();
        else
            emit ConnectFailed(error, client_->CertificateUntrusted());
    });
}

void FtpUploadSession::FetchCertificate(const FtpUploadClient::Server& server) {
    Run([this, server] {
        QString error;
        const QByteArray pem = client_->FetchCertificate(server, &error);
        if (pem.isEmpty())
            emit CertificateFailed(error);
        else
            emit CertificateFetched(pem);
    });
}

void FtpUploadSession::Upload(const QString& folder, const QString& localFile) {
    Run([this, folder, localFile] {
        QString error;
        if (client_->Upload(folder, localFile, &error))
            emit Uploaded();
        else
            emit UploadFailed(error);
    });
}

void FtpUploadSession::Disconnect() {
    Run([this] {
        client_->Disconnect();
        emit Disconnected();
    });
}
