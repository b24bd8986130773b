#pragma once

#include <QString>

#include <functional>

class QWidget;

// What the country-file information window needs from the download side:
// the stored address and Last-Modified text of the last download (main
// window's settings "CTYdatURL" and "CTYdat"), the server's Last-Modified
// text, and the download window. Start-up installs the real one; until then
// a silent stand-in answers empty texts and opens nothing.
class CtyUpdateService {
public:
    virtual ~CtyUpdateService() = default;
    virtual QString StoredUrl() const = 0;
    virtual QString StoredLastModified() const = 0;
    // Asks the server for the address's Last-Modified text; `answer` follows
    // from the event loop (an empty text when the server gave none), never
    // while the caller waits.
    virtual void AskServerLastModified(const QString& url, std::function<void(const QString&)> answer) = 0;
    // Opens the CTY.DAT download window modally over `parent`.
    virtual void OpenDownloadWindow(QWidget* parent) = 0;

    // The installed service; never null.
    static CtyUpdateService& Current();
    // Installs `service` (not owned); null restores the stand-in.
    static void Install(CtyUpdateService* service);
};
