#pragma once

#include "digimode/window/ReceiveLogWriter.h"
#include "digimode/window/ReceiveTextRouter.h"
#include "digimode/window/RxPanes.h"
#include "digimode/window/RxTextSink.h"
#include "digimode/window/TfmMultiMode.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPointer>

class QLabel;
class RxTextView;
class DigitalWindowFrame;

// The receive side of the digital-mode window: every channel's characters
// through the receive queue into the tab windows or the twelve-channel window,
// channel 0's completed lines into the hourly receive log, the twelve-channel
// mode, showing and hiding sub-channels, clearing, opening a saved receive log
// and the links of received text.
class ReceiveSide : public QObject, public RxTextSink {
    Q_OBJECT
public:
    explicit ReceiveSide(DigitalWindowFrame& window);
    ~ReceiveSide() override;

    ReceiveTextRouter& Router() { return router_; }
    ReceiveLogWriter& Log() { return log_; }
    TfmMultiMode* MultiMode() const { return multiMode_; }
    // The stored receive settings again (after the PTT dialog changed them).
    void ReloadSettings();

    void RxChar(int channel, const QString& strChar, int wChar) override;
    void RxCarrier(int channel, int hz) override;
    void Closing() override;

    // "Show MultiMode": switches the twelve-channel mode on or off.
    void ShowMultiMode();
    // Ends the mode and releases the twelve-channel window.
    void CloseMultiMode();
    void ClearRXwindow();
    // "Show / Hide  RX channels" at the audio frequency of a right click.
    void ShowHideChannels(int freq);
    void HideChannel();
    void HideAllChannels();
    void OpenReceiveLog();
    // The twelve-channel window's double click: channel p becomes channel 0.
    void TakeMultiModeChannel(int p);
    // "RX(n) mode speed" under sub-channel n's window while it is on.
    void UpdateChannelLabel(int n);

    QAction ShowMultiModeAction{QStringLiteral("Show MultiMode")};
    QAction ClearRXwindowAction{QStringLiteral("Clear RX window")};
    QAction OpenRxLogAction{QStringLiteral("Open receive log")};
    QAction ShowHideChannelsAction{QStringLiteral("Show / Hide  RX channels")};
    std::array<QLabel*, 9> ChannelsLabel{};
    QMenu CloseChanelPopupMenu;
    QAction HideChannelAction{QStringLiteral("Hide Channel")};
    QAction HideallChanelsAction{QStringLiteral("Hide all Chanels")};

signals:
    // Channel 0 showed a character: the automatic CQ waits.
    void RxActive();

private:
    void ReplaceRxWindows();
    void BindWindows();
    void SwitchChannelOn(int channel, int freq);
    void SwitchChannelOff(int channel);
    void ShowMultiModeWindow(bool on);

    DigitalWindowFrame& window_;
    RxPanes panes_;
    ReceiveTextRouter router_;
    ReceiveLogWriter log_;
    QPointer<TfmMultiMode> multiMode_;
    // The twelve-channel window had a stored place; it was placed at its first showing.
    bool multiModePlaceStored_ = false;
    bool multiModePlaced_ = false;
    std::array<RxTextView*, 9> rxWindows_{};
    int FMultiModeSpacing = 0;
};
