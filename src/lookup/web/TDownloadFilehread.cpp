/*
 * Runs one StationPictureFetch on a worker thread and turns its progress, its renewed session keys
 * and its result into signals.
 */
#include "lookup/web/TDownloadFilehread.h"

#include "lookup/LookupLogging.h"
#include "platform/CurrentExceptionText.h"

TDownloadFilehread::TDownloadFilehread(const StationPictureFetch::Request& request,
                                       const WebCallbookSettings& settings, QObject* parent)
    : CancellableThread(parent), request_(request), settings_(settings) {
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

// Stop comes here because run() uses request_ and settings_, which are gone before the base
// destructor starts.
TDownloadFilehread::~TDownloadFilehread() {
    Stop();
}

void TDownloadFilehread::run() {
    const int timeout = settings_.TimeoutMs;
    StationPictureFetch fetch(
        settings_, [this, timeout](const QString& url) { return Get(url, timeout); },
        [this](int code) { emit PictureState(code); });
    bool found = false;
    try {
        found = fetch.Run(request_);
    } catch (...) {
        // The error leaves found false, and unless cancelled PictureReady still goes out, so the
        // receiver is not left waiting.
        qCWarning(lcLookup, "Picture of %s: %s", qUtf8Printable(request_.Call),
                  qUtf8Printable(CurrentExceptionText()));
    }
    // The fetch works on its own copy of the settings, so a differing key is one it renewed.
    if (fetch.Settings().HamQTHKey != settings_.HamQTHKey)
        emit SessionKeyRenewed(QStringLiteral("HamQTHKey"), fetch.Settings().HamQTHKey);
    if (fetch.Settings().QRZCOMKey != settings_.QRZCOMKey)
        emit SessionKeyRenewed(QStringLiteral("QRZCOMKey"), fetch.Settings().QRZCOMKey);
    // A cancelled fetch found nothing worth telling: the call may still have a picture.
    if (Cancelled())
        return;
    emit PictureReady(found, fetch.Url(), fetch.RejectedService());
}
