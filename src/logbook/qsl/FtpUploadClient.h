#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// Time limits of an FTP session, in seconds.
struct FtpUploadLimits {
    long ConnectSeconds = 30;
    long ReplySeconds = 60;
    long StallSeconds = 60; // no byte moved for this long ends a transfer
};

// An FTP session through libcurl, used from one thread: log in, store files
// into a folder, log out. Passive mode; the session turns to TLS when the
// server offers it (and then checks its certificate) and stays plain when it
// does not. A server whose certificate the operator chose to trust is
// reached over TLS only, and only while it shows that certificate's key. Connecting and every reply of the server have a time limit, and
// a transfer that moves no byte for a while is given up, so a vanished server
// never holds the session for good. The password is handed to libcurl only;
// status texts never carry it.
class FtpUploadClient {
public:
    struct Server {
        QString Host;
        int Port = 21;
        QString User;
        QString Password;
        // "sha256//" and the key of the certificate the operator trusts; empty: the system's authorities.
        QByteArray PinnedKey;
    };
    using Limits = FtpUploadLimits;

    explicit FtpUploadClient(Limits limits = FtpUploadLimits());
    ~FtpUploadClient();
    FtpUploadClient(const FtpUploadClient&) = delete;
    FtpUploadClient& operator=(const FtpUploadClient&) = delete;

    // What the session has reached, for the operator: connecting, logged in
    // (and whether over TLS), the bytes of a file sent, stored or not and why.
    // curl's own trace goes to the debug log, the password masked.
    std::function<void(const QString& line)> Status;
    // Set from any thread to give up the running request at once.
    std::atomic<bool> Cancel{false};

    // Logs in; false with curl's reason in error.
    bool Connect(const Server& server, QString* error);
    // Whether the last Connect failed because no trusted authority vouches for the server's certificate.
    bool CertificateUntrusted() const { return untrusted_; }
    // The certificate the server shows, as PEM, fetched without logging in
    // (the password is never sent); empty with the reason in error.
    QByteArray FetchCertificate(const Server& server, QString* error);
    bool IsConnected() const { return connected_; }
    // Stores the file under its own name into the folder ("/" is the login
    // folder's root, "pub/" a folder below the login folder), replacing a
    // file of that name. Logs in again when the server closed the session.
    bool Upload(const QString& folder, const QString& localFile, QString* error);
    void Disconnect();

    // The URL of `fileName` in `folder` on the server, every name encoded.
    static QByteArray FileUrl(const Server& server, const QString& folder, const QString& fileName);

    // From curl's callbacks: a line of its trace (sent by us, answered by the server, or its own note), and the bytes sent.
    void Traced(bool sent, bool answered, QString line);
    void Sent(qint64 bytes, qint64 total);

private:
    struct Handle;
    void Tell(const QString& text);
    QString ServerName() const;
    bool Perform(QString* error);
    void Prepare(const QByteArray& url);

    Limits limits_;
    Server server_;
    std::unique_ptr<Handle> handle_;
    bool connected_ = false;
    bool untrusted_ = false;
    bool tlsAsked_ = false;
    bool tls_ = false;
    QString sending_; // the file being sent; empty between files
    int sentPercent_ = -1;
};
