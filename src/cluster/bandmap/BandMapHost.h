#pragma once

#include "cluster/bandmap/BandMapPainter.h"
#include "cluster/spots/SpotHandOver.h"
#include "cluster/spots/SpotLookups.h"

#include <QString>

#include <optional>

// What the band map asks of the rest of the program: the rig, the entry
// panel, the band plan and the country look-up. The main window answers.
class BandMapHost {
public:
    virtual ~BandMapHost() = default;

    // The rig's frequency in Hz, 0 without a rig.
    virtual int RigFrequencyHz() const = 0;
    // The frequency last handed to the entry panel (Hz): where marks go.
    virtual int WorkingFrequencyHz() const = 0;
    // "CW_U", "USB", ... of the rig's mode; empty for any other.
    virtual QString RigModeText() const = 0;
    // The band-table kHz text of a rig frequency ("14000"); "0" outside every band.
    virtual QString RigBandKhzText(int hz) const = 0;
    // The entry panel's call and mode.
    virtual QString EntryCall() const = 0;
    virtual QString EntryMode() const = 0;
    virtual std::optional<SpotBandPlanRow> FindBandPlan(int khz) = 0;
    // "Country, continent" of a call; empty when no territory is known.
    virtual QString TerritoryOf(const QString& call) = 0;
    virtual BandMapStyle Style() const = 0;
    // The rig panel's stored frequency of a band button (Hz).
    virtual int BandMemoryHz(int index) const = 0;

    // The pointer rests on a spot of a known territory: the info panel shows the call.
    virtual void CallPointed(const QString& call, const QString& mode) = 0;
    // A double-clicked spot or kHz: the call into the entry panel, the rig to the spot.
    virtual void HandOver(const SpotForHandOver& spot) = 0;
    // A band button: the rig goes to the band.
    virtual void TuneRig(const QString& trcvrMode, const QString& mmvariMode, int hz) = 0;
    // "Save in callbook" after a mark of the entered call.
    virtual void SaveInCallbook() {}
    // "Send spot telnet"; false while spot sending is not available.
    virtual bool CanSendSpot() const { return false; }
    virtual void SendSpot() {}
    // The window's close box: the band map goes back into the main window.
    virtual void CloseRequested() {}
};
