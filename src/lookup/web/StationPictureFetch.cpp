/*
 * Gets a station's picture into a local file, from the saved copy or from several web sources
 * asked in turn. Run takes an address from each source, Download fetches and stores the image, and
 * CheckPictureFile reads it back from disk; the first source to pass ends the search. url_ holds
 * the address of the picture just stored and rejected_ the service that refused the login. Session
 * keys won by the two XML searches go back into settings_ for the next request.
 */
#include "lookup/web/StationPictureFetch.h"

#include "lookup/web/WebCallbookSearch.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

namespace {

// Exactly this size, both ways, counts as no picture.
bool IsBanner(const QImage& image) {
    return image.width() == 468 && image.height() == 60;
}

// Percent-encodes a value for an address but leaves '/' alone: "K1ABC/P" stays as it is, a space
// becomes "%20".
QString Q(const QString& value) {
    return QString::fromLatin1(QUrl::toPercentEncoding(value, "/"));
}

} // namespace

StationPictureFetch::StationPictureFetch(WebCallbookSettings settings, Fetch fetch, Progress progress)
    : settings_(std::move(settings)), fetch_(std::move(fetch)), progress_(std::move(progress)) {}

// Deletes a file that is unreadable or a banner, so that a later Run does not take it for a
// picture. A missing file gives false without a further report.
bool StationPictureFetch::CheckPictureFile(const QString& path) {
    progress_(Checking);
    if (!QFile::exists(path))
        return false;
    const QImage image(path);
    if (image.isNull()) {
        progress_(BadPicture);
        QFile::remove(path);
        return false;
    }
    if (IsBanner(image)) {
        progress_(NoPicture);
        QFile::remove(path);
        return false;
    }
    return true;
}

bool StationPictureFetch::Download(const QString& url, const QString& path) {
    if (url.isEmpty())
        return false;
    const QUrl address(url);
    // Only web addresses are followed, whatever a page names.
    if (address.scheme() != QStringLiteral("http") && address.scheme() != QStringLiteral("https"))
        return false;
    const HttpResult reply = fetch_(url);
    if (!reply.Ok || reply.Body.isEmpty())
        return false;
    // Decoded in memory before anything is written, so an error page or a banner does not
    // overwrite the file at path.
    const QImage image = QImage::fromData(reply.Body);
    if (image.isNull() || IsBanner(image))
        return false;
    // The old file is replaced at the commit; a short write leaves it as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(reply.Body) != reply.Body.size() || !file.commit())
        return false;
    // Set once the file is stored, because Run takes url_ as proof that this address need not be
    // fetched again.
    url_ = url;
    return true;
}

bool StationPictureFetch::Run(const Request& request) {
    url_.clear();
    // Without LoadImage nothing is fetched or checked; the answer is whether the file is there.
    if (!request.LoadImage)
        return QFile::exists(request.FilePath);
    // With ShowDialog the saved picture is passed over and the sources are asked anew.
    if (!request.ShowDialog && CheckPictureFile(request.FilePath))
        return true;
    const QString base = request.BaseCall;
    const QString last = base.right(1);
    // Each entry runs when its turn comes, so a source after the successful one costs no request.
    // An empty address means the source has nothing or is switched off.
    const std::function<QString()> sources[] = {
        [&] { return PictureUrlFromQthPage(base); },
        [&] { return settings_.SearchHamQth ? PictureUrlFromHamQth(base) : QString(); },
        [&] {
            if (!settings_.SearchQrzXml)
                return QString();
            // The folder is the last character of the call: K1ABC gives "/C/K1ABC/K1ABC.jpg" after
            // the host.
            const QString direct = settings_.QrzPictureHost + QLatin1Char('/') + Q(last) + QLatin1Char('/') +
                                   Q(base) + QLatin1Char('/') + Q(base) + QStringLiteral(".jpg");
            // Tried first because it needs no login. On success the picture is already stored and
            // url_ is set.
            if (Download(direct, request.FilePath))
                return direct;
            return PictureUrlFromQrzXml(base);
        },
        [&] {
            return settings_.SearchRuCallbook ? settings_.RuPhotoHost + QStringLiteral("/database/photo/") +
                                                    Q(base) + QStringLiteral(".jpg")
                                              : QString();
        },
    };
    for (const auto& source : sources) {
        const QString url = source();
        if (url.isEmpty())
            continue;
        // The first test spares a second fetch of a picture that its source has already stored.
        if ((url_ == url || Download(url, request.FilePath)) && CheckPictureFile(request.FilePath))
            return true;
        // Cleared so that the address of a rejected picture is not left as the result.
        url_.clear();
    }
    return false;
}

QString StationPictureFetch::FirstPictureAddress(const QString& page, const QString& qrzPictureHost,
                                                 const QString& baseCall) {
    const QString last = baseCall.right(1);
    // Escaping keeps the dots of the host literal. After the call come one or more slashes, a name
    // and a three-character ending, so "/C/K1ABC//K1ABC.jpg" fits too. Without a match the result
    // is empty.
    const QRegularExpression pattern(
        QRegularExpression::escape(qrzPictureHost + QLatin1Char('/') + last + QLatin1Char('/') + baseCall) +
            QStringLiteral("/+\\w+\\.\\w{3}"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(page).captured(0);
}

QString StationPictureFetch::PictureUrlFromQthPage(const QString& baseCall) {
    const HttpResult reply =
        fetch_(settings_.QthPageHost + QStringLiteral("/callsign.php?cs=") + Q(baseCall));
    if (!reply.Ok)
        return {};
    return FirstPictureAddress(QString::fromUtf8(reply.Body), settings_.QrzPictureHost, baseCall);
}

QString StationPictureFetch::PictureUrlFromHamQth(const QString& baseCall) {
    if (settings_.HamQTHUserName.isEmpty() || settings_.HamQTHPassword.isEmpty())
        return {};
    // Works on a copy with the other call books switched off.
    WebCallbookSettings only = settings_;
    only.SearchRuCallbook = only.SearchQrzXml = only.SearchRicCallbook = only.SearchUarlCallbook = false;
    QByteArray picture;
    // The search runs through a fetch that also reads the picture tag of every reply. Each reply
    // overwrites the last, so the final one counts.
    WebCallbookSearch search(only, [&](const QString& url) {
        HttpResult reply = fetch_(url);
        picture = WebCallbookSearch::XmlTagValue(QStringLiteral("picture"), reply.Body).toUtf8();
        return reply;
    });
    const bool found = search.SearchHamQth(baseCall);
    // Copied back even when the call was not found, so a session key obtained on the way is kept.
    settings_.HamQTHKey = search.Settings().HamQTHKey;
    if (search.Result().ErrorText == QStringLiteral("Wrong user name or password"))
        rejected_ = QStringLiteral("HamQTH");
    // An address seen on the way is dropped if the search itself failed.
    return found ? QString::fromUtf8(picture).trimmed() : QString();
}

// Works like the HamQTH search, but takes the image tag and keeps the QRZ.com key.
QString StationPictureFetch::PictureUrlFromQrzXml(const QString& baseCall) {
    if (settings_.QRZCOMUserName.isEmpty() || settings_.QRZCOMPassword.isEmpty())
        return {};
    WebCallbookSettings only = settings_;
    QByteArray picture;
    WebCallbookSearch search(only, [&](const QString& url) {
        HttpResult reply = fetch_(url);
        picture = WebCallbookSearch::XmlTagValue(QStringLiteral("image"), reply.Body).toUtf8();
        return reply;
    });
    const bool found = search.SearchQrzXml(baseCall);
    settings_.QRZCOMKey = search.Settings().QRZCOMKey;
    // Compares the beginning only, so whatever follows in the message does not matter.
    if (search.Result().ErrorText.startsWith(QStringLiteral("Username unknown")))
        rejected_ = QStringLiteral("QRZ.com");
    return found ? QString::fromUtf8(picture).trimmed() : QString();
}
