/*
 * Works out one panel refresh from a rig snapshot and returns it as a value, without touching the
 * panel. A rig that is not online ends the work early unless values are given; given ones replace
 * the snapshot's frequency and mode. Band, logged frequency and mode texts come last, so they
 * follow whichever values won.
 */
#include "station/rig/RigPanelReading.h"

#include "logbook/entry/BandSelector.h"
#include "station/rig/BandMemories.h"
#include "station/rig/OmniRigParams.h"

#include <cmath>

namespace {

using namespace OmniRigParam;

// Needs an exact match: 0 or several mode bits together are no mode, whereas NameOf would name the
// highest bit.
bool IsMode(int mode) {
    for (int m : Modes())
        if (m == mode)
            return true;
    return false;
}

} // namespace

RigPanelReading RigPanelReading::Read(const RigSnapshot& rig, const RigRefreshOptions& options,
                                      const std::function<QString(const QString&)>& khzTextOfMhz) {
    RigPanelReading r;
    if (rig.Status != RigStatus::Online && !options.UseGiven)
        return r;
    const int readable = rig.ReadableParams;
    r.FreqReadable = readable & FREQ;
    r.FreqAReadable = readable & FREQA;
    r.FreqBReadable = readable & FREQB;
    if (readable & RITOFFSET)
        r.RitOffsetText = BandSelector::FormatDigits(rig.RitOffset / 10, u"0 000 00");
    // The first letter of a pair decides: VFOAB makes A active, VFOBA makes B active.
    switch (rig.Vfo) {
    case VFOAA:
    case VFOAB:
    case VFOA:
        r.VfoAActive = true;
        break;
    case VFOBA:
    case VFOBB:
    case VFOB:
        r.VfoBActive = true;
        break;
    default:
        break;
    }
    if (rig.Vfo & AllVfos)
        r.PressedVfo = rig.Vfo;
    // A main frequency that is unreadable or 0 falls back to VFO A's. With CAT off the frequency
    // stays 0, so only a given one can make the reading valid.
    if (options.OmniRigCat) {
        const int freq = r.FreqReadable ? rig.Freq : 0;
        r.RigFreq = freq != 0 ? freq : (r.FreqAReadable ? rig.FreqA : 0);
    }
    r.RxLit = (readable & RX) && (rig.Tx & RX);
    r.TxLit = (readable & TX) && (rig.Tx & TX);
    r.RigMode = rig.Mode;
    if (options.UseGiven) {
        r.RigFreq = options.GivenHz;
        r.RigMode = options.GivenMode;
    }
    // Zero is no frequency: nothing of it reaches the display, the band or the log.
    if (r.RigFreq <= 0)
        return RigPanelReading();
    // The return above hands back a fresh reading, so flags and lamps set before it are dropped
    // too.
    r.Valid = true;
    // Twelve significant digits keep single Hz in the MHz text: 14025123 becomes "14.025123",
    // which the default six would shorten to "14.0251".
    if (khzTextOfMhz)
        r.BandNumber =
            BandMemories::NumberOfKey(khzTextOfMhz(QString::number(r.RigFreq / 1000000.0, 'g', 12)));
    // In the default rounding mode 14025050 Hz gives 140250 and 14025150 Hz gives 140252.
    r.LogFrequency = static_cast<int>(std::nearbyint(r.RigFreq / 100.0));
    if (IsMode(r.RigMode)) {
        r.ModeLabel = NameOf(r.RigMode);
        // An outside program blocks the entry's mode unless it is CW Skimmer; an open digital
        // window blocks it in either case.
        if (!options.DigitalWindowOpen && (!options.OutsideProgramLinked || options.CwSkimmerLinked)) {
            const QString group = GroupOf(r.RigMode);
            r.EntryMode = group.trimmed() == options.ConvertFskOld.trimmed() ? options.ConvertFsk : group;
        }
    }
    return r;
}
