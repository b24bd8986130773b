#pragma once

#include "app/PanelOutsideEntry.h"
#include "station/outside/EntryHandOver.h"
#include "station/outside/FldigiLogServer.h"
#include "station/outside/RosLink.h"
#include "station/outside/UdpCommandPort.h"
#include "station/outside/Wsjt6FileBridge.h"
#include "station/outside/WsjtxFileBridge.h"
#include "station/outside/WsjtxUdpLink.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QObject>
#include <QTimer>
#include <QToolButton>

#include <memory>

class QLabel;
class StepRegistry;
class TAdm;
class MainWindowHost;
struct MainWindowControls;
struct MainMenuItems;
class QMainWindow;

// The links to outside programs on the main window: the program choice of
// the connect button (WSJT-X over its UDP messages and its files, WSJT 6
// over its files), connect and disconnect, the retry of a link that opens a
// connection, the paths dialog, the fldigi logbook server behind the
// "Fldigi" item, and the UDP command port that saves the entry on "ADD". A
// port that is taken is reported and the program goes on: a link's in a
// lasting line of the status bar, the command port's (taken by any second log
// of the computer) once, naming its setting.
class OutsideProgramCommands : public QObject {
    Q_OBJECT
public:
    OutsideProgramCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                           MainMenuItems& menuItems);
    ~OutsideProgramCommands() override;

    QMenu ExtProgrammMenu;
    QActionGroup Programs;
    QAction TrueTTy1;
    QAction CwSkimmer1;
    QAction WSJTX1;
    QAction wsjt61;
    QAction ROS;
    QAction Mone1; // "None"
    QAction Externalprograms1; // "External programs": the paths dialog
    QTimer ExtProgramTimer; // 1000 ms: the polls of the chosen program
    QTimer DDETimer;        // 5000 ms: the retry of a link that opens a connection
    QAction DetDDEConnectBt;  // connect
    QAction MixDDEConnectBt;  // disconnect

    void AddSteps(StepRegistry& steps);

    void DetDDEConnectBtClick();
    // The connect button shows the picture of the ticked program.
    void SetExternalProgramImage();
    void MixDDEConnectBtClick();
    void ConnectExternalProgram(bool startIfNeeded);
    void Externalprograms1Click();
    void DDETimerTimer();
    // A link that opens a connection is up: no more retries.
    void DdeClientConv1Open();
    // The linked program ended its connection: it is tried again until it answers.
    void LinkDropped();
    void Fldigi2Click();
    void FldigiLogQso(const QString& adif);
    void ExtProgramTimerTimer();

    WsjtxUdpLink& Wsjtx() { return *wsjtx_; }
    FldigiLogServer& Fldigi() { return fldigi_; }
    WsjtxFileBridge& WsjtxFiles() { return *wsjtxFiles_; }
    UdpCommandPort& CommandPort() { return commandPort_; }

private:
    QHostAddress StoredAddress(const QString& name) const;
    quint16 StoredPort(const QString& name, quint16 byDefault) const;
    void ShowProblem(const QString& text);
    void CommandPortTaken(const QString& text);
    // Starts the program of the path setting when it does not run (no shell, its folder as working folder).
    void StartIfNotRunning(const QString& pathSetting);
    QString StoredPath(const QString& name) const;
    WsjtxFileBridge::Files StoredWsjtxFiles() const;
    void PollTrueTty();
    void RefreshFromRig();

    TAdm& adm_;
    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainMenuItems& menuItems_;
    PanelOutsideEntry entry_;
    EntryHandOver handOver_;
    std::unique_ptr<WsjtxUdpLink> wsjtx_;
    FldigiLogServer fldigi_;
    UdpCommandPort commandPort_;
    QLabel* problem_ = nullptr;
    std::unique_ptr<RosLink> ros_;
    std::unique_ptr<WsjtxFileBridge> wsjtxFiles_;
    std::unique_ptr<Wsjt6FileBridge> wsjt6_;
    // Counted, so a poll that a disconnect interrupted does not start the timer again.
    quint64 disconnects_ = 0;
};
