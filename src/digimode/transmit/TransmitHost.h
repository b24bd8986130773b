#pragma once

#include <QString>

// What the transmit side asks of the digital-mode window around it.
class TransmitHost {
public:
    virtual ~TransmitHost() = default;

    // Caret position in the TX window.
    virtual int TxCaret() const = 0;
    // Typing in the TX window goes on in the grid's text colour, not the sent colour.
    virtual void ResetTypingFormat() = 0;
    // The log's mode family of channel 0's engine mode ("BPSK", "RTTY", ...).
    virtual QString ModeFamily() const = 0;
    // "SSB", "CW" or "FM" while the rig is worked without the engine; else empty.
    virtual QString RigModeText() const = 0;
    // The window's mode becomes the entry panel's mode.
    virtual void ShowModeInEntry() = 0;
    // The receive page of channel 0 becomes the active one.
    virtual void SelectMainChannelPage() = 0;
    // The engine transmits on channel 0 only: an active sub-channel page swaps
    // its mode, speed and carrier into channel 0.
    virtual void SwapActiveChannelIntoMain() = 0;
    virtual void RefreshControls() = 0;
    // The main window's SaveQso action.
    virtual void SaveQso() = 0;
    virtual void ClearRxWindow() = 0;
    // Runs a macro text as its button would (AutoCQ's next call).
    virtual void RunMacro(const QString& text) = 0;
    // The CW keyer of the rig mode CW.
    virtual bool CwKeyerReady() = 0;
    virtual void StartCwSending() = 0;
    virtual bool CwSending() const = 0;
    // CW sending and tuning end at once; the key line and PTT drop.
    virtual void StopCwSending() = 0;
    // A transmit state change for the rest of the program: the rig panel
    // refreshes, speech stops, spot voice alerts end when transmitting starts.
    virtual void TxStateChanged(int state) = 0;
};
