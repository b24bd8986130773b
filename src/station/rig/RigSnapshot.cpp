/*
 * Gives the panel's text for a rig status and compares two snapshots into a set of parameter bits.
 * A changed frequency or offset sets its own fixed bit, while a changed state, such as mode or
 * VFO, sets the bit it changed to.
 */
#include "station/rig/RigSnapshot.h"

#include "station/rig/OmniRigParams.h"

QString RigStatusText(RigStatus status) {
    switch (status) {
    case RigStatus::NotConfigured:
        return QStringLiteral("Rig is not configured");
    case RigStatus::Disabled:
        return QStringLiteral("Rig is disabled");
    case RigStatus::PortBusy:
        return QStringLiteral("Port is not available");
    case RigStatus::NotResponding:
        return QStringLiteral("Rig is not responding");
    case RigStatus::Online:
        return QStringLiteral("On-line");
    }
    // Reached only by a value outside the five statuses.
    return {};
}

int RigSnapshot::ChangedParams(const RigSnapshot& before, const RigSnapshot& after) {
    using namespace OmniRigParam;
    // Status and capabilities are not compared, so a lost link with its values kept gives 0.
    int changed = 0;
    const auto value = [&](int a, int b, int bit) {
        if (a != b)
            changed |= bit;
    };
    value(before.Freq, after.Freq, FREQ);
    value(before.FreqA, after.FreqA, FREQA);
    value(before.FreqB, after.FreqB, FREQB);
    value(before.RitOffset, after.RitOffset, RITOFFSET);
    // A state changes to its new bit.
    for (const auto& [a, b] : {std::pair{before.Vfo, after.Vfo}, std::pair{before.Split, after.Split},
                               std::pair{before.Rit, after.Rit}, std::pair{before.Xit, after.Xit},
                               std::pair{before.Tx, after.Tx}, std::pair{before.Mode, after.Mode}})
        if (a != b)
            changed |= b;
    // Going from RX to TX with a new Freq gives TX | FREQ, 0x00400002. A state that falls to 0
    // adds no bit.
    return changed;
}
