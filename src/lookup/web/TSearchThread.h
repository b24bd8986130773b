#pragma once

#include "lookup/web/TWebCallbookResult.h"
#include "lookup/web/WebCallbookSettings.h"
#include "lookup/web/WebClusterPage.h"

#include "platform/CancellableThread.h"

#include <functional>

// The worker of the main window's web work, one at a time: the web call-book
// search of a call, the download of the web cluster's spot page into the spot
// file, or the submission of one spot. Everything it finds goes back to the
// user-interface thread by queued signals; it reads nothing there while it
// runs. It deletes itself once it has finished; deleted or cancelled while it
// runs, it drops the request it waits for and ends.
class TSearchThread : public CancellableThread {
    Q_OBJECT
public:
    using Fetch = std::function<HttpResult(const QString& url)>;
    ~TSearchThread() override;

    // A call-book search of call.
    static TSearchThread* Search(const QString& call, const WebCallbookSettings& settings, QObject* parent);
    // The spot page into spotFile.
    static TSearchThread* DownloadWebCluster(const QString& pageUrl, const QString& spotFile,
                                             QObject* parent);
    // One spot to host.
    static TSearchThread* SendWebSpot(const QString& host, const WebClusterPage::Spot& spot, QObject* parent);

    // A request waited for on a pool thread, for a run outside a worker.
    static HttpResult WaitForGet(const QString& url, int timeoutMs);

signals:
    // After each web call-book source asked.
    void CallbookResult(const TWebCallbookResult& result);
    // A session key that the search had to renew ("HamQTHKey", "QRZCOMKey").
    void SessionKeyRenewed(const QString& name, const QString& key);
    // The spot file was written.
    void WebSpotsDownloaded(const QString& spotFile);
    void SpotSent(bool sent, const QString& error);
    // An error that ended the work.
    void SearchError(const QString& message);

protected:
    void run() override;

private:
    enum class Mode { Callbook, WebCluster, SendSpot };
    TSearchThread(Mode mode, QObject* parent);

    Mode mode_;
    QString call_;
    WebCallbookSettings settings_;
    QString url_;
    QString file_;
    WebClusterPage::Spot spot_;
};
