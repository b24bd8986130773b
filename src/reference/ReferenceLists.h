#pragma once

#include <QString>

class TPrefixList;
class TProvinceList;
class TUniqueCallList;

// The run-wide reference lists, filled by the loaders below and read on the
// user-interface thread.
TPrefixList& CountryPrefixes();
TProvinceList& ProvincePrefixes();
TUniqueCallList& UniqueCallList();

// Loaders of the shipped or edited tables in the data folder ("db/..."). They
// report progress through Adm()->Progress() when a data module exists. The
// shipped copy stands in for a file that is missing or cannot be read
// (ShippedTable); false means the data folder's file could not be read, or
// nothing could (error tells why). Masks that do not compile and coordinates
// that do not read are listed in the list's LoadWarnings().
bool LoadCountryTable(QString* error = nullptr);
bool LoadUniqueCallsTable(QString* error = nullptr);
bool LoadProvinceTable(QString* error = nullptr);

// Fills Adm()->NoDstPrefixes from DayLightList.dat (written with its defaults
// when missing).
void LoadNoDstList();
