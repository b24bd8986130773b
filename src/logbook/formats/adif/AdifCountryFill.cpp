#include "logbook/formats/adif/AdifCountryFill.h"

#include "core/QsoRecord.h"

AdifCountryFill::AdifCountryFill(TerritoryLookupFunction territory, DxccCountryFunction dxccCountry,
                                 MaritimeMobileFunction maritime, bool fromCall)
    : territory_(std::move(territory)), dxccCountry_(std::move(dxccCountry)), maritime_(std::move(maritime)),
      fromCall_(fromCall) {}

bool AdifCountryFill::Fill(QsoRecord& qso) const {
    const auto fill = [&qso](const TFindTerritory& territory, const QString& prefix) {
        qso.Continent = territory.Continent;
        qso.CQZone = territory.CQZone;
        qso.ITUZone = territory.ITUZone;
        qso.MainPrefix = prefix;
        qso.DXCCPrefix = territory.ARRLPrefix;
    };
    TFindTerritory territory;
    if (fromCall_ && !qso.NoCalcDXCC) {
        if (territory_ && territory_(qso.CallSign, qso.QSODate, territory)) {
            fill(territory, territory.Prefix);
            qso.DXCC = QString::number(territory.DXCC);
            return false;
        }
        const bool atSea = maritime_ && maritime_(qso.CallSign);
        if (!qso.DXCC.isEmpty() && dxccCountry_ && dxccCountry_(qso.DXCC, territory)) {
            fill(territory, territory.ARRLPrefix);
            return false;
        }
        return !atSea;
    }
    if (!qso.DXCC.isEmpty() && dxccCountry_ && dxccCountry_(qso.DXCC, territory) &&
        qso.DXCCPrefix != territory.ARRLPrefix)
        fill(territory, territory.ARRLPrefix);
    return false;
}
