#include "awards/AwardFilterBuild.h"

#include "core/CallsignRules.h"
#include "core/SharedRecords.h"
#include "reference/TerritoryFinder.h"

AwardFilterBuild::AwardFilterBuild(const TerritoryFinder& finder) : finder_(finder) {}

bool AwardFilterBuild::Applies(const QString& field, const QString& type) {
    const auto is = [&](const char* name) { return field.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    return is("CallSign") || is("MainPrefix") ||
           (is("DXCCPrefix") && type.compare(QLatin1String("DXCC"), Qt::CaseInsensitive) != 0);
}

AwardFilterBuild::Result AwardFilterBuild::Build(const QString& field, const QList<AwardItem>& items,
                                                 const QDate& today,
                                                 const std::function<bool(int, int)>& stop) const {
    Result result;
    const bool calls = field.compare(QLatin1String("CallSign"), Qt::CaseInsensitive) == 0;
    const auto add = [&](const QString& prefix) {
        if (!prefix.isEmpty() && !result.Prefixes.contains(prefix))
            result.Prefixes << prefix;
    };
    for (int i = 0; i < items.size(); ++i) {
        if (stop && stop(i, int(items.size()))) {
            result.Stopped = true;
            break;
        }
        const AwardItem& item = items[i];
        TFindTerritory found;
        if (!finder_.FindProvinceByPrefix(item.AKey, today, found) &&
            !finder_.FindCountryByPrefix(item.AKey, today, found) &&
            !finder_.FindTerritory(item.AKey, today, found)) {
            result.Errors << item.AKey + QLatin1Char(' ') + item.Description;
            continue;
        }
        add(found.ARRLPrefix);
        if (calls) {
            // A call worked from another country counts for its home country too.
            QString home = item.AKey;
            ExtractBaseCallsign(home);
            TFindTerritory homeFound;
            if (finder_.FindTerritory(home, today, homeFound) && homeFound.ARRLPrefix != found.ARRLPrefix)
                add(homeFound.ARRLPrefix);
        }
    }
    result.Prefixes.sort();
    return result;
}

QString AwardFilterBuild::ErrorFileText(const QStringList& errors) {
    return (QStringList{QStringLiteral("VORNIK_log"), QStringLiteral("Territory is not certain:")} + errors)
               .join(QLatin1String("\r\n")) +
           QLatin1String("\r\n");
}

QString AwardFilterBuild::ErrorFileName(const QDate& today) {
    return QStringLiteral("IERROR_") + today.toString(QStringLiteral("dd_MM_yyyy")) + QStringLiteral(".txt");
}
