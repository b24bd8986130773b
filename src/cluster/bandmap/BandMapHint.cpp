/*
 * Formats a spot's frequency, time and comment as one line of hint text.
 */
#include "cluster/bandmap/BandMapHint.h"

#include "cluster/spots/SpotSlotStore.h"

#include <cmath>

QString BandMapHintText(const TSpot& spot) {
    // Tenths of a kHz grouped as "0 000 0" with dots: 14.025.3.
    const QString digits =
        QString::number(qint64(std::nearbyint(spot.Freq * 10))).rightJustified(5, QLatin1Char('0'));
    // Padding to five digits keeps n - 4 at least 1: 14025.3 gives "140253" and 14.025.3, while
    // 5.0 gives "00050" and 0.005.0.
    const qsizetype n = digits.size();
    const QString freq =
        digits.left(n - 4) + QLatin1Char('.') + digits.mid(n - 4, 3) + QLatin1Char('.') + digits.right(1);
    return freq + QStringLiteral(" MHz  ") + spot.Time.mid(0, 2) + QLatin1Char(':') + spot.Time.mid(2, 2) +
           QStringLiteral("  ") + spot.Info;
}
