/*
 * Carries out one of three web jobs on a worker thread. A static maker fills the fields its mode
 * needs and hands back a thread that is not yet started, so the caller can connect signals first.
 * run() then picks the branch by mode, makes its requests through Get and reports by signals; an
 * exception in a branch ends as SearchError.
 */
#include "lookup/web/TSearchThread.h"

#include "lookup/LookupLogging.h"
#include "lookup/web/WebCallbookSearch.h"
#include "platform/CurrentExceptionText.h"
#include "platform/HttpHelpers.h"

TSearchThread::TSearchThread(Mode mode, QObject* parent) : CancellableThread(parent), mode_(mode) {
    // A signal queued to another thread copies its arguments through the meta-type system, which
    // has to know this type.
    qRegisterMetaType<TWebCallbookResult>();
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

// Ends run() while the members it reads still exist.
TSearchThread::~TSearchThread() {
    Stop();
}

TSearchThread* TSearchThread::Search(const QString& call, const WebCallbookSettings& settings,
                                     QObject* parent) {
    auto* thread = new TSearchThread(Mode::Callbook, parent);
    thread->call_ = call;
    thread->settings_ = settings;
    return thread;
}

TSearchThread* TSearchThread::DownloadWebCluster(const QString& pageUrl, const QString& spotFile,
                                                 QObject* parent) {
    auto* thread = new TSearchThread(Mode::WebCluster, parent);
    thread->url_ = pageUrl;
    thread->file_ = spotFile;
    return thread;
}

TSearchThread* TSearchThread::SendWebSpot(const QString& host, const WebClusterPage::Spot& spot,
                                          QObject* parent) {
    auto* thread = new TSearchThread(Mode::SendSpot, parent);
    thread->url_ = host;
    thread->spot_ = spot;
    return thread;
}

// Blocks the calling thread until the reply is there; it is static and bypasses Get, so cancelling
// a worker has no hold on it.
HttpResult TSearchThread::WaitForGet(const QString& url, int timeoutMs) {
    return HttpGet(url, timeoutMs).result();
}

void TSearchThread::run() {
    // The makers for the web cluster and for a spot leave settings_ at its defaults, so their
    // timeout is the default one.
    const int timeout = settings_.TimeoutMs;
    const auto fetch = [this, timeout](const QString& url) { return Get(url, timeout); };
    try {
        switch (mode_) {
        case Mode::Callbook: {
            WebCallbookSearch search(settings_, fetch);
            search.Run(call_, [this](const TWebCallbookResult& result) { emit CallbookResult(result); });
            if (search.HamQthKeyRenewed())
                emit SessionKeyRenewed(QStringLiteral("HamQTHKey"), search.Settings().HamQTHKey);
            if (search.QrzKeyRenewed())
                emit SessionKeyRenewed(QStringLiteral("QRZCOMKey"), search.Settings().QRZCOMKey);
            break;
        }
        case Mode::WebCluster:
            if (WebClusterPage::DownloadWebCluster(fetch, url_, file_))
                emit WebSpotsDownloaded(file_);
            else
                qCInfo(lcLookup, "The web cluster page held no spot list");
            break;
        case Mode::SendSpot: {
            QString error;
            const bool sent = WebClusterPage::SendWebSpot(fetch, url_, spot_, &error);
            emit SpotSent(sent, error);
            break;
        }
        }
    } catch (...) {
        emit SearchError(QStringLiteral("Search Error: ") + CurrentExceptionText());
    }
}
