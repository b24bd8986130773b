#pragma once

#include "cluster/telnet/TelnetConnection.h"
#include "cluster/telnet/TelnetNodeList.h"
#include "platform/FrameGate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <vector>

class FormStorage;
class QDialog;
class SecretStore;
class TIni;
class TfmTelnetHosts;

// The DX-cluster panel: the connection buttons, the node field, the text pages
// of the node (node traffic, forecasts, announcements, talk), the command
// panel and a page for the spot grid, which is given from outside.
class TelnetPanel2 : public QWidget {
    Q_OBJECT
public:
    // dataFolder holds nodelist.dat and TelnetCommand.txt.
    TelnetPanel2(TIni& ini, FormStorage& storage, SecretStore& secrets, const QString& dataFolder,
                 QWidget* parent = nullptr);
    ~TelnetPanel2() override;

    TelnetConnection& Connection() { return connection_; }
    // Puts the spot grid into the "DX" page.
    void SetSpotPage(QWidget* spotView);

    // --- Commands -------------------------------------------------------------------
    void ConnectBtClick();
    void SendTelnetCommand(const QString& text) { connection_.SendTelnetCommand(text); }
    // The cluster settings window on its first page (or its login page); afterwards SettingsChanged.
    void RunSetupTelnet(bool loginPage = false);
    // The command window; its command is sent on OK.
    void SendcommandTelnet(bool editState = false);
    void btClearTelnetClick();
    void LoadNodeList();
    // Opens nodelist.dat in the desktop's editor; the list reloads when the file changes.
    void EditNodeList();
    const std::vector<TelnetNode>& Nodes() const { return nodes_; }
    int CurrentNode() const { return currentNode_; }
    void ChooseNode(int row);

    // The current log's call: the default login, and the start of talk lines.
    std::function<QString()> OwnCall;
    std::function<void(const QString&)> ShowMessage;
    std::function<void(const QString&)> ShowError;
    // Runs a window modally; a test answers it instead.
    std::function<int(QDialog&)> ExecDialog;
    // Runs the band table editor from the settings window.
    std::function<void()> OpenBandsManager;
    // Opens a file in the desktop's editor.
    std::function<void(const QString&)> OpenFile;
    // The program's internet search worker is running: connecting waits for it.
    std::function<bool()> SearchWorkerBusy;

    // --- Controls ------------------------------------------------------------------------
    QToolButton ConnectBt;
    QToolButton btClearTelnet;
    QToolButton DisConnect;
    QToolButton ToolButton10;
    QToolButton TelnetdxGridShowGP;
    QToolButton WriteBt;
    QCheckBox cbShowTelnetTableData;
    QCheckBox Hideduplicatespots;
    QLineEdit TelnetHost;
    QToolButton SpeedButton1;
    QTabWidget TelnetPageControl;
    QWidget TabSheet2;  // "Telnet"
    QWidget TabSheet6;  // "DX"
    QWidget MapTabSheet; // "Map": the world map when the layout puts it here
    QWidget TabSheet7;  // "Forecast"
    QWidget TabSheet8;  // "Ann"
    QWidget TabSheet10; // "Talk"
    QWidget TabSheet11; // "Setup Telnet"
    QPlainTextEdit TelnetMemo;
    QPlainTextEdit TelnetMemoWWV;
    QPlainTextEdit TelnetMemoAnn;
    QPlainTextEdit TelnetMemoTalk;
    QWidget Panel8; // command panel
    QComboBox cbTelnetCommand;
    QLineEdit TelnetCommand;
    QPushButton OkBitBtn1{QStringLiteral("OK")};
    QToolButton EditButton;
    QWidget Panel6; // spot alert switches
    QCheckBox cbTelnet_Voice_info{QStringLiteral("Voice")};
    QCheckBox cbTelnet_CWVoice_info{QStringLiteral("CW")};
    QCheckBox cbTelnet_Voice_infoDXCC;
    QCheckBox cbTelnet_Voice_infoBM;
    QCheckBox cbTelnet_Voice_info_File;
    QToolButton SpeedButton7;
    QCheckBox cbTelnet_Statistic{QStringLiteral("Statistic")};
    QMenu TelnetMemoMenu;
    QAction* TelnetMemoMenuText = nullptr; // the picked text
    QLineEdit SpotInfoText;
    QCheckBox EnabledSpotInfo{QStringLiteral("Enabled Spot Info")};

    // Lines each text page keeps: beyond MaxNodeLines it drops back to KeptNodeLines.
    static constexpr int MaxNodeLines = 200;
    static constexpr int KeptNodeLines = 100;
    // Seconds a started command line waits for its next key.
    static constexpr int TypingIdleMs = 10000;
    bool Typing() const { return typing_; }
    // A started command line saw no key for TypingIdleMs: it is abandoned,
    // and the lines that came meanwhile and any text waiting for its line end are shown.
    void TypingIdleElapsed();

    // The call of a spot line of the node window (characters 26 to 39); empty when the line is no spot.
    static QString SpotLineCall(const QString& line);
    // The calls of ClasterCallsignInfo.dat; reloaded when the file changes.
    const QStringList& AlertCalls() const { return alertCalls_; }
    void LoadClusterCallsignInfo();
    // What a click in the node window picked: a selection (offered by the
    // menu of the right button), or the call of the caret's spot line.
    void MemoClicked(const QPoint& globalPos);

    // A line on the talk page (also the developer's trace).
    void AddTalkLine(const QString& line);
    // The routed lines of one read, of the node or of another telnet source (CW Skimmer), onto the
    // pages: at once, or, while reads follow each other within a frame, with the others at its end.
    void ShowRouted(const TelnetLineRouter::Batch& batch);
    // The current log's call and the stored login and password of the cluster
    // settings; the log's call logs in when no login is stored.
    TelnetLineRouter::Login StoredLogin() const;

signals:
    void StatusText(const QString& text);
    // The settings window was closed: stored spots are filtered again.
    void SettingsChanged();
    // "Clear window": the spot table and the band map empty too.
    void SpotsCleared();
    // A spot line was clicked: its call is shown in the info panel.
    void CallClicked(const QString& call);
    // "Callsign", "Name" or "QTH" of the node window's menu.
    void CallsignPicked(const QString& text);
    void NamePicked(const QString& text);
    void QthPicked(const QString& text);
    void AlertCallsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildBar(QWidget& bar);
    void BuildPages();
    void BuildCommandPanel();
    void BuildMemoMenu();
    void Watch(const QString& path);
    void BuildAlertPanel();
    void RestoreSwitches();
    void AppendNodeLine(const TelnetLineRouter::NodeLine& line);
    static void DropFirstLines(QPlainTextEdit& page, int count);
    // Cuts the page back for `added` more lines as the line limits require; returns how many of
    // the first of them are not to be written (they would leave again at once).
    static qsizetype MakeRoom(QPlainTextEdit& page, qsizetype added);
    static void AddLines(QPlainTextEdit& page, const QStringList& lines);
    void WriteWaiting();
    void WritePages(const TelnetLineRouter::Batch& batch);
    void SetConnectedState(bool connected, bool connecting);
    void SendCommandPanel();
    void StoreCommandTexts();
    void LoadCommandList();
    void EndTyping();
    void ShowPrompt(const QString& prompt);
    void TakeBackPrompt();
    QString NodeListPath() const;
    QString CommandListPath() const;

    TIni& ini_;
    FormStorage& storage_;
    SecretStore& secrets_;
    QString dataFolder_;
    TelnetConnection connection_;
    std::vector<TelnetNode> nodes_;
    int currentNode_ = -1;
    TfmTelnetHosts* hosts_ = nullptr;
    QFileSystemWatcher listWatcher_;
    QStringList alertCalls_;
    QTimer typingIdle_;
    bool typing_ = false;
    // A question of the node shown before its line ended: while it is the last
    // line it is taken back when its line comes whole; once the operator typed
    // under it, its whole line is not shown a second time.
    QString prompt_;
    bool promptIsLastLine_ = false;
    QList<TelnetLineRouter::NodeLine> heldWhileTyping_;
    // Lines of reads that came within a frame of the last writing.
    TelnetLineRouter::Batch waiting_;
    FrameGate pages_{[this] { WriteWaiting(); }, this};
};
