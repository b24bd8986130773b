#pragma once

#include <QHash>
#include <QString>

class FormStorage;
class SecretStore;
class TPrefixList;
struct LogConfig;

// What one web search needs, read on the user-interface thread before the
// worker starts, so the worker never touches the settings: the five source
// switches, each service's address (settings, so a test can point them at
// its own server), the current log's logins and the stored session keys.
struct WebCallbookSettings {
    bool SearchRuCallbook = true;
    bool SearchHamQth = true;
    bool SearchQrzXml = true;
    bool SearchRicCallbook = true;
    bool SearchUarlCallbook = true;

    QString RuCallbookHost;
    QString HamQthHost;
    QString QrzXmlHost;
    QString RicCallbookHost;
    QString UarlCallbookHost;
    // Picture sources: a call-book site's call page, the QRZ picture host,
    // the Russian call book's photos.
    QString QthPageHost;
    QString QrzPictureHost;
    QString RuPhotoHost;

    QString HamQTHUserName;
    QString HamQTHPassword;
    QString HamQTHKey;
    QString QRZCOMUserName;
    QString QRZCOMPassword;
    QString QRZCOMKey;

    // DXCC entity number -> ARRL prefix, for HamQTH's "adif" tag.
    QHash<QString, QString> ArrlPrefixOfDxcc;

    int TimeoutMs = 20000;

    // The main window's stored switches and addresses, the log's logins and
    // the session keys of the secret store.
    static WebCallbookSettings Read(const FormStorage& storage, const LogConfig& log,
                                    const SecretStore& secrets);
    // A new session key is kept for the next search.
    static void SaveKey(SecretStore& secrets, const QString& name, const QString& key);

    static QString DefaultHost(const QString& settingName);
    // The ARRL prefix of every DXCC number of the country table, a copy the worker may read.
    static QHash<QString, QString> ArrlPrefixes(const TPrefixList& countries);
};
