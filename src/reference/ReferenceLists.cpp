/*
 * Owns the run-wide reference lists and fills them from the data folder. Each table loader passes
 * its list and file name to LoadList, which lets ShippedTable choose the path to read and judges
 * whether the result is usable. The accessors return the same objects before and after loading, so
 * a list not yet loaded is simply empty.
 */
#include "reference/ReferenceLists.h"

#include "core/ProgressSink.h"
#include "data/TAdm.h"
#include "platform/DataFolder.h"
#include "reference/NoDstList.h"
#include "reference/ShippedTable.h"
#include "reference/TPrefixList.h"
#include "reference/TProvinceList.h"
#include "reference/TUniqueCallList.h"

namespace {

ProgressSink& CurrentProgress() {
    // Stands in when no data module exists; being static, it can be returned by reference.
    static NullProgress silent;
    return Adm() ? Adm()->Progress() : silent;
}

// A table without rows would leave every look-up empty: it counts as unreadable.
template <typename List> bool LoadList(List& list, const QString& name, QString* error) {
    return ShippedTable::Load(
        name,
        [&list](const QString& path, QString* problem) {
            if (!list.Load(path, CurrentProgress(), problem))
                return false;
            // A successful Load is not enough: PrefixIndexedList accepts a missing file and stays
            // empty, and this check turns that into a failure.
            if (list.Count() > 0)
                return true;
            if (problem)
                *problem = QStringLiteral("the table holds no rows");
            return false;
        },
        error);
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
    return LoadList(CountryPrefixes(), QStringLiteral("db\\CountryDataEx.xml"), error);
}

bool LoadUniqueCallsTable(QString* error) {
    return LoadList(UniqueCallList(), QStringLiteral("db\\UniqueCalls.xml"), error);
}

bool LoadProvinceTable(QString* error) {
    return LoadList(ProvincePrefixes(), QStringLiteral("db\\Province.xml"), error);
}

void LoadNoDstList() {
    // The list is stored in the data module, so without one the file is neither read nor created.
    if (!Adm())
        return;
    Adm()->NoDstPrefixes = NoDstList::Load(DataFolder::Resolve(QStringLiteral("DayLightList.dat")));
}
