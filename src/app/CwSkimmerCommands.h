#pragma once

#include "cluster/skimmer/SkimmerLink.h"

#include <QObject>

class ClusterSpotCommands;
class TAdm;
class TelnetPanel2;
class MainWindowHost;
struct MainWindowControls;
class QMainWindow;

// CW Skimmer in the main window: its telnet lines on the cluster panel's
// pages and in the spot table like a node's, the calls the operator clicks
// in CW Skimmer into the entry's call field. The outside-program link opens
// and closes it.
class CwSkimmerCommands : public QObject {
    Q_OBJECT
public:
    CwSkimmerCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                      TelnetPanel2& telnet, ClusterSpotCommands& spots);

    SkimmerLink& Link() { return link_; }

    // CW Skimmer's settings file (next to the program named by `CwSkimmerPath`)
    // gets its telnet server switched on at the link's port.
    void PrepareCwSkimmerIni();
    // Opens the link with the cluster's login unless it is open.
    void ConnectCwSkimmer();
    // Where CW Skimmer runs under Wine by default.
    static QString DefaultProgramPath();

private:
    void TakeClickedCall(const QString& call);
    void TakeSpottedCall(const QString& call);

    TAdm& adm_;
    QMainWindow& main_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    TelnetPanel2& telnet_;
    SkimmerLink link_;
    // The window's title while it shows a socket error.
    QString errorTitle_;
    QString titleBeforeError_;
};
