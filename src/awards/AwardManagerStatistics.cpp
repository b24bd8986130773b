#include "awards/AwardManagerStatistics.h"

#include "data/sql/SqlStatement.h"

namespace AwardManagerStatistics {

namespace {

// What a refresh counts: the logs, the grouped pass and the award's items;
// or the message that refuses it.
struct ManagerPass {
    QStringList Tables;
    AwardStatisticsQuery Query;
    std::optional<AwardItems> Items;
    QString Message;
};

ManagerPass Prepare(sqlite3* db, const AwardManagerChoice& choice) {
    ManagerPass pass;
    const AwardStatisticsEngine engine(db);
    pass.Tables = engine.Tables(choice.Logs, choice.CurrentTable);
    if (pass.Tables.size() > AwardStatisticsEngine::MaxLogs) {
        pass.Message = QStringLiteral("Very complex query.\n\rLots of logs >45");
        return pass;
    }
    AwardStatisticsQuery& query = pass.Query;
    query.ExtraColumns = choice.ExtraColumns;
    query.Continents = choice.Continents;
    for (const QString& band : choice.BandColumns)
        query.Bands << band.toDouble();
    if (!choice.AwardId)
        return pass;
    const std::optional<AwardStatisticDefinition> award = AwardStatisticDefinition::Read(db, *choice.AwardId);
    if (!award) {
        pass.Message = QStringLiteral("The award is gone");
        return pass;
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
        pass.Items.emplace();
        while (rows.Next())
            pass.Items->append({rows.Text(0), rows.Text(1)});
    }
    return pass;
}

} // namespace

AwardManagerResult Refresh(sqlite3* db, const AwardManagerChoice& choice) {
    AwardManagerResult result;
    const ManagerPass pass = Prepare(db, choice);
    if (!pass.Message.isEmpty()) {
        result.Message = pass.Message;
        return result;
    }
    AwardCrossTab::Options options;
    options.BandColumns = choice.BandColumns;
    options.ExtraColumns = choice.ExtraColumns;
    options.Kinds = choice.Kinds;
    options.Detail = choice.Detail;
    options.AllItems = choice.AllItems;
    AwardCrossTab tab = AwardCrossTab::Build(AwardStatisticsEngine(db).Count(pass.Tables, pass.Query), pass.Items,
                                             options);
    if (!choice.AwardId) {
        tab.Worked = 0;
        tab.Confirmed = 0;
        tab.Bands.clear();
    }
    result.Table = std::move(tab);
    return result;
}

AwardApplicationResult Application(sqlite3* db, const AwardManagerChoice& choice) {
    AwardApplicationResult result;
    if (!choice.AwardId)
        return result;
    const ManagerPass pass = Prepare(db, choice);
    if (!pass.Message.isEmpty()) {
        result.Message = pass.Message;
        return result;
    }
    result.Rows = AwardStatisticsEngine(db).ApplicationRows(pass.Tables, pass.Query, choice.Kinds, pass.Items);
    return result;
}

} // namespace AwardManagerStatistics
