/*
 * Builds, for one entry field and one call, a branch per matching award with the standing of each
 * of its items. Build sorts and filters the award definitions, lets AwardStatisticsEngine count
 * the award's logs, then walks the Diplom rows and looks each key up in those counts. Text lays an
 * item out as a fixed-width line.
 */
#include "data/awards/AwardDistrictTree.h"

#include "core/AwardRules.h"
#include "data/awards/AwardStatistics.h"
#include "data/sql/SqlStatement.h"

#include <QHash>

#include <algorithm>

QString AwardDistrictTree::Item::Text() const {
    // A full line is 25 + 1 + 30 + 1 + 10 = 67 characters. The key is padded but not cut, so one
    // longer than 25 shifts the rest.
    return Key.leftJustified(25, QLatin1Char(' ')) + QLatin1Char(' ') + Name.left(30).leftJustified(30, QLatin1Char(' ')) +
           QLatin1Char(' ') + Status.leftJustified(10, QLatin1Char(' '));
}

AwardDistrictTree AwardDistrictTree::Build(sqlite3* db, const QString& fieldName, const QString& dxccPrefix,
                                           const QString& mainPrefix, const QString& currentTable) {
    AwardDistrictTree tree;
    if (currentTable.trimmed().isEmpty() || mainPrefix.trimmed().isEmpty())
        return tree;
    QList<AwardStatisticDefinition> awards = AwardStatisticDefinition::ReadAll(db);
    // A stable sort leaves awards with equal descriptions in ReadAll's order, the highest Id
    // first.
    std::stable_sort(awards.begin(), awards.end(), [](const auto& a, const auto& b) {
        return a.Description.localeAwareCompare(b.Description) < 0;
    });
    const AwardStatisticsEngine engine(db);
    for (const AwardStatisticDefinition& award : awards) {
        if (!award.NewQso || award.Field.compare(fieldName, Qt::CaseInsensitive) != 0)
            continue;
        // The lists are joined by line breaks again because the rule takes each as one text.
        if (!AwardRules::DatabaseAwardApplies(award.ValidDxcc.join('\n'), award.ValidPrefix.join('\n'), dxccPrefix,
                                              mainPrefix))
            continue;
        const QStringList tables = engine.Tables(award.UseLog, currentTable.trimmed());
        if (tables.size() > AwardStatisticsEngine::MaxLogs) {
            // Branches of earlier awards are dropped as well, so the caller gets either the whole
            // tree or just the message.
            tree.Branches.clear();
            tree.Message = QStringLiteral("Very complex query.\n\rLots of logs >45");
            return tree;
        }
        // Items tied to the call's main prefix narrow the list to them and the items of every prefix.
        SqlStatement probe(db, QStringLiteral("SELECT 1 FROM awards.Diplom WHERE Awards = ? AND bKey = ? LIMIT 1"));
        probe.BindInt(1, award.Id);
        probe.BindText(2, mainPrefix);
        const bool byPrefix = probe.Next();
        SqlStatement itemRows(db, QStringLiteral("SELECT AKey, Description, bKey FROM awards.Diplom WHERE Awards = ? "
                                                 "ORDER BY AKey, Description"));
        itemRows.BindInt(1, award.Id);

        AwardStatisticsQuery query;
        query.AwardId = award.Id;
        query.Field = award.Field;
        query.ValidDxcc = award.ValidDxcc;
        query.ValidPrefix = award.ValidPrefix;
        query.AutoMatch = AutoCreditMatch::CallDateTime;
        QHash<QString, AwardCellCounts> counts;
        // The engine splits its groups by mode and band; adding them by key gives one count per
        // item.
        for (const AwardStatisticsGroup& group : engine.Count(tables, query))
            counts[group.Key].Add(group.Counts);

        Branch branch{award.Description, {}};
        while (itemRows.Next()) {
            const QString bKey = itemRows.Text(2);
            // If the award has items for "UA" and the call's prefix is "UA", those and items with
            // an empty bKey stay, while an item for "UA9" is skipped.
            if (byPrefix && bKey != mainPrefix && !bKey.isEmpty())
                continue;
            Item item{itemRows.Text(0), itemRows.Text(1).left(30), {}};
            const auto found = counts.constFind(item.Key);
            if (found != counts.constEnd() && found->Qsos > 0) {
                const AwardCellCounts& c = *found;
                const bool confirmed = c.Auto + c.Qsl + c.Eqsl + c.Lotw > 0;
                // Six characters of standing and four flag places make ten: Qsl and Lotw counts
                // without Auto or Eqsl give "Cfm    Q L".
                item.Status = confirmed ? QStringLiteral("Cfm   ") : QStringLiteral("Wkd   ");
                item.Status += QLatin1Char(c.Auto > 0 ? 'A' : ' ');
                item.Status += QLatin1Char(c.Qsl > 0 ? 'Q' : ' ');
                item.Status += QLatin1Char(c.Eqsl > 0 ? 'E' : ' ');
                item.Status += QLatin1Char(c.Lotw > 0 ? 'L' : ' ');
            } else {
                item.Status = QStringLiteral("    ");
            }
            branch.Items << item;
        }
        if (!branch.Items.isEmpty())
            tree.Branches << branch;
    }
    return tree;
}
