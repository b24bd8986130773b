#include "reference/ReferenceLists.h"

#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "platform/DataFolder.h"
#include "reference/NoDstList.h"
#include "reference/TPrefixList.h"
#include "reference/TProvinceList.h"
#include "reference/TUniqueCallList.h"

namespace {

ProgressSink& CurrentProgress() {
    static NullProgress silent;
    return Adm() ? Adm()->Progress() : silent;
}

} // namespace

TPrefixList& CountryPrefixes() {
    static TPrefixList list;
    return list;
}

TProvinceList& ProvincePrefixes() {
    static TProvinceList list;
    return list;
}

TUniqueCallList& UniqueCallList() {
    static TUniqueCallList list;
    return list;
}

bool LoadCountryTable(QString* error) {
    return CountryPrefixes().Load(DataFolder::Resolve(QStringLiteral("db\\CountryDataEx.xml")),
                                  CurrentProgress(), error);
}

bool LoadUniqueCallsTable(QString* error) {
    return UniqueCallList().Load(DataFolder::Resolve(QStringLiteral("db\\UniqueCalls.xml")),
                                 CurrentProgress(), error);
}

bool LoadProvinceTable(QString* error) {
    return ProvincePrefixes().Load(DataFolder::Resolve(QStringLiteral("db\\Province.xml")), CurrentProgress(),
                                   error);
}

void LoadNoDstList() {
    if (!Adm())
        return;
    Adm()->NoDstPrefixes = NoDstList::Load(DataFolder::Resolve(QStringLiteral("DayLightList.dat")));
}
