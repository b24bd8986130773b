#include "lookup/web/TDownloadFilehread.h"

#include "lookup/LookupLogging.h"
#include "lookup/web/TSearchThread.h"
#include "platform/CurrentExceptionText.h"

TDownloadFilehread::TDownloadFilehread(const StationPictureFetch::Request& request,
                                       const WebCallbookSettings& settings, QObject* parent)
    : QThread(parent), request_(request), settings_(settings) {
    connect(this, &QThread::finished, this, &QObject::deleteLater);
}

void TDownloadFilehread::run() {
    const int timeout = settings_.TimeoutMs;
    StationPictureFetch fetch(
        settings_, [timeout](const QString& url) { return TSearchThread::WaitForGet(url, timeout); },
        [this](int code) { emit PictureState(code); });
    bool found = false;
    try {
        found = fetch.Run(request_);
    } catch (...) {
        qCWarning(lcLookup, "Picture of %s: %s", qUtf8Printable(request_.Call),
                  qUtf8Printable(CurrentExceptionText()));
    }
    if (fetch.Settings().HamQTHKey != settings_.HamQTHKey)
        emit SessionKeyRenewed(QStringLiteral("HamQTHKey"), fetch.Settings().HamQTHKey);
    if (fetch.Settings().QRZCOMKey != settings_.QRZCOMKey)
        emit SessionKeyRenewed(QStringLiteral("QRZCOMKey"), fetch.Settings().QRZCOMKey);
    emit PictureReady(found, fetch.Url(), fetch.RejectedService());
}
