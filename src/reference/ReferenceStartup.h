#pragma once

#include "reference/CountryTableCallsignFinder.h"
#include "reference/ReferenceTerritoryLookup.h"

#include <QStringList>

class TAdm;

// Loads the reference data calls are looked up in and wires the look-ups:
// while it lives, the call-sign rules ask the country table about portable
// parts (as on the date of the last territory look-up, which is the entered
// contact's) and the data module answers FindTerritory from the lists. Each load
// keeps what went wrong (unreadable files, masks that do not compile) for
// the caller to show once.
class ReferenceStartup {
public:
    explicit ReferenceStartup(TAdm& adm);
    ~ReferenceStartup();
    ReferenceStartup(const ReferenceStartup&) = delete;
    ReferenceStartup& operator=(const ReferenceStartup&) = delete;

    // Everything below, in start-up order.
    void LoadAll();

    void LoadBandTable();     // BandsMapN.dat, created from the defaults when missing
    void LoadNoDstList();     // DayLightList.dat, likewise
    void LoadCtyFile();       // cty.dat; none leaves the CTY look-ups empty
    void LoadCountryTable();  // job 23
    void LoadUniqueCalls();   // job 24
    void LoadProvinceTable(); // job 25

    // The warnings gathered since the last call, then forgotten.
    QStringList TakeLoadWarnings();

private:
    void Warn(const QString& source, const QString& text);

    TAdm& adm_;
    CountryTableCallsignFinder countryFinder_;
    ReferenceTerritoryLookup territoryLookup_;
    QStringList warnings_;
};
