#pragma once

#include "station/rig/RigSnapshot.h"

#include <QString>

#include <functional>

// What the rig panel's surroundings add to a refresh.
struct RigRefreshOptions {
    // The main window's "Omni-Rig" item: CAT wanted.
    bool OmniRigCat = true;
    // The conversion of the FSK family into the entry's mode name.
    QString ConvertFskOld = QStringLiteral("FSK");
    QString ConvertFsk = QStringLiteral("RTTY");
    // An outside program linked to the log, and whether it is CW Skimmer.
    bool OutsideProgramLinked = false;
    bool CwSkimmerLinked = false;
    // The digital-mode window is open: the entry's mode is its own.
    bool DigitalWindowOpen = false;
    // Frequency and mode decoded from the rig's own reply, which replace the
    // values read (UseGiven = 1).
    bool UseGiven = false;
    int GivenHz = 0;
    int GivenMode = 0;
};

// One refresh of the rig panel worked out from the selected rig's snapshot:
// what the panel shows and what it hands to the entry panel. A rig that does
// not answer, or gives no frequency, gives no reading: the panel, the shared
// rig state and the entry keep their last good values.
struct RigPanelReading {
    bool Valid = false;
    int RigFreq = 0; // Hz
    bool FreqReadable = false;
    bool FreqAReadable = false;
    bool FreqBReadable = false;
    // The VFO button to press (one VFO bit), 0 for none.
    int PressedVfo = 0;
    // Which VFO the rig reported active; both false leaves the panel's flags.
    bool VfoAActive = false;
    bool VfoBActive = false;
    // The TX offset label; empty while the offset is not readable.
    QString RitOffsetText;
    bool RxLit = false;
    bool TxLit = false;
    int RigMode = 0;
    // The band button to press and whose memory takes RigFreq; 0 releases them all.
    int BandNumber = 0;
    // The frequency to log, in units of 100 Hz (halves to even).
    int LogFrequency = 0;
    // The mode label: the name of one of the eight mode bits, else "Mode".
    QString ModeLabel = QStringLiteral("Mode");
    // The entry panel's mode, empty to leave it.
    QString EntryMode;

    // khzTextOfMhz: the band table's FrequencyToKhzText.
    static RigPanelReading Read(const RigSnapshot& rig, const RigRefreshOptions& options,
                                const std::function<QString(const QString&)>& khzTextOfMhz);
};
