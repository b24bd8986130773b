#pragma once

#include <QString>

// The transmit side of the digital-mode window: what the window's status bar,
// keys and mode changes ask of it. Without one the window only receives.
class TransmitSide {
public:
    virtual ~TransmitSide() = default;
    virtual bool IsTransmitting() const { return false; }
    // Status panel 0 and the transmit keys: start or stop transmitting.
    virtual void OnTx() {}
    virtual void StopAutoCQ() {}
    // A mode became current; rigModeText is "SSB", "CW", "FM" or empty for an engine mode.
    virtual void ModeApplied(const QString& /*rigModeText*/) {}
    // The speed menus hand the keyboard back to the transmit window.
    virtual void FocusTxWindow() {}
    virtual void Closing() {}
};
