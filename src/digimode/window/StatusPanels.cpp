#include "digimode/window/StatusPanels.h"

#include <algorithm>

namespace StatusPanels {

QString SReading(int sn) {
    const int over = std::max(0, sn - 54);
    QString reading = QStringLiteral("S%1").arg(std::min(9, sn / 6 + 1));
    if (over > 0)
        reading += QStringLiteral("+%1").arg((over / 10) * 10);
    return reading;
}

QString SnText(int sn) {
    return QStringLiteral("S/N=%1dB ").arg(sn) + SReading(sn);
}

int PanelAt(int x, int left, const std::array<int, kCount>& widths) {
    int start = left;
    for (int k = 0; k < kCount; ++k) {
        const int end = start + widths[k];
        if (start < x && x < end)
            return k;
        start = end;
    }
    return -1;
}

int ToggledAfc(int value) {
    if (value == 1)
        return 0;
    if (value == 0)
        return 1;
    return value;
}

} // namespace StatusPanels
