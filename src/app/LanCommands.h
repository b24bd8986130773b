#pragma once

#include "data/log/LanClientLink.h"
#include "data/settings/SecretStore.h"
#include "logbook/lan/TfmServer.h"
#include "logbook/lan/TfmSocketClient.h"

#include <QAction>
#include <QObject>
#include <QPointer>

class StepRegistry;
class TAdm;
class MainWindowHost;
struct MainWindowControls;
struct MainMenuItems;
class MainWindowActions;
class QMainWindow;
class QToolButton;
struct CurrentLogInfo;
struct QsoRecord;

// Multi-user logging on the main window: the "Multi-User Mode" switch, the LAN
// client window and its "LAN Connection" button, the relay server window,
// "Send to LAN" of the log grid (job 14), and the QSOs saved and received.
class LanCommands : public QObject, public LanClientLink {
    Q_OBJECT
public:
    LanCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                MainMenuItems& menuItems, MainWindowActions& windowActions);
    ~LanCommands() override;

    QAction WorkinNET1;          // "Multi-User Mode", kept across runs
    QAction ShowConnectionsLAN1; // "Show connections"
    QAction btLANConnection;     // "LAN Connection": pressed while the client's socket is active
    QAction Server1;             // "LAN server": the relay of the group
    QAction SendtoLAN1;          // "Send to LAN" of the log grid

    void AddSteps(StepRegistry& steps);

    void WorkinNET1Click();
    void btLANConnectionClick();
    void ShowConnectionsLAN1Click();
    void Server1Click();
    void SendtoLAN1Click();
    void SendSelectedToLan();

    // LanClientLink: multi-user mode with an active socket; nothing is shown.
    bool IsLanConnected() const override;
    void SendLines(const QStringList& lines) override;
    // The same for a save or "Send to LAN": tells the operator when the mode
    // is on but no client window exists.
    bool IsLanConnectedReported();

    TfmSocketClient* Client() const { return client_; }
    TfmServer* Server() const { return server_; }

private:
    TfmSocketClient& EnsureClient();
    void CloseClient();
    void QsoSaved(const QsoRecord& record, const CurrentLogInfo& log);
    void ApplyReceived(const QStringList& lines);
    void FollowConnection(bool active);

    TAdm& adm_;
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainMenuItems& menuItems_;
    MainWindowActions& windowActions_;
    SecretStore secrets_;
    QPointer<TfmSocketClient> client_;
    QPointer<TfmServer> server_;
    QToolButton* lanButton_ = nullptr;
};
