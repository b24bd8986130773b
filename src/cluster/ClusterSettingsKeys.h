#pragma once

#include <QLatin1StringView>

// Where the cluster client keeps its settings: sections and keys of the main
// window's INI file and stored values of the main window's settings store.
namespace ClusterSettingsKeys {

// The main window's INI file.
inline constexpr QLatin1StringView SetupTelnet{"SetupTelnet"};
inline constexpr QLatin1StringView CWMode{"CWMode"};
inline constexpr QLatin1StringView PhoneMode{"PhoneMode"};
inline constexpr QLatin1StringView OtherMode{"OtherMode"};
inline constexpr QLatin1StringView WWW_DX_CW{"WWW_DX_CW"};
inline constexpr QLatin1StringView WWW_DX_Phone{"WWW_DX_Phone"};
inline constexpr QLatin1StringView WWW_DX_Other{"WWW_DX_Other"};

inline constexpr QLatin1StringView DefaultCWMode{":CW:"};
inline constexpr QLatin1StringView DefaultPhoneMode{":AM:FM:SSB:"};
inline constexpr QLatin1StringView DefaultOtherMode{
    ":BPSK31:QPSK31:FSK31:RTTY:PACKET:AMTOR:PACTOR:MFSK:HELL:THROB:FAX:SSTV:MT63:"};

// The main window's settings store (window "TfmEditNewQso").
inline constexpr QLatin1StringView MainWindow{"TfmEditNewQso"};
inline constexpr QLatin1StringView DeleteSpotsOlder{"DeleteSpotsOlder"};
inline constexpr int DefaultDeleteSpotsOlder = 5;
inline constexpr QLatin1StringView CWifSound{"CWifSound"};
inline constexpr QLatin1StringView CWSpeed{"CWSpeed"};

// Check boxes and menu items, stored as "<name>_Checked".
inline constexpr QLatin1StringView CheckedSuffix{"_Checked"};
inline constexpr QLatin1StringView cbShowTelnetTableData{"cbShowTelnetTableData"};
inline constexpr QLatin1StringView Hideduplicatespots{"Hideduplicatespots"};
inline constexpr QLatin1StringView cbTelnet_Statistic{"cbTelnet_Statistic"};
inline constexpr QLatin1StringView DonotshowrepeatedQSOs1{"DonotshowrepeatedQSOs1"};
inline constexpr QLatin1StringView Showonlynewcountries1{"Showonlynewcountries1"};
inline constexpr QLatin1StringView ShowonlyneededQSL1{"ShowonlyneededQSL1"};
inline constexpr QLatin1StringView None2{"None2"};
inline constexpr QLatin1StringView Useonlycurrentband{"Useonlycurrentband"};
inline constexpr QLatin1StringView Showthecolorofthestatusofthecallsign1{
    "Showthecolorofthestatusofthecallsign1"};
inline constexpr QLatin1StringView ShowQSLinfo{"ShowQSLinfo"};

// Colours of the digital-mode window's store (window "TfmMMvari"), Windows colour values.
inline constexpr QLatin1StringView DigitalWindow{"TfmMMvari"};
inline constexpr QLatin1StringView NewcallCBFontColor{"NewcallCBFontColor"};
inline constexpr QLatin1StringView NewcontryCBFontColor{"NewcontryCBFontColor"};
inline constexpr QLatin1StringView NewcontryonbandormodeCBFontColor{"NewcontryonbandormodeCBFontColor"};

} // namespace ClusterSettingsKeys
