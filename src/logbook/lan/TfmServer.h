#pragma once

#include "logbook/lan/LanRelayHost.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

class FormStorage;
class SecretStore;

// The relay of a multi-user group ("VORNIK_Log_Server V." + version), on a
// thread of its own: starts listening when opened, shows the open connections and the admitted
// stations (kept in ClientNames.dat of the data folder), and the newest
// events at the top. Closing it stops the relay.
class TfmServer : public QWidget {
    Q_OBJECT
public:
    static constexpr int KeptEventLines = 20;

    // The relay listens on the stored ListenAddress (loopback unless the
    // operator names the LAN address) and ListenPort (5879).
    TfmServer(FormStorage& storage, SecretStore& secrets, const QString& clientNamesFile, QWidget* parent);
    ~TfmServer() override;

    // "3.0.0.50" reads "3.50": every "0." goes.
    static QString ShortVersion(const QString& version);
    static QStringList ReadClientNames(const QString& path);
    static bool WriteClientNames(const QString& path, const QStringList& names);

    QListWidget RemoteHostMemo;
    QListWidget DstList;
    QPushButton IncludeBtn;
    QPushButton IncAllBtn;
    QPushButton ExcludeBtn;
    QPushButton StartBtn;
    QPushButton StopBtn;
    // Where the relay listens: 127.0.0.1 keeps it to this computer; the
    // computer's LAN address (or 0.0.0.0) lets the other stations in.
    QLineEdit edListenAddress;
    QPlainTextEdit MessageMemo;

    LanRelayHost& Relay() { return relay_; }
    void StartBtnClick();
    void StopBtnClick();
    void TrimMessages();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void AddEvent(const QString& line);
    void ShowConnections();
    void SetAdmitted(const QStringList& names);

    FormStorage& storage_;
    QString clientNamesFile_;
    LanRelayHost relay_;
};
