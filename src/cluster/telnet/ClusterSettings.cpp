#include "cluster/telnet/ClusterSettings.h"

#include "cluster/ClusterSettingsKeys.h"
#include "data/settings/SecretStore.h"
#include "data/settings/TIni.h"
#include "lookup/web/WebClusterPage.h"
#include "widgets/FormStorage.h"

#include <QUrl>

#include <algorithm>

namespace Keys = ClusterSettingsKeys;

namespace WebClusterAddress {

const std::array<SpotKind, 7>& SpotKinds() {
    static const std::array<SpotKind, 7> kinds{{
        {QStringLiteral("All modes and frequencies"), 1},
        {QStringLiteral("All modes, HF only"), 2},
        {QStringLiteral("All modes, VHF only"), 3},
        {QStringLiteral("CW only, HF only"), 500},
        {QStringLiteral("Phone only, HF only"), 501},
        {QStringLiteral("CW only, VHF only"), 502},
        {QStringLiteral("Phone only, VHF only"), 503},
    }};
    return kinds;
}

QString Build(int count, int rangeCode, const QString& typed) {
    QString page = WebClusterPage::DefaultSpotHost() + QStringLiteral("/DxSpots.aspx");
    const QUrl url(typed.trimmed(), QUrl::StrictMode);
    if (url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
        !url.host().isEmpty()) {
        QUrl typedPage = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
        if (typedPage.path().isEmpty() || typedPage.path() == QLatin1String("/"))
            typedPage.setPath(QStringLiteral("/DxSpots.aspx"));
        page = typedPage.toString();
    }
    return page + QStringLiteral("?count=") + QString::number(count) + QStringLiteral("&range=") +
           QString::number(rangeCode);
}

namespace {

std::optional<int> Digits(const QString& text) {
    if (text.isEmpty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](QChar ch) { return ch >= '0' && ch <= '9'; }))
        return std::nullopt;
    return text.toInt();
}

} // namespace

Parts Parse(const QString& address) {
    Parts parts;
    const qsizetype count = address.indexOf(QLatin1String("count="));
    const qsizetype range = address.indexOf(QLatin1String("&range="));
    if (count < 0 || range < 0)
        return parts;
    const qsizetype countStart = count + 6;
    parts.Count = Digits(address.mid(countStart, range - countStart));
    if (!parts.Count)
        return parts;
    if (const std::optional<int> code = Digits(address.mid(range + 7))) {
        const auto& kinds = SpotKinds();
        const auto found =
            std::find_if(kinds.begin(), kinds.end(), [&](const SpotKind& kind) { return kind.RangeCode == *code; });
        if (found != kinds.end())
            parts.KindRow = int(found - kinds.begin());
    }
    return parts;
}

} // namespace WebClusterAddress

QString ClusterSettings::DefaultWebAddress() {
    return WebClusterAddress::Build(25, 1);
}

ClusterSettings ClusterSettings::Read(const TIni& ini, const FormStorage& storage, SecretStore& secrets,
                                      qint32 textColor) {
    ClusterSettings s;
    const QString& section = Keys::SetupTelnet;
    if (const QString old = ini.ReadString(section, Keys::TelnetPassword, QString()); !old.isEmpty()) {
        if (secrets.Write(Keys::PasswordSecret, old))
            ini.WriteString(section, Keys::TelnetPassword, QString());
    }
    s.TelnetPassword = secrets.Read(Keys::PasswordSecret);
    s.TelnetLogin = ini.ReadString(section, Keys::TelnetLogin, QString());
    s.CWMode = ini.ReadString(section, Keys::CWMode, Keys::DefaultCWMode);
    s.PhoneMode = ini.ReadString(section, Keys::PhoneMode, Keys::DefaultPhoneMode);
    s.OtherMode = ini.ReadString(section, Keys::OtherMode, Keys::DefaultOtherMode);
    const auto flag = [&](const QString& key, bool& value, qint32& color) {
        value = ini.ReadBool(section, key, true);
        color = ini.ReadInteger(section, key + Keys::ColorSuffix, textColor);
    };
    flag(Keys::WWW_DX_CW, s.WWW_DX_CW, s.WWW_DX_CWColor);
    flag(Keys::WWW_DX_Phone, s.WWW_DX_Phone, s.WWW_DX_PhoneColor);
    flag(Keys::WWW_DX_Other, s.WWW_DX_Other, s.WWW_DX_OtherColor);
    const QString& window = Keys::MainWindow;
    s.DeleteSpotsOlder = std::clamp(
        storage.ReadValue(window, Keys::DeleteSpotsOlder, Keys::DefaultDeleteSpotsOlder).toInt(), 1, 100);
    s.HttpDxClasterNew = storage.ReadValue(window, Keys::HttpDxClasterNew, DefaultWebAddress()).toString();
    s.AutoDisconnectDialUp = storage.ReadValue(window, Keys::AutoDisconnectDialUp, false).toBool();
    return s;
}

bool ClusterSettings::Write(const TIni& ini, FormStorage& storage, SecretStore& secrets) const {
    const QString& section = Keys::SetupTelnet;
    bool ok = true;
    ok &= ini.WriteString(section, Keys::TelnetLogin, TelnetLogin);
    if (TelnetPassword.isEmpty())
        secrets.Remove(Keys::PasswordSecret);
    else
        ok &= secrets.Write(Keys::PasswordSecret, TelnetPassword);
    ok &= ini.WriteString(section, Keys::CWMode, CWMode);
    ok &= ini.WriteString(section, Keys::PhoneMode, PhoneMode);
    ok &= ini.WriteString(section, Keys::OtherMode, OtherMode);
    const auto flag = [&](const QString& key, bool value, qint32 color) {
        ok &= ini.WriteBool(section, key, value);
        ok &= ini.WriteInteger(section, key + Keys::ColorSuffix, color);
    };
    flag(Keys::WWW_DX_CW, WWW_DX_CW, WWW_DX_CWColor);
    flag(Keys::WWW_DX_Phone, WWW_DX_Phone, WWW_DX_PhoneColor);
    flag(Keys::WWW_DX_Other, WWW_DX_Other, WWW_DX_OtherColor);
    const QString& window = Keys::MainWindow;
    storage.SaveValue(window, Keys::DeleteSpotsOlder, std::clamp(DeleteSpotsOlder, 1, 100));
    storage.SaveValue(window, Keys::HttpDxClasterNew, HttpDxClasterNew);
    storage.SaveValue(window, Keys::AutoDisconnectDialUp, AutoDisconnectDialUp);
    return ok;
}
