/*
 * Turns counted award groups into a table of items by band with totals. One pass over the groups
 * fills three maps at once: the printed rows, the counts per item, and the counts per item and
 * band. Rows split an item by its extra columns, so the totals come from the other two maps, where
 * an item appears once. Cell texts are made only after all groups are added.
 */
#include "data/awards/AwardCrossTab.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <cmath>

namespace {

int BandIndex(const QStringList& bands, double band) {
    for (int i = 0; i < bands.size(); ++i) {
        // Column texts are compared as numbers, so "7" and "7.0" both match band 7; the tolerance
        // absorbs rounding in the stored value.
        if (std::abs(bands.at(i).toDouble() - band) < 1e-6)
            return i;
    }
    return -1;
}

bool CountsAsConfirmed(const AwardCellCounts& counts, ConfirmationKinds kinds) {
    return AwardCellCode::Confirmations(counts, kinds) + counts.Auto > 0;
}

} // namespace

AwardCrossTab AwardCrossTab::Build(const QList<AwardStatisticsGroup>& groups,
                                   const std::optional<QList<QPair<QString, QString>>>& items, const Options& options) {
    AwardCrossTab tab;
    tab.Columns << QStringLiteral("AKey") << QStringLiteral("Description") << options.ExtraColumns
                << QStringLiteral("Qty") << options.BandColumns;
    const int bands = int(options.BandColumns.size());

    QHash<QString, QString> descriptions;
    if (items) {
        for (const auto& [key, description] : *items)
            descriptions.insert(key, description);
    }
    // Counts per row (key and active columns) and band; per item and per item and band for the totals.
    struct RowCounts {
        QString Key;
        QStringList Extra;
        QList<AwardCellCounts> Bands;
        qint64 Qty = 0;
    };
    QMap<QString, RowCounts> rows;
    QMap<QString, AwardCellCounts> perItem;
    QMap<QString, QList<AwardCellCounts>> perItemBand;
    for (const AwardStatisticsGroup& group : groups) {
        // With an item list, values outside it count nowhere; a list that is present but empty
        // therefore drops every group.
        if (items && !descriptions.contains(group.Key))
            continue;
        const int band = BandIndex(options.BandColumns, group.Band);
        // A band without a column is left out of Qty and the totals too, so the row's quantity
        // agrees with its cells.
        if (band < 0)
            continue;
        // Separator characters keep key and extras apart, so "A" with "BC" and "AB" with "C" stay
        // two rows.
        const QString id = group.Key + QChar(1) + group.Extra.join(QChar(2));
        RowCounts& row = rows[id];
        // An empty band list marks a row the map has just created.
        if (row.Bands.isEmpty()) {
            row.Key = group.Key;
            row.Extra = group.Extra;
            row.Bands = QList<AwardCellCounts>(bands);
        }
        row.Bands[band].Add(group.Counts);
        row.Qty += group.Counts.Qsos;
        perItem[group.Key].Add(group.Counts);
        QList<AwardCellCounts>& itemBands = perItemBand[group.Key];
        if (itemBands.isEmpty())
            itemBands = QList<AwardCellCounts>(bands);
        itemBands[band].Add(group.Counts);
    }
    if (items && options.AllItems) {
        for (const auto& [key, description] : *items) {
            if (!perItem.contains(key)) {
                // The test above asks perItem, since an item worked with extras has other row ids.
                // Blank extras keep this row aligned with the columns.
                RowCounts& row = rows[key + QChar(1)];
                row.Key = key;
                row.Extra = QStringList(options.ExtraColumns.size());
                row.Bands = QList<AwardCellCounts>(bands);
            }
        }
    }
    for (const RowCounts& counts : rows) {
        Row row;
        row.AKey = counts.Key;
        row.Description = descriptions.value(counts.Key);
        row.Extra = counts.Extra;
        row.Qty = counts.Qty;
        for (const AwardCellCounts& cell : counts.Bands)
            row.Cells << (options.Detail ? AwardCellCode::Detail(cell, options.Kinds)
                                         : AwardCellCode::Compact(cell, options.Kinds));
        tab.Rows << row;
    }
    // An item worked on two bands adds one here, but one to each of the two band totals below.
    for (const AwardCellCounts& item : perItem) {
        ++tab.Worked;
        if (CountsAsConfirmed(item, options.Kinds))
            ++tab.Confirmed;
    }
    for (int b = 0; b < bands; ++b) {
        BandTotal total{options.BandColumns.at(b), 0, 0};
        for (const QList<AwardCellCounts>& item : perItemBand) {
            if (item.at(b).Qsos > 0) {
                ++total.Worked;
                if (CountsAsConfirmed(item.at(b), options.Kinds))
                    ++total.Confirmed;
            }
        }
        if (total.Worked > 0)
            tab.Bands << total;
    }
    return tab;
}
