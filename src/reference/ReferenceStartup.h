#pragma once

#include "core/LoadProblems.h"
#include "reference/CountryTableCallsignFinder.h"
#include "reference/ReferenceTerritoryLookup.h"

class TAdm;

// Loads the reference data calls are looked up in and wires the look-ups:
// while it lives, the call-sign rules ask the country table about portable
// parts (as on the date of the last territory look-up, which is the entered
// contact's) and the data module answers FindTerritory from the lists. A
// shipped table the data folder holds in a damaged form is read from the
// shipped copy instead. Each load keeps what went wrong (unreadable files,
// masks that do not compile, coordinates that do not read) for the caller to
// show once.
class ReferenceStartup {
public:
    explicit ReferenceStartup(TAdm& adm);
    ~ReferenceStartup();
    ReferenceStartup(const ReferenceStartup&) = delete;
    ReferenceStartup& operator=(const ReferenceStartup&) = delete;

    // Everything below but the mode tables, in start-up order.
    void LoadAll();

    void LoadBandTable();     // BandsMapN.dat, created from the defaults when missing, then AntenaMap.dat
    void LoadAntennaTable();  // AntenaMap.dat, likewise
    void LoadNoDstList();     // DayLightList.dat, likewise
    void LoadCtyFile();       // cty.dat
    void LoadCountryTable();  // job 23
    void LoadUniqueCalls();   // job 24
    void LoadProvinceTable(); // job 25
    // The mode table and the band plan of the open logs.mdb, when they hold
    // no rows (a new file), from db\modes.xml and db\Freq_Mode.xml.
    void SeedModeTables();

    // The look-ups of the loaded tables, for windows that resolve prefixes themselves.
    TerritoryFinder& Finder() { return territoryLookup_.Finder(); }

    // The problems gathered since the last call, then forgotten.
    LoadProblems TakeLoadProblems();

    // The names the problems of each table are filed under.
    static constexpr const char* BandFile = "BandsMapN.dat";
    static constexpr const char* AntennaFile = "AntenaMap.dat";
    static constexpr const char* CtyFile = "cty.dat";
    static constexpr const char* CountryFile = "db/CountryDataEx.xml";
    static constexpr const char* UniqueCallFile = "db/UniqueCalls.xml";
    static constexpr const char* ProvinceFile = "db/Province.xml";
    static constexpr const char* ModeFile = "db/modes.xml";
    static constexpr const char* BandPlanFile = "db/Freq_Mode.xml";

private:
    void Warn(const char* file, const QString& text);
    void Warn(const char* file, const QStringList& texts);
    void SeedModes();
    void SeedBandPlan();

    TAdm& adm_;
    CountryTableCallsignFinder countryFinder_;
    ReferenceTerritoryLookup territoryLookup_;
    LoadProblems problems_;
};
