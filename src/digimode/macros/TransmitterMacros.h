/*
 * Puts the MacroTransmit interface in front of a DigitalTransmitter, so that macros can steer
 * transmission without knowing that class. The transmitter is held by reference and not owned, so
 * it has to outlive this object.
 */
#pragma once

#include "digimode/macros/MacroTransmit.h"

class DigitalTransmitter;

// The digital window's transmit side as macros use it.
class TransmitterMacros : public MacroTransmit {
public:
    explicit TransmitterMacros(DigitalTransmitter& transmitter) : transmitter_(transmitter) {}

    void StopAutoCq() override;
    void ArmAutoCq(const QString& text) override;
    void ClearTxWindow() override;
    void SetClearRxPending() override;
    void SetSaveQsoPending() override;
    void SetCwId(const QString& text) override;
    void InsertText(const QString& text) override;
    void StartTransmission() override;

private:
    DigitalTransmitter& transmitter_;
};
