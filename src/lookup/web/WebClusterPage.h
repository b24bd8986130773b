#pragma once

#include "platform/HttpResult.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <functional>

// The web DX cluster: its spot page turned into the spot file DxClaster.dat,
// and one spot sent to it.
class WebClusterPage {
public:
    using Fetch = std::function<HttpResult(const QString& url)>;

    struct Spot {
        QString OwnCall;
        QString DxCall;
        QString Freq; // kHz, '.' as the decimal separator
        QString Info;
    };

    // The lines of the page's "<PRE>" block kept for the spot file: first the
    // rest of the "<PRE>" line, then every line that holds a spot once its
    // tags are removed and "&gt;"/"&lt;" decoded (a '.' at column 21 between
    // digits). Nothing when no "<PRE>" block is closed by "</PRE>".
    static std::optional<QStringList> SpotLines(const QString& page);

    // Fetches the page and, when it holds a spot block, replaces the spot
    // file with it. False leaves the file as it was.
    static bool DownloadWebCluster(const Fetch& fetch, const QString& pageUrl, const QString& spotFile);

    // The address that submits the spot to host; empty when the own call, the
    // DX call or the frequency is blank. Control characters are dropped and
    // every value is percent-encoded.
    static QString SpotUrl(const QString& host, const Spot& spot);
    // Sends the spot; true only when the cluster accepted the request. On
    // failure error tells why.
    static bool SendWebSpot(const Fetch& fetch, const QString& host, const Spot& spot, QString* error);

    static constexpr char SpotFileName[] = "DxClaster.dat";
    static QString DefaultPageUrl();
    static QString DefaultSpotHost();
};
