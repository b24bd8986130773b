#pragma once

#include "core/SharedRecords.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The territory look-up of the reference tables, which live in a higher
// folder: the data module asks it through this interface, installed at
// start-up, and passes the caller's date and its no-daylight list each time.
class TerritoryLookup {
public:
    virtual ~TerritoryLookup() = default;
    // True when a table answered; the record is then filled, else untouched.
    virtual bool FindTerritory(const QString& callsign, const QDate& lookupDate,
                               const QStringList& noDstPrefixes, TFindTerritory& territory) = 0;
    // The territory whose own prefix is exactly prefix (a log row's MainPrefix).
    virtual bool FindTerritoryByPrefix(const QString& prefix, const QDate& lookupDate,
                                       const QStringList& noDstPrefixes, TFindTerritory& territory) = 0;
};
