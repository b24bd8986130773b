#pragma once

#include "app/TfmSetHotKey.h"
#include "app/TfmSyncNetTime.h"

#include <QAction>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class GlobalHotKeys;
class OutsideMessageServer;
class QSystemTrayIcon;
class StepRegistry;
class MainWindowHost;
struct MainWindowControls;
class QMainWindow;

// The main window on the desktop: messages of outside programs on the local
// socket, the tray icon that takes the minimised window, the system-wide hot
// keys that clear the entry from any program (Alt+W from any of its own
// windows), and the hot-key window.
class MainWindowDesktop : public QObject {
    Q_OBJECT
public:
    // The id of the Pause key's hot key.
    static constexpr int PauseHotKeyId = 19;

    MainWindowDesktop(QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                      StepRegistry& steps);
    ~MainWindowDesktop() override;

    QAction SetHotKey1;             // "Set HotKey"
    QAction Synchronizationoftime1; // "Synchronization of time"

    // Applies a CW keyboard program's message (it has written loginput.ini).
    void HandleCwTypeMessage(quint32 wParam, qint64 lParam);
    // An outside program's text in a message box, shown from the event loop
    // after the socket's handler has returned. One box at a time: texts that
    // come while one is up are dropped, and the count is logged.
    void ShowPluginText(const QString& text);
    // (Re)registers the clear-entry shortcut as a system-wide hot key when it has exactly one modifier.
    void RegisterEmptyQsoHotKey();
    void HotKeyActivated(int id);
    // The clear-entry keys: the contest window's entry while it is open, else the main window's.
    void EmptyEntry();
    // Plugged in by the contest commands: true when the contest window emptied its entry.
    std::function<bool()> ContestEmptyQso;
    // The received number a CW keyboard program gave, for the open contest window.
    std::function<void(const QString&)> ContestNumberReceived;
    void SetHotKey1Click();
    void Synchronizationoftime1Click();
    // At start, with "Synchronization of time" on: how far the clock is off, in the status bar.
    void SyncNetworkTime();

    // Minimising puts the window into the tray, when the desktop has one.
    bool InTray() const;
    void RestoreFromTray();

    OutsideMessageServer& Messages() { return *messages_; }
    GlobalHotKeys& HotKeys() { return *hotKeys_; }
    TfmSetHotKey* HotKeyWindow() const { return hotKeyWindow_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RestoreShortcuts();
    void SaveShortcut(int row, const QKeySequence& shortcut);
    QAction* ChangeRigAction() const;

    QMainWindow& window_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    std::unique_ptr<OutsideMessageServer> messages_;
    std::unique_ptr<GlobalHotKeys> hotKeys_;
    QSystemTrayIcon* tray_ = nullptr;
    int emptyQsoHotKeyId_ = -1;
    bool pluginTextShown_ = false;
    int droppedPluginTexts_ = 0;
    QPointer<TfmSetHotKey> hotKeyWindow_;
    QPointer<TfmSyncNetTime> syncWindow_;
};
