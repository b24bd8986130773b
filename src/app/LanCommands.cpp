/*
 * Connects the main window's LAN actions with the client and relay windows. The client window is
 * made on demand by EnsureClient and destroyed by CloseClient, so every use of client_ has to
 * allow for null. Saved and selected QSOs become comma-text lines that leave through SendLines,
 * while received lines go through ApplyReceived into the current log and then the grid. The steps
 * added by AddSteps reconnect at startup and store the state at shutdown, before the client is
 * gone.
 */
#include "app/LanCommands.h"

#include "app/MainMenuItems.h"
#include "app/MainWindowActions.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "core/CommaText.h"
#include "core/ProgressJob.h"
#include "core/ProgressSink.h"
#include "core/QsoRecord.h"
#include "core/StepPlaces.h"
#include "core/StepRegistry.h"
#include "data/TAdm.h"
#include "data/log/LanMessages.h"
#include "data/log/LogTableWriter.h"
#include "data/sql/DatabaseError.h"
#include "logbook/CurrentLogSession.h"
#include "logbook/LogbookModule.h"
#include "logbook/entry/CurrentLogInfo.h"
#include "logbook/grid/LogGridModel.h"
#include "logbook/grid/LogGridView.h"
#include "logbook/lan/LanRecordApplier.h"
#include "logbook/lan/TfmServer.h"
#include "logbook/lan/TfmSocketClient.h"
#include "platform/DataFolder.h"
#include "widgets/FormStorage.h"
#include "widgets/OperatorDialogs.h"

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolButton>

namespace {

const QString kMainWindowKey = QStringLiteral("TfmEditNewQso");

void Name(QAction& action, const char* name, const char* text) {
    action.setObjectName(QString::fromLatin1(name));
    action.setText(QString::fromLatin1(text));
}

} // namespace

// The constructor only restores the check marks. The slots hang on triggered, which setChecked
// does not emit, so no client is made here; the startup step does that once it runs.
LanCommands::LanCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                         MainMenuItems& menuItems, MainWindowActions& windowActions)
    : QObject(&window), adm_(adm), window_(window), host_(host), controls_(controls), menuItems_(menuItems),
      windowActions_(windowActions) {
    Name(WorkinNET1, "WorkinNET1", "Multi-User Mode");
    Name(ShowConnectionsLAN1, "ShowConnectionsLAN1", "Show connections");
    Name(btLANConnection, "btLANConnection", "LAN Connection");
    Name(Server1, "Server1", "LAN server");
    Name(SendtoLAN1, "SendtoLAN1", "Send to LAN");
    WorkinNET1.setCheckable(true);
    btLANConnection.setCheckable(true);
    WorkinNET1.setChecked(
        host.FormStorage1().ReadValue(kMainWindowKey, QStringLiteral("WorkinNET1_Checked"), false).toBool());
    ShowConnectionsLAN1.setEnabled(WorkinNET1.isChecked());

    // Without the logbook menu the submenu is left out, but the actions still work from the status
    // bar button and the grid.
    if (auto* logbook = window.menuBar()->findChild<QMenu*>(QStringLiteral("OperationswithaLogbook1"))) {
        QMenu* lan = new QMenu(QStringLiteral("LAN"), logbook);
        lan->setObjectName(QStringLiteral("LAN1"));
        lan->addAction(&WorkinNET1);
        lan->addAction(&ShowConnectionsLAN1);
        lan->addAction(&btLANConnection);
        lan->addSeparator();
        lan->addAction(&Server1);
        logbook->insertMenu(&menuItems.Close1, lan);
    }
    lanButton_ = new QToolButton(&window);
    lanButton_->setObjectName(QStringLiteral("btLANConnectionButton"));
    lanButton_->setDefaultAction(&btLANConnection);
    window.statusBar()->addPermanentWidget(lanButton_);
    controls.DBGrid1->addAction(&SendtoLAN1);

    connect(&WorkinNET1, &QAction::triggered, this, &LanCommands::WorkinNET1Click);
    connect(&btLANConnection, &QAction::triggered, this, &LanCommands::btLANConnectionClick);
    connect(&ShowConnectionsLAN1, &QAction::triggered, this, &LanCommands::ShowConnectionsLAN1Click);
    connect(&Server1, &QAction::triggered, this, &LanCommands::Server1Click);
    connect(&SendtoLAN1, &QAction::triggered, this, &LanCommands::SendtoLAN1Click);
    connect(&host.Logbook(), &LogbookModule::QsoSaved, this, &LanCommands::QsoSaved);
    adm_.LanClient = this;
}

// The pointer is cleared only while it still names this object, so a link registered later by
// another object stays in place.
LanCommands::~LanCommands() {
    if (adm_.LanClient == this)
        adm_.LanClient = nullptr;
}

void LanCommands::AddSteps(StepRegistry& steps) {
    steps.Add(StartupPlace::LanClient, [this] {
        if (!WorkinNET1.isChecked())
            return;
        // The window is shown before connecting and hidden again unless it was visible when the
        // last run ended.
        TfmSocketClient& client = EnsureClient();
        client.show();
        client.actConnectExecute();
        if (!host_.FormStorage1()
                 .ReadValue(kMainWindowKey, QStringLiteral("ifshowSocketClient"), false)
                 .toBool())
            client.hide();
    });
    // The window's visibility has to be read before CloseClient, which deletes the window;
    // afterwards the stored value would be false every time.
    steps.Add(ShutdownPlace::LanClient, [this] {
        host_.FormStorage1().SaveValue(kMainWindowKey, QStringLiteral("ifshowSocketClient"),
                                       client_ && client_->isVisible());
        host_.FormStorage1().SaveValue(kMainWindowKey, QStringLiteral("WorkinNET1_Checked"),
                                       WorkinNET1.isChecked());
        CloseClient();
        if (server_)
            server_->close();
    });
}

// Each new client gets its own signal connections here, since those of the previous one ended with
// its deletion. Callers may use the reference only until CloseClient runs.
TfmSocketClient& LanCommands::EnsureClient() {
    if (!client_) {
        client_ = new TfmSocketClient(host_.FormStorage1(), secrets_, host_.Dialogs(), &window_);
        client_->setPalette(window_.palette());
        connect(client_, &TfmSocketClient::ConnectionChanged, this, &LanCommands::FollowConnection);
        connect(&client_->Client(), &LanClient::LinesReceived, this, &LanCommands::ApplyReceived);
        connect(client_, &TfmSocketClient::Hidden, this, [this] {
            // A connection kept after closing the window keeps the mode on.
            if (client_ && client_->Client().IsConnected() && !WorkinNET1.isChecked()) {
                WorkinNET1.setChecked(true);
                ShowConnectionsLAN1.setEnabled(true);
            }
        });
        btLANConnection.setEnabled(true);
        client_->CheckStatus();
    }
    return *client_;
}

// Settings are saved after the disconnect and before the delete. The QPointer turns null by itself
// when the window is deleted, and the button is then released by hand, because the deleted client
// can no longer report a change.
void LanCommands::CloseClient() {
    if (!client_)
        return;
    client_->Disconnect();
    client_->SaveSettings();
    delete client_.data();
    FollowConnection(false);
}

// This moves the check mark without emitting triggered, so following the socket does not run
// btLANConnectionClick.
void LanCommands::FollowConnection(bool active) {
    btLANConnection.setChecked(active);
}

// The action has already toggled when this runs, so a checked state means the mode was just
// switched on. Switching on only opens the window; it does not connect from here.
void LanCommands::WorkinNET1Click() {
    if (WorkinNET1.isChecked()) {
        TfmSocketClient& client = EnsureClient();
        client.show();
        client.raise();
    } else {
        CloseClient();
    }
    ShowConnectionsLAN1.setEnabled(WorkinNET1.isChecked());
    host_.FormStorage1().SaveValue(kMainWindowKey, QStringLiteral("WorkinNET1_Checked"),
                                   WorkinNET1.isChecked());
}

// The click has three outcomes: without a client one is made and connected out of sight, an active
// socket closes the client altogether, and an idle client connects again.
void LanCommands::btLANConnectionClick() {
    if (!client_) {
        TfmSocketClient& client = EnsureClient();
        client.show();
        client.actConnectExecute();
        client.hide();
    } else if (client_->Client().IsActive()) {
        CloseClient();
    } else {
        client_->actConnectExecute();
    }
    // Qt has already flipped the check mark on the click, so it is set again from the socket's
    // real state.
    btLANConnection.setChecked(client_ && client_->Client().IsActive());
}

void LanCommands::ShowConnectionsLAN1Click() {
    TfmSocketClient& client = EnsureClient();
    client.show();
    client.raise();
}

// A relay needs an open log, and no second one is made while server_ still points to the first.
void LanCommands::Server1Click() {
    if (!host_.CurrentLog().HasTable() || server_)
        return;
    server_ = new TfmServer(host_.FormStorage1(), secrets_,
                            DataFolder::Path() + QStringLiteral("ClientNames.dat"), &window_);
    server_->show();
}

bool LanCommands::IsLanConnected() const {
    return WorkinNET1.isChecked() && client_ && client_->Client().IsConnected();
}

// Only a missing client window brings up the message. With the mode off, or with a client that is
// not connected, the result is false and nothing is shown from here.
bool LanCommands::IsLanConnectedReported() {
    if (!WorkinNET1.isChecked())
        return false;
    if (!client_) {
        host_.Dialogs().ShowMessage(
            QStringLiteral("There is not connection with a server (Multi-User mode)"));
        return false;
    }
    return client_->Client().IsConnected();
}

void LanCommands::SendLines(const QStringList& lines) {
    if (client_)
        client_->Client().SendLines(lines);
}

// The whole record travels as one line, built with the name of the current log.
void LanCommands::QsoSaved(const QsoRecord& record, const CurrentLogInfo& /*log*/) {
    if (!IsLanConnectedReported())
        return;
    QStringList items;
    BuildLanRecordMessage(LanRowOf(record), items, adm_.CurrentLog.LogName);
    SendLines({CommaText(items)});
}

void LanCommands::SendtoLAN1Click() {
    if (!host_.CurrentLog().HasTable() || !IsLanConnectedReported())
        return;
    // When the job runner returns false, the same routine is called directly.
    if (!adm_.Progress().RunRoutineAsJob(ProgressJob::SendSelectedToLan, [this] { SendSelectedToLan(); }))
        SendSelectedToLan();
}

// The lines are collected first and handed over in one call after the loop. That is why a stop
// halfway can truthfully report that no QSO was sent.
void LanCommands::SendSelectedToLan() {
    LogGridView& grid = *controls_.DBGrid1;
    const QList<qint64> keys = grid.SelectedKeys();
    LogTableWriter writer = adm_.CurrentLogWriter();
    const QString logName = adm_.CurrentLog.LogName;
    QStringList lines;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (adm_.AbortRequested) {
            // The request is used up here, so that it does not stop the next long operation as
            // well.
            adm_.AbortRequested = false;
            grid.clearSelection();
            host_.Dialogs().ShowMessage(QStringLiteral("Send to LAN was stopped: no QSO was sent"));
            return;
        }
        // With five keys the calls run from (4, 0) to (4, 4), so the last row reaches the maximum.
        adm_.Progress().Progress(static_cast<int>(keys.size() - 1), static_cast<int>(i));
        try {
            // A key for which no row is returned adds no line.
            if (const std::optional<QsoRecord> row = writer.Read(keys[i])) {
                QStringList items;
                BuildLanRecordMessage(LanRowOf(*row), items, logName);
                lines << CommaText(items);
            }
        } catch (const DatabaseError&) {
            // A row that cannot be read is left out.
        }
    }
    grid.clearSelection();
    SendLines(lines);
}

// Lines that arrive without an open log are dropped, as there is no table to apply them to.
void LanCommands::ApplyReceived(const QStringList& lines) {
    if (!host_.CurrentLog().HasTable() || !client_)
        return;
    TfmSocketClient* client = client_;
    try {
        const LanApplyResult result = LanRecordApplier(adm_).Apply(
            lines, [client](int done, int total) { client->ShowApplyProgress(done, total); });
        // The progress is brought to its end whatever the applier last reported; the error path
        // below does the same, so it does not stay halfway.
        client->ShowApplyProgress(static_cast<int>(lines.size()), static_cast<int>(lines.size()));
        if (!result.ChangedKeys.isEmpty()) {
            host_.LogModel().RowsSaved(result.ChangedKeys);
            // The count follows rows added or removed away from the current one.
            windowActions_.GridCurrentRowChanged();
        }
        // Errors of single items are listed in the client window's log even when other rows were
        // changed and shown above.
        for (const QString& error : result.Errors)
            client->addLog(error, Qt::red);
        if (result.IgnoredItems > 0)
            client->addLog(QStringLiteral("%1 items that are no column of a log were ignored").arg(result.IgnoredItems),
                           Qt::red);
    } catch (const DatabaseError& error) {
        client->ShowApplyProgress(static_cast<int>(lines.size()), static_cast<int>(lines.size()));
        client->addLog(QStringLiteral("The message was not applied: ") + error.Message(), Qt::red);
    }
}
