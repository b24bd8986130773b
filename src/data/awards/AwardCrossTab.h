#pragma once

#include "data/awards/AwardStatistics.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

// An award's items by band: one row per item (and active columns), the
// number of its contacts, one cell per band; the items worked and confirmed
// in all and per band. An auto credit counts as a confirmation in the totals.
struct AwardCrossTab {
    struct Row {
        QString AKey;
        QString Description;
        QStringList Extra;
        qint64 Qty = 0;
        QStringList Cells; // one per band column
    };
    struct BandTotal {
        QString Band;
        qint64 Worked = 0;
        qint64 Confirmed = 0;
    };
    QStringList Columns; // "AKey", "Description", the active columns, "Qty", the band texts
    QList<Row> Rows;
    qint64 Worked = 0;
    qint64 Confirmed = 0;
    QList<BandTotal> Bands;

    struct Options {
        QStringList BandColumns;
        QStringList ExtraColumns;
        ConfirmationKinds Kinds;
        bool Detail = false;   // cells as contacts, cards sent and confirmations
        bool AllItems = true;  // items never worked get an empty row
    };
    // items: the award's (key, description) pairs; none for an award without
    // an item list, whose rows are the values worked.
    static AwardCrossTab Build(const QList<AwardStatisticsGroup>& groups,
                               const std::optional<QList<QPair<QString, QString>>>& items, const Options& options);
};
