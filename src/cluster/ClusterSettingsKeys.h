#pragma once

#include <QString>

// Names under which the DX-cluster client keeps its settings. The telnet
// connection, the settings window and the spot filters all read them here, so
// a name is spelled once.
namespace ClusterSettingsKeys {

// --- The main settings file (TIni "vornik.INI") -----------------------------------
// Login, mode groups and mode switches of the settings window.
inline const QString SetupSection = QStringLiteral("SetupTelnet");
inline const QString TelnetLogin = QStringLiteral("TelnetLogin");
// Only ever read here to move an old clear-text value into the secret store.
inline const QString TelnetPassword = QStringLiteral("TelnetPassword");
inline const QString CWMode = QStringLiteral("CWMode");
inline const QString PhoneMode = QStringLiteral("PhoneMode");
inline const QString OtherMode = QStringLiteral("OtherMode");
inline const QString WWW_DX_CW = QStringLiteral("WWW_DX_CW");
inline const QString WWW_DX_Phone = QStringLiteral("WWW_DX_Phone");
inline const QString WWW_DX_Other = QStringLiteral("WWW_DX_Other");
// A switch's caption colour is kept under its name followed by this.
inline const QString ColorSuffix = QStringLiteral("Color");

inline const QString DefaultCWMode = QStringLiteral(":CW:");
inline const QString DefaultPhoneMode = QStringLiteral(":AM:FM:SSB:");
inline const QString DefaultOtherMode =
    QStringLiteral(":BPSK31:QPSK31:FSK31:RTTY:PACKET:AMTOR:PACTOR:MFSK:HELL:THROB:FAX:SSTV:MT63:");

// The node last chosen, by its host name.
inline const QString NodeSection = QStringLiteral("EditNewQso");
inline const QString TelnetHost = QStringLiteral("TelnetHost");

// --- The main window's form storage (window "TfmEditNewQso") ----------------------
inline const QString MainWindow = QStringLiteral("TfmEditNewQso");
inline const QString DeleteSpotsOlder = QStringLiteral("DeleteSpotsOlder"); // minutes, 1 to 100
inline constexpr int DefaultDeleteSpotsOlder = 5;
inline const QString HttpDxClasterNew = QStringLiteral("httpDxClasterNew"); // web cluster address
inline const QString AutoDisconnectDialUp = QStringLiteral("AutoDisconnectDialUp");
// The cluster panel's switches, stored as "<name>_Checked".
inline const QString CheckedSuffix = QStringLiteral("_Checked");
inline const QString cbShowTelnetTableData = QStringLiteral("cbShowTelnetTableData");
inline const QString Hideduplicatespots = QStringLiteral("Hideduplicatespots");
inline const QString cbTelnet_Voice_info = QStringLiteral("cbTelnet_Voice_info");
inline const QString cbTelnet_CWVoice_info = QStringLiteral("cbTelnet_CWVoice_info");
inline const QString cbTelnet_Voice_infoDXCC = QStringLiteral("cbTelnet_Voice_infoDXCC");
inline const QString cbTelnet_Voice_infoBM = QStringLiteral("cbTelnet_Voice_infoBM");
inline const QString cbTelnet_Voice_info_File = QStringLiteral("cbTelnet_Voice_info_File");
inline const QString cbTelnet_Statistic = QStringLiteral("cbTelnet_Statistic");

// --- The secret store -----------------------------------------------------------------
inline const QString PasswordSecret = QStringLiteral("cluster/TelnetPassword");

// --- Files of the data folder -------------------------------------------------------
inline const QString NodeListFile = QStringLiteral("nodelist.dat");
inline const QString CommandListFile = QStringLiteral("TelnetCommand.txt");
inline const QString AlertCallsFile = QStringLiteral("ClasterCallsignInfo.dat");

} // namespace ClusterSettingsKeys
