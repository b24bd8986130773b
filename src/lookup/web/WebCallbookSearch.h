#pragma once

#include "lookup/web/TWebCallbookResult.h"
#include "lookup/web/WebCallbookSettings.h"
#include "platform/HttpResult.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <optional>

// The web call-book search of one call: up to five services asked in a fixed
// order (the Russian call book, HamQTH, QRZ.com's XML service, the RIC and the
// UARL call-book sites), each only while its switch is on, stopping at the
// first that answers with a station. A source that cannot be reached, answers
// with an error page or answers nothing usable has not answered: the next one
// is asked. Runs on a worker: every request waits for its reply through fetch.
// Call signs, logins and keys go into the query percent-encoded, and the
// address a result shows has the password and the session key masked.
class WebCallbookSearch {
public:
    using Fetch = std::function<HttpResult(const QString& url)>;
    using Report = std::function<void(const TWebCallbookResult& result)>;

    WebCallbookSearch(WebCallbookSettings settings, Fetch fetch);

    // Asks the sources in order; report gets the result after each source asked.
    void Run(const QString& call, const Report& report);

    bool SearchRuCallbook(const QString& call);
    bool SearchHamQth(const QString& call);
    bool SearchQrzXml(const QString& call);
    bool SearchRicCallbook(const QString& call);
    bool SearchUarlCallbook(const QString& call);

    const TWebCallbookResult& Result() const { return result_; }
    // The session keys after the search: renewed ones included.
    const WebCallbookSettings& Settings() const { return settings_; }
    bool HamQthKeyRenewed() const { return hamQthKeyRenewed_; }
    bool QrzKeyRenewed() const { return qrzKeyRenewed_; }

    // The text of the first element named tag (letter case counts) in an XML
    // reply, entities decoded; empty when there is none or the reply is no XML.
    static QString XmlTagValue(const QString& tag, const QByteArray& reply);
    // Whether the reply is XML whose root element is named root.
    static bool IsXmlWithRoot(const QByteArray& reply, const QString& root);
    // The texts between '>' and the next '<', trimmed, empty ones left out.
    static QStringList PageItems(const QString& block);

    // The two-line text of a service without a login.
    static QString BlankLoginText(const QString& service);

private:
    HttpResult Get(const QString& url, const QString& shownUrl);
    HttpResult Get(const QString& url) { return Get(url, url); }
    void ClearResults(const QString& call);
    void NotInDatabase(const QString& call, const QString& service);
    // A reply that failed or came empty; always false.
    bool NoAnswer(const QString& service, const HttpResult& reply);
    // An XML service with a session key: the query made with the stored key,
    // and when the service has no session for it, one login and the query
    // once more. The reply of the query, or nothing with ErrorText set.
    struct XmlSession {
        QString Service;
        QString Root;
        QString ErrorTag;
        QString KeyTag;
        std::array<QString, 2> Query; // before and after the key
        std::array<QString, 2> Login; // before and after the password
        QString Password;
        QString* Key;
        bool* Renewed;
        std::function<bool(const QString& error)> SessionEnded;
    };
    std::optional<QByteArray> SessionReply(const XmlSession& session);

    WebCallbookSettings settings_;
    Fetch fetch_;
    TWebCallbookResult result_;
    bool hamQthKeyRenewed_ = false;
    bool qrzKeyRenewed_ = false;
};
