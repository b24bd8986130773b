#include "cluster/spots/SpotJudge.h"

#include "cluster/spots/SpotFilterSettings.h"
#include "cluster/spots/SpotLookups.h"
#include "core/BandTable.h"

namespace SpotJudge {

std::optional<SpotFacts> Place(double khz, const TBandTable& bands, SpotLookups& lookups,
                               const SpotFilterSettings& settings) {
    bool converted = false;
    const QString bandText = bands.FrequencyToDigiBand(QString::number(khz / 1000.0, 'f', 5), &converted);
    if (!converted || bandText == QLatin1String("0"))
        return std::nullopt;
    TBandRecord bandRow;
    if (!bands.FindBandRecord(bandText, bandRow))
        return std::nullopt;
    SpotFacts facts;
    const int wholeKhz = int(khz);
    if (const std::optional<SpotBandPlanRow> plan = lookups.FindBandPlan(wholeKhz)) {
        if (!settings.ModeTaken(plan->Modes))
            return std::nullopt;
        facts.InPlan = true;
        facts.Bandname = plan->Band;
        facts.Modename = plan->Modes;
        facts.Trcvrmode = plan->TrcvrMode;
        facts.MMVARImode = plan->MmvariMode;
        facts.Preferred = plan->Preferred;
    } else {
        facts.Bandname = bandText;
        facts.Modename = QStringLiteral("?");
        facts.Trcvrmode = QStringLiteral("USB");
        facts.MMVARImode = QStringLiteral("SSB");
        facts.Preferred = wholeKhz;
    }
    return facts;
}

void LookUp(const QString& call, const SpotFilterSettings& settings, SpotLookups& lookups, SpotFacts& facts) {
    const SpotWorked worked = lookups.GetWorkedMark(call, facts.Bandname, facts.Modename);
    facts.DXCC = worked.Status;
    facts.Hint = worked.Mark;
    facts.NeedToWork = worked.NeedToWork;
    facts.uset = lookups.UserMarks(call);
    if (facts.InPlan && settings.ShowQslInfo)
        facts.QSL = lookups.Confirmed(call, facts.Bandname, facts.Modename) ? QStringLiteral("QSL")
                                                                            : QStringLiteral("0");
}

TSpot SlotValues(const SpotFacts& facts, const QString& call, double khz, const QString& time,
                 const QString& comment, const QString& spotter) {
    TSpot slot;
    slot.Hint = facts.Hint;
    slot.Call = call.trimmed();
    slot.Time = time;
    slot.Info = comment.trimmed().leftJustified(30, QLatin1Char(' '));
    slot.Kind = facts.DXCC;
    slot.Freq = khz;
    slot.QSLStatus = facts.QSL;
    slot.Spotter = spotter.trimmed();
    slot.Modename = facts.Modename;
    slot.Trcvrmode = facts.Trcvrmode;
    slot.Preferred = facts.Preferred;
    slot.MMVARImode = facts.MMVARImode;
    slot.UserFlags = facts.uset;
    slot.Bandname = facts.Bandname;
    slot.NeedToWork = facts.NeedToWork;
    return slot;
}

void JudgeWebSpots(const QList<WebSpot>& spots, const TBandTable& bands, SpotLookups& lookups,
                   const SpotFilterSettings& settings, QList<WebSpot>& kept, QList<SpotFacts>& facts) {
    kept.clear();
    facts.clear();
    lookups.BeginBatch();
    for (const WebSpot& spot : spots) {
        bool number = false;
        const double khz = spot.Freq.trimmed().toDouble(&number);
        std::optional<SpotFacts> judged = number ? Place(khz, bands, lookups, settings) : std::nullopt;
        if (!judged)
            continue;
        LookUp(spot.DX.trimmed(), settings, lookups, *judged);
        kept.append(spot);
        facts.append(*judged);
    }
}

} // namespace SpotJudge
