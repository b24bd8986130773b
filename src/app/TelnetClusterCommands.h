#pragma once

#include "data/settings/SecretStore.h"

#include <QAction>
#include <QObject>

class ReferenceCommands;
class TAdm;
class TelnetPanel2;
class MainWindowHost;
struct MainWindowControls;
struct MainWindowState;
class QMainWindow;

// The telnet DX cluster in the main window: the cluster panel on its tab
// "Telnet DX cluster" (or wherever the layout puts it), its settings item
// "Setup Intenet (Telnet)" and "Send command Telnet".
class TelnetClusterCommands : public QObject {
    Q_OBJECT
public:
    TelnetClusterCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                          MainWindowState& windowState, ReferenceCommands* references);

    TelnetPanel2& Panel() { return *panel_; }

    QAction SetupTelnet;
    QAction SendcommandTelnet;

private:
    void PlaceInMenus();
    // The node window's picks go to the entry panel and its info panel.
    void ConnectEntryPanel();
    // The call-book picture tab sits among the cluster's pages, after "DX".
    void ShowPictureOnClusterPages();

    TAdm& adm_;
    QMainWindow& main_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainWindowState& windowState_;
    SecretStore secrets_;
    TelnetPanel2* panel_ = nullptr;
};
