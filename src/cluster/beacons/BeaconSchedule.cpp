#include "cluster/beacons/BeaconSchedule.h"

#include <cmath>

namespace BeaconSchedule {

int Slot(const QTime& utc) {
    double seconds = utc.minute() * 60 + utc.second() + utc.msec() / 1000.0 + 1;
    seconds = std::fmod(seconds, 180.0);
    return int(std::trunc(seconds / 10));
}

int BeaconOnBand(int slot, int band) {
    return ((slot - band) % BeaconCount + BeaconCount) % BeaconCount;
}

QString BandCaption(int band) {
    const int khz = BandKhz[size_t(band)];
    return QStringLiteral("%1.%2").arg(khz / 1000).arg(khz % 1000, 3, 10, QLatin1Char('0'));
}

} // namespace BeaconSchedule
