#pragma once

#include "station/outside/MixwSpotTuning.h"

#include <QString>

// What the digital-mode window tells the hand-over: its receive carrier puts
// the spot on the audio frequency it listens to.
struct SpotCarrier {
    bool DigitalWindowOpen = false;
    bool EngineMode = false;       // the window works a mode of its own engine
    int CarrierHz = 0;             // receive carrier of channel 0
    bool DigModeInYaesu = false;   // rig panel "DIG  mode in YAESU"
    bool DigLsbBelow10MHz = false; // rig panel "If freq < 10Mhz DIG=DIG_L (YAESU)"
    bool RigInDigMode = false;     // the rig's current mode is DIG_U or DIG_L
};

// The dial frequency in Hz for a spot at khz worked in the rig mode: the spot
// itself, or offset by the carrier so it falls on the digital window's
// carrier (below the spot on the upper side band, above on the lower).
qint64 SpotRigFrequencyHz(double khz, const QString& trcvrMode, const SpotCarrier& carrier);

// One spot row as the grids hand it over.
struct SpotForHandOver {
    QString DX;
    double Freq = 0; // kHz; 0 for a row without frequency
    QString Modename;
    QString Trcvrmode;
    QString MMVARImode;
    // The kHz written into the band field without CAT (the web grid writes
    // the band plan's preferred frequency); 0 writes nothing.
    double BandKhz = 0;
};

// The entry panel, the rig and the other windows a hand-over reaches; the
// windows of other subsystems answer nothing until they exist.
class SpotHandOverTarget {
public:
    virtual ~SpotHandOverTarget() = default;
    virtual void CloseBeaconWindow() {}
    // mGrid emptied, Calling takes the call with the whole text selected; the
    // digital or contest window's call field or Calling takes the focus.
    virtual void PutCall(const QString& call) = 0;
    // True when a linked program took the spot (nothing more is done then).
    virtual bool TakenByLinkedProgram(const QString& call, const QString& mode, double khz) {
        return TuneMixWToSpot(call, mode, khz);
    }
    virtual void SetRigMode(const QString& trcvrMode) = 0;
    virtual void SetDigitalWindowMode(const QString& /*mmvariMode*/) {}
    virtual SpotCarrier Carrier() const { return {}; }
    virtual void SetRigFrequency(qint64 hz) = 0;
    // CAT in use and active: the rig writes the band field itself.
    virtual bool CatActive() const = 0;
    virtual void SetBandFromKhz(double khz) = 0;
    virtual void SetMode(const QString& mode) = 0;
};

// A double-click on a spot: the call into the entry panel, the rig to the spot.
void HandOverSpot(const SpotForHandOver& spot, SpotHandOverTarget& target);
