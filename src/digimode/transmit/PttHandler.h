#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class FormStorage;
class MmvariEngine;
class PttSwitch;

// What the digital-mode window adds when the engine switches PTT: the
// engine keys a serial port of its own; the time stamps in the receive text,
// the Icom power, the rig's own PTT, a serial port in FSK and the printer
// port's lines come from here. Each step is shielded, so a failing rig or
// port never stops the next.
class PttHandler {
public:
    PttHandler(MmvariEngine& engine, FormStorage& storage, PttSwitch& lines);

    // --- Plugged in by the window ------------------------------------------------
    // Appends to channel 0's pending receive text and shows it.
    std::function<void(const QString&)> AppendPendingRx;
    std::function<bool()> CatActive;
    // SSB, CW or FM without the engine.
    std::function<bool()> RigModeActive;
    std::function<void(int)> SetIcomPower;
    // A transmit or receive parameter to the rig the rig panel has chosen.
    std::function<void(int)> SetRigParam;
    std::function<QDateTime()> NowUtc = [] { return QDateTime::currentDateTimeUtc(); };

    // The engine's OnPTT: wTX 1 transmit, anything else receive.
    void MMVARIPTT(int wTX);

private:
    void Stamp(bool on);
    void Route(bool on);

    MmvariEngine& engine_;
    FormStorage& storage_;
    PttSwitch& lines_;
};
