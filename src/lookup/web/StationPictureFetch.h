#pragma once

#include "lookup/web/WebCallbookSettings.h"
#include "platform/HttpResult.h"

#include <QString>

#include <functional>

// The station picture of one call, fetched on a worker into the picture
// folder. A download goes to a temporary file that replaces the call's
// picture only once it is complete and reads as an image; a banner (exactly
// 468 by 60 pixels) counts as no picture. Sources, in order: the picture
// address on the call's page of a call-book site, then HamQTH, the QRZ
// picture host (then QRZ.com's XML service) and the Russian call book, each
// while its switch is on.
class StationPictureFetch {
public:
    using Fetch = std::function<HttpResult(const QString& url)>;
    // Progress codes as the window shows them.
    enum Code { Checking = 0, NoPicture = 1, Drawn = 2, Finished = 3, BadPicture = -2 };
    using Progress = std::function<void(int code)>;

    struct Request {
        QString Call;
        QString BaseCall;        // lower case
        QString FilePath;        // the call's picture in the folder
        bool ShowDialog = false; // from a search result: the cache is not used
        bool LoadImage = true;   // download at all
    };

    StationPictureFetch(WebCallbookSettings settings, Fetch fetch, Progress progress);

    // True when a usable picture is at the request's file path.
    bool Run(const Request& request);
    // The address the picture came from; empty for a cached one.
    QString Url() const { return url_; }
    // Set when a picture service rejected the login: its name.
    QString RejectedService() const { return rejected_; }
    const WebCallbookSettings& Settings() const { return settings_; }

    // The file holds a usable picture; a banner or a file that is no image
    // is deleted (BadPicture reported for the latter).
    bool CheckPictureFile(const QString& path);

    QString PictureUrlFromQthPage(const QString& baseCall);
    QString PictureUrlFromHamQth(const QString& baseCall);
    QString PictureUrlFromQrzXml(const QString& baseCall);

    static QString FirstPictureAddress(const QString& page, const QString& qrzPictureHost,
                                       const QString& baseCall);

private:
    bool Download(const QString& url, const QString& path);

    WebCallbookSettings settings_;
    Fetch fetch_;
    Progress progress_;
    QString url_;
    QString rejected_;
};
