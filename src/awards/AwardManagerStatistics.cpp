#include "awards/AwardManagerStatistics.h"

#include "data/sql/SqlStatement.h"

namespace AwardManagerStatistics {

AwardManagerResult Refresh(sqlite3* db, const AwardManagerChoice& choice) {
    AwardManagerResult result;
    const AwardStatisticsEngine engine(db);
    const QStringList tables = engine.Tables(choice.Logs, choice.CurrentTable);
    if (tables.size() > AwardStatisticsEngine::MaxLogs) {
        result.Message = QStringLiteral("Very complex query.\n\rLots of logs >45");
        return result;
    }
    AwardStatisticsQuery query;
    AwardCrossTab::Options options;
    options.BandColumns = choice.BandColumns;
    options.ExtraColumns = choice.ExtraColumns;
    options.Kinds = choice.Kinds;
    options.Detail = choice.Detail;
    options.AllItems = choice.AllItems;
    query.ExtraColumns = choice.ExtraColumns;
    query.Continents = choice.Continents;
    for (const QString& band : choice.BandColumns)
        query.Bands << band.toDouble();
    std::optional<QList<QPair<QString, QString>>> items;
    if (choice.AwardId) {
        const std::optional<AwardStatisticDefinition> award = AwardStatisticDefinition::Read(db, *choice.AwardId);
        if (!award) {
            result.Message = QStringLiteral("The award is gone");
            return result;
        }
        query.AwardId = award->Id;
        query.Field = award->Field;
        query.PLength = award->IsWpx() ? 0 : award->PLength;
        query.Modes = choice.Modes;
        query.DateStart = award->DateStart;
        query.DateEnd = award->DateEnd;
        query.AutoMatch = AutoCreditMatch::CallDateTimeBandMode;
        if (award->IsDxcc()) {
            if (choice.ShowValidDx == 1 || choice.ShowValidDx == 2)
                query.ValidDx = choice.ShowValidDx == 2;
        } else {
            query.ValidDxcc = award->ValidDxcc;
            query.ValidPrefix = award->ValidPrefix;
        }
        if (!award->IsWpx()) {
            SqlStatement rows(db, QStringLiteral("SELECT AKey, Description FROM awards.Diplom WHERE Awards = ? "
                                                 "ORDER BY AKey"));
            rows.BindInt(1, award->Id);
            items.emplace();
            while (rows.Next())
                items->append({rows.Text(0), rows.Text(1)});
        }
    }
    AwardCrossTab tab = AwardCrossTab::Build(engine.Count(tables, query), items, options);
    if (!choice.AwardId) {
        tab.Worked = 0;
        tab.Confirmed = 0;
        tab.Bands.clear();
    }
    result.Table = std::move(tab);
    return result;
}

} // namespace AwardManagerStatistics
