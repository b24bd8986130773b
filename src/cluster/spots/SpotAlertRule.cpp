#include "cluster/spots/SpotAlertRule.h"

#include "core/CallsignRules.h"

SpotAlertSounds DecideSpotAlert(const SpotAlertSwitches& switches, int status, bool listedCall) {
    const SpotAlertSounds sounds{switches.Morse, switches.Voice};
    if (switches.FromFile && listedCall)
        return sounds;
    if (switches.FromFile && !switches.OnlyDxcc && !switches.OnlyBand)
        return {};
    const bool newCountry = status == 0;
    const bool newBandOrMode = status == 2 || status == 3 || status == 4;
    bool wanted = true;
    if (switches.OnlyDxcc && switches.OnlyBand)
        wanted = newCountry || newBandOrMode;
    else if (switches.OnlyDxcc)
        wanted = newCountry;
    else if (switches.OnlyBand)
        wanted = newBandOrMode;
    return wanted ? sounds : SpotAlertSounds{};
}

bool IsAlertListCall(const QString& call, const QStringList& alertCalls) {
    QString base = call;
    ExtractBaseCallsign(base);
    return alertCalls.contains(base, Qt::CaseSensitive);
}
