/*
 * Collects what a call-book search needs from three places: switches and hosts from the main
 * window's stored values, user names and passwords from the log's configuration, and session keys
 * from the secret store. Read builds the whole set at once, including the table of country
 * prefixes. SaveKey writes a session key back under the same name from which Read fetches it.
 */
#include "lookup/web/WebCallbookSettings.h"

#include "data/log/LogConfig.h"
#include "data/settings/SecretStore.h"
#include "reference/ReferenceLists.h"
#include "reference/TPrefixList.h"
#include "widgets/FormStorage.h"

namespace {

const QString kMainWindow = QStringLiteral("TfmEditNewQso");

// Session keys are as good as a password while they live.
QString KeySecretName(const QString& name) {
    // Shared by Read and SaveKey, so a key is found again under the name it was saved with:
    // "HamQTHKey" becomes "webcallbook/HamQTHKey".
    return QStringLiteral("webcallbook/") + name;
}

// The keys are also the names under which the hosts are stored, so one name serves for both
// lookups in Read. A name not listed gives an empty string.
const QHash<QString, QString>& DefaultHosts() {
    static const QHash<QString, QString> hosts{
        {QStringLiteral("RuCallbookHost"), QStringLiteral("https://www.qrz.ru")},
        {QStringLiteral("HamQthHost"), QStringLiteral("https://www.hamqth.com")},
        {QStringLiteral("QrzXmlHost"), QStringLiteral("https://xmldata.qrz.com")},
        {QStringLiteral("RicCallbookHost"), QStringLiteral("https://www.ric.ru")},
        {QStringLiteral("UarlCallbookHost"), QStringLiteral("https://www.uarl.com.ua")},
        {QStringLiteral("QthPageHost"), QStringLiteral("https://www.hamcall.net")},
        {QStringLiteral("QrzPictureHost"), QStringLiteral("https://files.qrz.com")},
        {QStringLiteral("RuPhotoHost"), QStringLiteral("https://www.qrz.ru")},
    };
    return hosts;
}

} // namespace

QString WebCallbookSettings::DefaultHost(const QString& settingName) {
    return DefaultHosts().value(settingName);
}

WebCallbookSettings WebCallbookSettings::Read(const FormStorage& storage, const LogConfig& log,
                                              const SecretStore& secrets) {
    WebCallbookSettings s;
    const auto flag = [&](const char* name) {
        // A switch that was never stored counts as on.
        return storage.ReadValue(kMainWindow, QLatin1String(name), true).toBool();
    };
    const auto host = [&](const char* name) {
        const QString key = QLatin1String(name);
        QString value = storage.ReadValue(kMainWindow, key, DefaultHost(key)).toString().trimmed();
        while (value.endsWith(QLatin1Char('/')))
            value.chop(1);
        return value.isEmpty() ? DefaultHost(key) : value;
    };
    s.SearchRuCallbook = flag("SearchRuCallbook");
    s.SearchHamQth = flag("SearchHamQth");
    s.SearchQrzXml = flag("SearchQrzXml");
    s.SearchRicCallbook = flag("SearchRicCallbook");
    s.SearchUarlCallbook = flag("SearchUarlCallbook");
    s.RuCallbookHost = host("RuCallbookHost");
    s.HamQthHost = host("HamQthHost");
    s.QrzXmlHost = host("QrzXmlHost");
    s.RicCallbookHost = host("RicCallbookHost");
    s.UarlCallbookHost = host("UarlCallbookHost");
    s.QthPageHost = host("QthPageHost");
    s.QrzPictureHost = host("QrzPictureHost");
    s.RuPhotoHost = host("RuPhotoHost");
    s.HamQTHUserName = log.HamQTHUserName;
    s.HamQTHPassword = log.HamQTHPassword;
    s.QRZCOMUserName = log.QRZCOMUserName;
    s.QRZCOMPassword = log.QRZCOMPassword;
    s.HamQTHKey = secrets.Read(KeySecretName(QStringLiteral("HamQTHKey")));
    s.QRZCOMKey = secrets.Read(KeySecretName(QStringLiteral("QRZCOMKey")));
    s.ArrlPrefixOfDxcc = ArrlPrefixes(CountryPrefixes());
    return s;
}

QHash<QString, QString> WebCallbookSettings::ArrlPrefixes(const TPrefixList& countries) {
    QHash<QString, QString> prefixes;
    // DXCC numbers start at 1 and kMaxDxcc itself is included. Keys are plain decimal text such as
    // "54", without leading zeros, and numbers without a prefix get no entry.
    for (int dxcc = 1; dxcc <= TPrefixList::kMaxDxcc; ++dxcc) {
        if (const QString& prefix = countries.DxccRow(dxcc).ARRLPrefix; !prefix.isEmpty())
            prefixes.insert(QString::number(dxcc), prefix);
    }
    return prefixes;
}

void WebCallbookSettings::SaveKey(SecretStore& secrets, const QString& name, const QString& key) {
    secrets.Write(KeySecretName(name), key);
}
