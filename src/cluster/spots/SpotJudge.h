#pragma once

#include "cluster/spots/SpotSlotStore.h"
#include "cluster/web/WebSpotFile.h"

#include <QList>
#include <QString>

#include <optional>

class SpotLookups;
class TBandTable;
struct SpotFilterSettings;

// What the band table, the band plan and the log say about one spot, as the
// telnet and the web spot grids show it.
struct SpotFacts {
    QString Bandname;   // MHz text
    QString Modename;   // "?" outside the band plan
    QString Trcvrmode;  // "USB" outside the band plan
    QString MMVARImode; // "SSB" outside the band plan
    int Preferred = 0;  // kHz; the spot's whole kHz outside the band plan
    bool InPlan = false;
    int DXCC = -1;
    QString Hint;
    int NeedToWork = 0;
    QString uset;
    QString QSL; // "QSL", "0", or empty when not looked up
};

namespace SpotJudge {
// The band and band-plan fields of a frequency (kHz); none when its band is
// not taken from the cluster or the mode group of its segment is switched off.
std::optional<SpotFacts> Place(double khz, const TBandTable& bands, SpotLookups& lookups,
                               const SpotFilterSettings& settings);
// The worked status and mark of the call, its user-list marks and, inside
// the band plan while asked for, the confirmation of its country.
void LookUp(const QString& call, const SpotFilterSettings& settings, SpotLookups& lookups, SpotFacts& facts);
// The band map's record of a spot inside the band plan: the call, time and
// spotter trimmed, the comment padded to 30 characters.
TSpot SlotValues(const SpotFacts& facts, const QString& call, double khz, const QString& time,
                 const QString& comment, const QString& spotter);
// The web cluster's spots on bands and modes the settings take, with their facts.
void JudgeWebSpots(const QList<WebSpot>& spots, const TBandTable& bands, SpotLookups& lookups,
                   const SpotFilterSettings& settings, QList<WebSpot>& kept, QList<SpotFacts>& facts);
} // namespace SpotJudge
