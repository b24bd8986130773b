#include "reference/ReferenceStartup.h"

#include "core/BandTableFile.h"
#include "core/CallsignRules.h"
#include "core/FrequencyConversion.h"
#include "data/TAdm.h"
#include "platform/DataFolder.h"
#include "reference/CtyResolver.h"
#include "reference/NoDstList.h"
#include "reference/ReferenceLists.h"
#include "reference/TPrefixList.h"
#include "reference/TProvinceList.h"
#include "reference/TUniqueCallList.h"

#include <utility>

ReferenceStartup::ReferenceStartup(TAdm& adm)
    : adm_(adm), countryFinder_(CountryPrefixes(), [this] { return territoryLookup_.LastLookupDate(); }),
      territoryLookup_(CountryPrefixes(), ProvincePrefixes(), UniqueCallList()) {
    SetCountryCallsignFinder(&countryFinder_);
    adm_.SetTerritoryLookup(&territoryLookup_);
}

ReferenceStartup::~ReferenceStartup() {
    adm_.SetTerritoryLookup(nullptr);
    if (InstalledCountryCallsignFinder() == &countryFinder_)
        SetCountryCallsignFinder(nullptr);
}

void ReferenceStartup::LoadAll() {
    LoadBandTable();
    LoadNoDstList();
    LoadCtyFile();
    LoadCountryTable();
    LoadUniqueCalls();
    LoadProvinceTable();
}

void ReferenceStartup::LoadBandTable() {
    QString error;
    if (!BandTableFile::Load(DataFolder::Resolve(QStringLiteral("BandsMapN.dat")), ProgramBandTable(),
                             &error))
        Warn(QStringLiteral("BandsMapN.dat"), error);
}

void ReferenceStartup::LoadNoDstList() {
    adm_.NoDstPrefixes = NoDstList::Load(DataFolder::Resolve(QStringLiteral("DayLightList.dat")));
}

void ReferenceStartup::LoadCtyFile() {
    QStringList errors;
    CtyRecords().LoadFile(CtyResolver::FilePath(), &errors);
    for (const QString& e : errors)
        Warn(QStringLiteral("cty.dat"), e);
}

void ReferenceStartup::LoadCountryTable() {
    QString error;
    if (!::LoadCountryTable(&error))
        Warn(QStringLiteral("CountryDataEx.xml"), error);
    for (const QString& w : CountryPrefixes().LoadWarnings())
        Warn(QStringLiteral("CountryDataEx.xml"), w);
}

void ReferenceStartup::LoadUniqueCalls() {
    QString error;
    if (!::LoadUniqueCallsTable(&error))
        Warn(QStringLiteral("UniqueCalls.xml"), error);
}

void ReferenceStartup::LoadProvinceTable() {
    QString error;
    if (!::LoadProvinceTable(&error))
        Warn(QStringLiteral("Province.xml"), error);
    for (const QString& w : ProvincePrefixes().LoadWarnings())
        Warn(QStringLiteral("Province.xml"), w);
}

QStringList ReferenceStartup::TakeLoadWarnings() {
    return std::exchange(warnings_, {});
}

void ReferenceStartup::Warn(const QString& source, const QString& text) {
    warnings_.append(source + QStringLiteral(": ") + text);
}
