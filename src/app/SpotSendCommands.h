#pragma once

#include <QAction>
#include <QObject>

#include <functional>
#include <optional>

class ClusterSpotCommands;
class TAdm;
class TelnetPanel2;
class MainWindowHost;
struct MainWindowControls;
class QMainWindow;
class TfmSpotSendTelnet;
class WebClusterCommands;
struct QsoRecord;

// Spots the operator sends: of the QSO being entered or of the contact the
// log grid stands on, to the telnet node as a "DX" command or to the web
// cluster, with or without a dialog to confirm them. The web panel's
// "Send spot" is the web cluster's own; the other commands sit in the spot
// grid's menu (under the cluster panel's "Send...." button) and the log
// grid's menu.
class SpotSendCommands : public QObject {
    Q_OBJECT
public:
    SpotSendCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                     TelnetPanel2& telnet, ClusterSpotCommands& spots);

    enum class Target { Web, Telnet };
    enum class Source { Entry, LogRow };

    QAction Sendspottelnet2;         // entry, telnet, dialog
    QAction Sendspottelnetnodialog2; // entry, telnet
    QAction SendDXspotWWWnotdialog;  // entry, web
    QAction DxSubmit1;               // log row, web, dialog
    QAction Sendspottelnet1;         // log row, telnet, dialog
    QAction SendspotWWWnotdialog;    // log row, web
    QAction Sendspottelnetnotdialog; // log row, telnet

    void SendSpot(Target target, bool showDialog, Source source);
    // Without a node connection the operator is told so; an empty call or
    // frequency sends nothing. The own call is not part of a node's spot.
    void SendTelnetSpot(const QString& dxCall, bool showDialog, const QString& freqText);

    // Runs the telnet spot dialog; the window's modal run by default.
    std::function<int(TfmSpotSendTelnet& dialog)> ExecTelnetDialog;

private:
    void SetUpItem(QAction& item, const char* name, const QString& text, Target target, bool showDialog,
                   Source source);
    std::optional<QsoRecord> CurrentLogRow() const;

    TAdm& adm_;
    QMainWindow& main_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    TelnetPanel2& telnet_;
    WebClusterCommands* web_ = nullptr;
};
