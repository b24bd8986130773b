#pragma once

#include "core/SharedRecords.h"
#include "reference/TerritoryLookupCache.h"

#include <QString>

#include <functional>

struct QsoRecord;

// The country a DXCC entity number names, for records whose call finds none.
using DxccCountryFunction = std::function<bool(const QString& dxcc, TFindTerritory& result)>;
// Whether a call is at sea or in the air, where no country is expected.
using MaritimeMobileFunction = std::function<bool(const QString& call)>;

// The country columns of an imported row: from its call, or else from the
// DXCC number it brought. A fill on a thread of its own needs a territory
// look-up of its own; the other two functions may be shared.
class AdifCountryFill {
public:
    AdifCountryFill(TerritoryLookupFunction territory, DxccCountryFunction dxccCountry,
                    MaritimeMobileFunction maritime, bool fromCall);

    // Sets the row's country columns; true when the row is to be listed for
    // a call without a country (it is imported all the same).
    bool Fill(QsoRecord& qso) const;

private:
    TerritoryLookupFunction territory_;
    DxccCountryFunction dxccCountry_;
    MaritimeMobileFunction maritime_;
    bool fromCall_;
};
