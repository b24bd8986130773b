/*
 * Answers the data module's territory questions by passing them to a TerritoryFinder. Both
 * look-ups first run Prepare, which brings the finder's no-daylight list up to date and records
 * the date.
 */
#include "reference/ReferenceTerritoryLookup.h"

// The finder starts with an empty no-daylight list, matching the empty noDstPrefixes_, so the
// comparison in Prepare is right from the first call.
ReferenceTerritoryLookup::ReferenceTerritoryLookup(const TPrefixList& countries,
                                                   const TProvinceList& provinces,
                                                   const TUniqueCallList& uniqueCalls)
    : finder_(countries, provinces, uniqueCalls, {}) {}

bool ReferenceTerritoryLookup::FindTerritory(const QString& callsign, const QDate& lookupDate,
                                             const QStringList& noDstPrefixes, TFindTerritory& territory) {
    Prepare(noDstPrefixes, lookupDate);
    return finder_.FindTerritory(callsign, lookupDate, territory);
}

bool ReferenceTerritoryLookup::FindTerritoryByPrefix(const QString& prefix, const QDate& lookupDate,
                                                     const QStringList& noDstPrefixes,
                                                     TFindTerritory& territory) {
    Prepare(noDstPrefixes, lookupDate);
    return finder_.FindTerritoryByPrefix(prefix, lookupDate, territory);
}

void ReferenceTerritoryLookup::Prepare(const QStringList& noDstPrefixes, const QDate& lookupDate) {
    if (noDstPrefixes != noDstPrefixes_) {
        finder_.SetNoDstPrefixes(noDstPrefixes);
        noDstPrefixes_ = noDstPrefixes;
    }
    // Set before the finder runs, so code that asks for LastLookupDate during the look-up already
    // gets this date and not the previous one.
    lastLookupDate_ = lookupDate;
}
