#pragma once

#include "logbook/lan/LanClient.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>

class FormStorage;
class OperatorDialogs;
class SecretStore;

// "LAN Client": the station's connection to the relay of a multi-user group,
// its coloured log of what went out and came in, and free-text messages.
// Closing the window only hides it; the connection stays.
class TfmSocketClient : public QWidget {
    Q_OBJECT
public:
    static constexpr int MaxLogLines = 500;
    // A batch of more lines than this shows the progress bar while it is applied.
    static constexpr int ProgressFromLines = 20;

    TfmSocketClient(FormStorage& storage, SecretStore& secrets, OperatorDialogs& dialogs, QWidget* parent);
    ~TfmSocketClient() override;

    QLineEdit edHost;
    QLineEdit edPort;
    // The multi-user group's secret, shown masked and kept in the secret store.
    QLineEdit edSecret;
    // Puts a new random secret into edSecret, shown so it can be copied.
    QToolButton btNewSecret;
    QTextEdit rLog;
    QStatusBar sbInfo;
    QProgressBar ProgressBar1;
    QPlainTextEdit edSend;
    QCheckBox cbAutoClearMsg;
    QToolButton btConnect;
    QToolButton btSend;
    QToolButton btClear;
    QAction actConnect;
    QAction actSend;
    QAction actClear;
    QAction actDisconnect;

    LanClient& Client() { return client_; }

    // Host, port, the clear option and the window's place, in the window's store.
    void SaveSettings();
    void actConnectExecute();
    // Asks before it replaces a secret already there.
    void NewSecretClick();
    void actSendExecute();
    void Disconnect();
    void addLog(const QString& text, const QColor& colour);
    void CheckStatus();
    // Shown while a received batch of more than ProgressFromLines lines is applied.
    void ShowApplyProgress(int done, int total);

signals:
    // The socket went active or idle (the main window's LAN button follows).
    void ConnectionChanged(bool active);
    // The operator closed (hid) the window.
    void Hidden();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void StoreSecret();

    FormStorage& storage_;
    SecretStore& secrets_;
    OperatorDialogs& dialogs_;
    LanClient client_;
};
