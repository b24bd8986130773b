#pragma once

#include "app/PanelOutsideEntry.h"
#include "station/outside/EntryHandOver.h"
#include "station/outside/FldigiLogServer.h"
#include "station/outside/RosLink.h"
#include "station/outside/UdpCommandPort.h"
#include "station/outside/WsjtxUdpLink.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QObject>
#include <QTimer>
#include <QToolButton>

#include <memory>

class QLabel;
class TAdm;
class TfmEditNewQso;

// The links to outside programs on the main window: the program choice of
// the connect button (WSJT-X over its UDP messages), connect and disconnect,
// the fldigi logbook server behind the "Fldigi" item, and the UDP command
// port that saves the entry on "ADD". A port that is taken is reported and
// the program goes on.
class OutsideProgramCommands : public QObject {
    Q_OBJECT
public:
    OutsideProgramCommands(TAdm& adm, TfmEditNewQso& window);
    ~OutsideProgramCommands() override;

    QMenu ExtProgrammMenu;
    QActionGroup Programs;
    QAction CwSkimmer1;
    QAction WSJTX1;
    QAction ROS;
    QAction Mone1; // "None"
    QTimer ExtProgramTimer; // 1000 ms: the polls of the chosen program
    QAction DetDDEConnectBt;  // connect
    QAction MixDDEConnectBt;  // disconnect

    void DetDDEConnectBtClick();
    void MixDDEConnectBtClick();
    void Fldigi2Click();
    void FldigiLogQso(const QString& adif);
    void ExtProgramTimerTimer();

    WsjtxUdpLink& Wsjtx() { return *wsjtx_; }
    FldigiLogServer& Fldigi() { return fldigi_; }
    UdpCommandPort& CommandPort() { return commandPort_; }

private:
    QHostAddress StoredAddress(const QString& name) const;
    quint16 StoredPort(const QString& name, quint16 byDefault) const;
    void ShowProblem(const QString& text);
    // Starts the program of the path setting when it does not run (no shell, its folder as working folder).
    void StartIfNotRunning(const QString& pathSetting, const QString& defaultPath);
    QString StoredPath(const QString& name, const QString& defaultPath) const;

    TAdm& adm_;
    TfmEditNewQso& window_;
    PanelOutsideEntry entry_;
    EntryHandOver handOver_;
    std::unique_ptr<WsjtxUdpLink> wsjtx_;
    FldigiLogServer fldigi_;
    UdpCommandPort commandPort_;
    QLabel* problem_ = nullptr;
    std::unique_ptr<RosLink> ros_;
};
