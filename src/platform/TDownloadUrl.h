#pragma once

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QNetworkReply;
class QTemporaryFile;

// One file download that never blocks its thread. It reports by the signal
// DownloadMessage, always delivered queued (a receiver may delete the
// download from its slot): (bytes written so far, Content-Length or 0) after
// every block read and before the block is written, then once more with the
// whole size, so n reads give n+1 progress messages; at the end (Finished, 0)
// or (Failed, 0), exactly once. The file is written beside the target and
// replaces it only when the download is complete and has passed its check
// (what the file must be): a failed download never harms a good copy. A
// status other than 2xx, a stall longer than the time-out, a reply larger
// than the size cap and a file its check refuses are failures. An address
// without a scheme is taken as https://.
class TDownloadUrl : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 Finished = -2;
    static constexpr qint64 Failed = -1;
    static constexpr qint64 BlockSize = 16384;

    struct Limits {
        int StallTimeoutMs = 60000;            // no byte for this long ends the download
        qint64 MaxBytes = 512LL * 1024 * 1024; // larger replies are refused
    };

    // Reads the complete staged file; the reason it may not replace the
    // target, or an empty text when it may.
    using Check = std::function<QString(const QString& stagedPath)>;

    TDownloadUrl(const QString& url, const QString& fileName, bool failIfNoLength = false,
                 QObject* parent = nullptr);
    TDownloadUrl(const QString& url, const QString& fileName, bool failIfNoLength, Limits limits,
                 QObject* parent = nullptr);
    ~TDownloadUrl() override;

    // Set before Start: what the file must pass before it replaces the target.
    void SetCheck(Check check) { check_ = std::move(check); }
    // Starts the transfer; the messages follow from the event loop.
    void Start();
    bool IsRunning() const { return running_; }
    // Why the download failed; empty while it runs or after success.
    QString ErrorText() const { return error_; }
    QString FileName() const { return fileName_; }
    // The reply's Last-Modified header as the server wrote it; empty when it sent none.
    QString LastModified() const { return lastModified_; }

    // The address as requested: https:// when the text names no scheme.
    static QUrl RequestUrl(const QString& url);
    // The address as error texts and the log show it: no query, no user.
    static QString ShownAddress(const QString& url);

signals:
    void DownloadMessage(qint64 wParam, qint64 lParam);

private:
    void ReadBlocks();
    void OnFinished();
    bool CheckStatus();
    QString PutInPlace();
    void Fail(const QString& reason);
    void Post(qint64 wParam, qint64 lParam);

    QString url_;
    QString fileName_;
    bool failIfNoLength_;
    Limits limits_;
    Check check_;
    QNetworkAccessManager manager_;
    QPointer<QNetworkReply> reply_;
    std::unique_ptr<QTemporaryFile> file_; // the staged download beside the target
    qint64 written_ = 0;
    qint64 contentLength_ = 0;
    bool statusChecked_ = false;
    bool running_ = false;
    bool ended_ = false;
    QString error_;
    QString lastModified_;
};
