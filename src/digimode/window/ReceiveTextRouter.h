#pragma once

#include "digimode/window/RxTextTarget.h"

#include <QObject>
#include <QString>

#include <array>
#include <functional>

// What the receive text needs of the stored settings.
struct RxTextSettings {
    bool ShowTransmittedTextOnRxWindow = true;
    bool SaveToRxLog = false;
};

// The route of every received character: channels 0..8 to the tabs, 1..12 to
// the twelve-channel window while that mode is on; the queue that holds a
// channel's text back while the operator works in its window; line ends,
// backspaces and the word handed to call recognition. Channel 0's completed
// lines are announced from the text stream itself, so every line reaches the
// receive log exactly once, however the windows cut their text.
class ReceiveTextRouter : public QObject {
    Q_OBJECT
public:
    static constexpr int kChannels = 13;
    static constexpr int kTabChannels = 9;

    explicit ReceiveTextRouter(RxTextTarget& target, QObject* parent = nullptr);

    RxTextSettings Settings;
    // The transmit side tells whether it transmits; nothing transmits by default.
    std::function<bool()> IsTransmitting = [] { return false; };
    // Call recognition gets each finished word of a channel.
    std::function<void(int channel, const QString& word)> RecognizeRxWord = [](int, const QString&) {};

    // The engine's OnRxChar; an empty text with channel 0 flushes its held text.
    void MMVARIRxChar(int nIndex, const QString& strChar);
    void Flush() { MMVARIRxChar(0, QString()); }

    // The twelve-channel window takes channels 1..12 while the mode is on.
    void SetMultiMode(bool on) { FMultiModeOn = on; }
    bool MultiModeOn() const { return FMultiModeOn; }

    // A receive window took the focus: its channel is held.
    void HoldChannel(int channel);
    // Any receive window lost the focus or the TX window took it: no channel
    // is held any more and channel 0's held text is shown at once; the others
    // show theirs with their next character.
    void ReleaseHolds();
    // Call recognition holds every channel while it queries the log.
    void SetHoldAll(bool on) { FRxHoldAll = on; }
    // A transmission begins: its echo in receive window 0 starts on a line of
    // its own, not at the end of what was received or sent before.
    void TransmissionStarted() { echoOnNewLine_ = true; }
    // A channel switched on or off starts with an empty queue.
    void ResetChannel(int channel);
    // "Clear RX window": hold flags and held texts of the tab channels go.
    void ClearHolds();
    // Text that is inserted into channel 0 before anything held or new
    // (the text a double click carries out of the twelve-channel window).
    void SetPendingText(int channel, const QString& text);

    bool Held(int channel) const { return FRxHold.at(size_t(channel)); }
    QString PendingText(int channel) const { return FPendingRxText.at(size_t(channel)); }
    QString Word(int channel) const { return FRxWord.at(size_t(channel)); }
    // Channel 0's line not yet completed: written once when the window closes.
    QString UnfinishedLine() const { return logLine_; }
    QString TakeUnfinishedLine();

signals:
    // A line of channel 0 was completed in its receive window (transmit
    // echo and stamps included).
    void LineCompleted(const QString& line);
    // Channel 0 showed a character (the automatic CQ waits for a quiet channel).
    void RxActive();

private:
    void AppendRxChar(int channel, const QString& text, RxTextTarget::Pane pane);
    void AppendOne(int channel, QChar c, RxTextTarget::Pane pane);
    void RxBackspace(int channel, RxTextTarget::Pane pane);
    void Replay(int channel, const QString& text);

    RxTextTarget& target_;
    bool FMultiModeOn = false;
    bool FRxHoldAll = false;
    std::array<bool, kChannels> FRxHold{};
    std::array<QString, kChannels> FPendingRxText;
    std::array<bool, kChannels> FLastRxCharCr{};
    std::array<QString, kChannels> FRxWord;
    QString logLine_;
    bool echoOnNewLine_ = false;
};
