#include "cluster/spots/SpotFilterSettings.h"

#include "cluster/ClusterSettingsKeys.h"
#include "data/settings/TIni.h"
#include "widgets/FormStorage.h"

namespace Keys = ClusterSettingsKeys;

SpotFilterSettings::SpotFilterSettings()
    : PhoneMode(Keys::DefaultPhoneMode), CwMode(Keys::DefaultCWMode), OtherMode(Keys::DefaultOtherMode) {}

bool SpotFilterSettings::ModeTaken(const QString& mode) const {
    const QString key = QLatin1Char(':') + mode.toUpper() + QLatin1Char(':');
    const auto inGroup = [&key](const QString& group) { return group.toUpper().contains(key); };
    if (!Phone && inGroup(PhoneMode))
        return false;
    if (!Cw && inGroup(CwMode))
        return false;
    if (!Other && inGroup(OtherMode))
        return false;
    return true;
}

SpotFilterSettings SpotFilterSettings::Read(const TIni& mainIni, const FormStorage& storage) {
    SpotFilterSettings s;
    const QString window(Keys::MainWindow);
    const auto checked = [&](QLatin1StringView item, bool byDefault) {
        return storage.ReadValue(window, item + Keys::CheckedSuffix, byDefault).toBool();
    };
    s.ShowTableData = checked(Keys::cbShowTelnetTableData, true);
    s.DoNotShowRepeated = checked(Keys::DonotshowrepeatedQSOs1, false);
    s.ShowQslInfo = checked(Keys::ShowQSLinfo, true);
    if (checked(Keys::Showonlynewcountries1, false))
        s.Only = ShowOnly::NewCountries;
    else if (checked(Keys::ShowonlyneededQSL1, false))
        s.Only = ShowOnly::NeededQsl;
    s.HideDuplicates = checked(Keys::Hideduplicatespots, true);
    s.Statistic = checked(Keys::cbTelnet_Statistic, true);
    const QString section(Keys::SetupTelnet);
    s.Phone = mainIni.ReadBool(section, Keys::WWW_DX_Phone, true);
    s.Cw = mainIni.ReadBool(section, Keys::WWW_DX_CW, true);
    s.Other = mainIni.ReadBool(section, Keys::WWW_DX_Other, true);
    s.PhoneMode = mainIni.ReadString(section, Keys::PhoneMode, s.PhoneMode);
    s.CwMode = mainIni.ReadString(section, Keys::CWMode, s.CwMode);
    s.OtherMode = mainIni.ReadString(section, Keys::OtherMode, s.OtherMode);
    s.DeleteSpotsOlder =
        storage.ReadValue(window, Keys::DeleteSpotsOlder, Keys::DefaultDeleteSpotsOlder).toInt();
    return s;
}
