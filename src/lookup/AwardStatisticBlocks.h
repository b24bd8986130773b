#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One award of a call's standing: its header and its mode lines.
struct AwardStatisticBlock {
    int Code = 0;
    qint64 AwardId = 0;
    QString Value;
    QStringList Lines; // mode, then one cell per band column
};

// A block's small grid: row 0 the value and the band texts, then the mode rows.
struct AwardStatisticGrid {
    QList<QStringList> Rows;
};

namespace AwardStatisticBlocks {

// Blocks in the order of their headers; lines before the first header are dropped.
QList<AwardStatisticBlock> Parse(const QStringList& lines);

struct GridOptions {
    QString CurrentMode;
    bool Summary = false;      // one "all" row with the strongest code of every mode
    bool OnlyThisMode = true;  // lines of other modes get no row
};
// The grid of a counted block: row 1 is the current mode (or "all"); every
// field of a line lands under its own band, empty fields included.
AwardStatisticGrid Fill(const AwardStatisticBlock& block, const QStringList& bandColumns, const GridOptions& options);

} // namespace AwardStatisticBlocks
