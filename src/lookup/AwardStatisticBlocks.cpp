#include "lookup/AwardStatisticBlocks.h"

#include "core/AwardCellCode.h"

#include <QRegularExpression>

namespace AwardStatisticBlocks {

QList<AwardStatisticBlock> Parse(const QStringList& lines) {
    static const QRegularExpression header(QStringLiteral("^\\[(-?\\d+),(\\d+),(.*)\\]$"));
    QList<AwardStatisticBlock> blocks;
    for (const QString& line : lines) {
        const QRegularExpressionMatch match = header.match(line);
        if (match.hasMatch()) {
            blocks.append({match.captured(1).toInt(), match.captured(2).toLongLong(), match.captured(3), {}});
        } else if (!blocks.isEmpty()) {
            blocks.last().Lines << line;
        }
    }
    return blocks;
}

AwardStatisticGrid Fill(const AwardStatisticBlock& block, const QStringList& bandColumns, const GridOptions& options) {
    AwardStatisticGrid grid;
    const int width = int(bandColumns.size()) + 1;
    grid.Rows << (QStringList{block.Value} + bandColumns);
    QStringList first(width, QString());
    first[0] = options.Summary ? QStringLiteral("all") : options.CurrentMode;
    grid.Rows << first;
    for (const QString& line : block.Lines) {
        const QStringList fields = line.split(QLatin1Char(','));
        if (fields.isEmpty())
            continue;
        if (options.Summary) {
            for (int i = 1; i < width && i < fields.size(); ++i)
                grid.Rows[1][i] = AwardCellCode::Stronger(grid.Rows[1][i], fields.at(i));
            continue;
        }
        int row = -1;
        for (int r = 1; r < grid.Rows.size(); ++r) {
            if (grid.Rows.at(r).at(0) == fields.at(0))
                row = r;
        }
        if (row < 0) {
            if (options.OnlyThisMode)
                continue;
            grid.Rows << QStringList(width, QString());
            row = int(grid.Rows.size()) - 1;
            grid.Rows[row][0] = fields.at(0);
        }
        for (int i = 1; i < width && i < fields.size(); ++i)
            grid.Rows[row][i] = fields.at(i);
    }
    return grid;
}

} // namespace AwardStatisticBlocks
