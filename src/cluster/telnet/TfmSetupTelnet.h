#pragma once

#include "cluster/telnet/ClusterSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <functional>

class FormStorage;
class SecretStore;
class TIni;

// "Configure": the cluster settings. Closing the window in any way keeps what
// was entered; "Reset" brings back what is stored. The band flags are the
// band table's and are saved with it.
class TfmSetupTelnet : public QDialog {
    Q_OBJECT
public:
    TfmSetupTelnet(TIni& ini, FormStorage& storage, SecretStore& secrets, QWidget* parent = nullptr);

    // Fills the window from the stores.
    void LoadSettings();
    // False when a value did not reach its store (the reason is logged).
    bool SaveSettings();
    void ShowFirstPage();
    void ShowLoginPage();

    // Runs the band table editor; the band list is filled again afterwards.
    std::function<void()> OpenBandsManager;
    // Opens the address in the browser.
    std::function<void(const QString&)> OpenUrl;

    QTabWidget PageControl1;
    QTabWidget PageControl2;
    QListWidget TelnetBand;
    QCheckBox WWW_DX_CW{QStringLiteral("CW")};
    QCheckBox WWW_DX_Phone{QStringLiteral("Phone")};
    QCheckBox WWW_DX_Other{QStringLiteral("Other")};
    QLineEdit CWMode;
    QLineEdit PhoneMode;
    QLineEdit OtherMode;
    QSpinBox DeleteSpotsOlder;
    QPushButton BandsManager{QStringLiteral("Bands manager")};
    QLineEdit TelnetLogin;
    QLineEdit TelnetPassword;
    QLineEdit DxSpot;
    QPushButton TestButton{QStringLiteral("Test")};
    QSpinBox SpotCount;
    QComboBox cbTypeOfSpots;
    QCheckBox AutoDisconnectDialUp;
    QPushButton CloseButton{QStringLiteral("Close")};
    QPushButton SaveButton{QStringLiteral("Save")};
    QPushButton ResetButton{QStringLiteral("Reset")};

    void done(int result) override;

private:
    QWidget* BuildFilterPage();
    QWidget* BuildTelnetPage();
    QWidget* BuildWebPage();
    void FillBands();

    TIni& ini_;
    FormStorage& storage_;
    SecretStore& secrets_;
    QWidget* telnetPage_ = nullptr;
    // Colours are kept as read: the window offers no way to change them.
    ClusterSettings loaded_;
};
