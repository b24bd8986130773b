#pragma once

#include "data/TerritoryLookup.h"
#include "reference/TerritoryFinder.h"

#include <QDate>
#include <QStringList>

// The data module's territory look-up over the country, province and
// unique-call lists.
class ReferenceTerritoryLookup final : public TerritoryLookup {
public:
    ReferenceTerritoryLookup(const TPrefixList& countries, const TProvinceList& provinces,
                             const TUniqueCallList& uniqueCalls);

    bool FindTerritory(const QString& callsign, const QDate& lookupDate, const QStringList& noDstPrefixes,
                       TFindTerritory& territory) override;
    bool FindTerritoryByPrefix(const QString& prefix, const QDate& lookupDate,
                               const QStringList& noDstPrefixes, TFindTerritory& territory) override;

    TerritoryFinder& Finder() { return finder_; }
    // The date of the last look-up; invalid before the first.
    QDate LastLookupDate() const { return lastLookupDate_; }

private:
    void Prepare(const QStringList& noDstPrefixes, const QDate& lookupDate);

    TerritoryFinder finder_;
    QDate lastLookupDate_;
    // The no-daylight list the finder was last given; an unchanged list shares
    // its data, so the check costs nothing on every look-up.
    QStringList noDstPrefixes_;
};
