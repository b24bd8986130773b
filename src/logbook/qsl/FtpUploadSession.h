#pragma once

#include "logbook/qsl/FtpUploadClient.h"

#include <QObject>
#include <QThread>

#include <memory>

// An FtpUploadClient on a worker thread of its own: the requests return at
// once and the answers come back as signals on the caller's thread, so the
// window stays live while a server is slow. One request runs at a time.
class FtpUploadSession : public QObject {
    Q_OBJECT
public:
    explicit FtpUploadSession(FtpUploadLimits limits = FtpUploadLimits(), QObject* parent = nullptr);
    ~FtpUploadSession() override;

    void Connect(const FtpUploadClient::Server& server);
    // The server's certificate without logging in: CertificateFetched or CertificateFailed.
    void FetchCertificate(const FtpUploadClient::Server& server);
    void Upload(const QString& folder, const QString& localFile);
    void Disconnect();
    bool IsBusy() const { return busy_; }

signals:
    void Connected();
    // untrustedCertificate: no authority this computer trusts vouches for the server's certificate.
    void ConnectFailed(const QString& reason, bool untrustedCertificate);
    void CertificateFetched(const QByteArray& pem);
    void CertificateFailed(const QString& reason);
    void Disconnected();
    void Uploaded();
    void UploadFailed(const QString& reason);
    void Status(const QString& line);

private:
    void Run(std::function<void()> work);

    std::unique_ptr<FtpUploadClient> client_;
    QThread thread_;
    QObject worker_; // lives on thread_: the context the requests run in
    bool busy_ = false;
};
