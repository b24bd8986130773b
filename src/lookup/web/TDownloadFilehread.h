#pragma once

#include "lookup/web/StationPictureFetch.h"

#include "platform/CancellableThread.h"

// The worker that fetches one station picture (StationPictureFetch) and tells
// the window its progress by queued signals. It deletes itself when done;
// deleted or cancelled while it runs, it drops the request it waits for and ends.
class TDownloadFilehread : public CancellableThread {
    Q_OBJECT
public:
    TDownloadFilehread(const StationPictureFetch::Request& request, const WebCallbookSettings& settings,
                       QObject* parent);
    ~TDownloadFilehread() override;

signals:
    void PictureState(int code);
    // found: a usable picture is at the request's file path; url: where it came from.
    void PictureReady(bool found, const QString& url, const QString& rejectedService);
    void SessionKeyRenewed(const QString& name, const QString& key);

protected:
    void run() override;

private:
    StationPictureFetch::Request request_;
    WebCallbookSettings settings_;
};
