#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QString>

#include <functional>

// Asks servers for the Last-Modified header of a file without reading it,
// never blocking the caller: the answer comes in one call of the callback
// from the event loop. The answer is the header as the server wrote it, or
// an empty text when there is none, on any failure or status other than
// 2xx. Once one probe has taken longer than the slow limit (5 s), every
// later probe of this object answers an empty text at once without touching
// the network, so one slow server cannot hold up a run of checks.
class LastModifiedProbe : public QObject {
    Q_OBJECT
public:
    using Answer = std::function<void(const QString& lastModified)>;

    explicit LastModifiedProbe(int slowLimitMs = 5000, int timeoutMs = 30000, QObject* parent = nullptr);

    void GetLastModified(const QString& url, Answer answer);
    // Whether a slow probe has switched probing off for this run.
    bool Tripped() const { return lastProbeMs_ > slowLimitMs_; }

private:
    int slowLimitMs_;
    int timeoutMs_;
    qint64 lastProbeMs_ = 0;
    QNetworkAccessManager manager_;
};
