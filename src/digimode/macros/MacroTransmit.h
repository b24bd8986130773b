#pragma once

#include <QString>

// The transmit side as a macro uses it: the TX window's text, the start of
// the transmission and what happens when it ends.
class MacroTransmit {
public:
    virtual ~MacroTransmit() = default;
    virtual void StopAutoCq() = 0;
    virtual void ArmAutoCq(const QString& text) = 0;
    virtual void ClearTxWindow() = 0;
    virtual void SetClearRxPending() = 0;
    virtual void SetSaveQsoPending() = 0;
    virtual void SetCwId(const QString& text) = 0;
    // The text replaces the TX window's selection at the caret the transmit
    // side keeps; the caret then goes to the end.
    virtual void InsertText(const QString& text) = 0;
    virtual void StartTransmission() = 0;
};
