/*
 * Splits a copied decode line at its blanks and takes the DX call, and a locator or a report, from
 * its last three words.
 */
#include "station/outside/jt65/Jt65DecodeLine.h"

#include "core/CallsignRules.h"

#include <QRegularExpression>

std::optional<Jt65DecodeLine> ReadJt65DecodeLine(const QString& text) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = text.split(blanks, Qt::SkipEmptyParts);
    if (words.size() != 9 || text.contains(QLatin1String("73")))
        return std::nullopt;
    const QString& first = words[6];
    const QString& dx = words[7];
    const QString last = words[8].trimmed();
    Jt65DecodeLine line;
    line.Call = dx;
    // A CQ without a locator gives just the call; its last word is not taken for a report.
    if (first == QLatin1String("CQ") || IsSquareLocator(last)) {
        if (IsSquareLocator(last))
            line.Grid = last;
    } else if (last != QLatin1String("RRR")) {
        line.Report = last;
        const qsizetype r = line.Report.indexOf(QLatin1Char('R'));
        if (r >= 0)
            line.Report.remove(r, 1);
    }
    return line;
}
