#include "cluster/spots/SpotHandOver.h"

#include <cmath>

qint64 SpotRigFrequencyHz(double khz, const QString& trcvrMode, const SpotCarrier& carrier) {
    const double hz = khz * 1000.0;
    const bool sideBand = trcvrMode == QLatin1String("LSB") || trcvrMode == QLatin1String("USB");
    const bool digital = trcvrMode == QLatin1String("DIG_L") || trcvrMode == QLatin1String("DIG_U");
    if (!carrier.DigitalWindowOpen || !carrier.EngineMode ||
        !(sideBand || (digital && carrier.DigModeInYaesu)))
        return qint64(std::trunc(hz));
    bool below = trcvrMode == QLatin1String("LSB") || trcvrMode == QLatin1String("DIG_L");
    if (carrier.DigLsbBelow10MHz && carrier.DigModeInYaesu && carrier.RigInDigMode)
        below = khz < 10000;
    return qint64(std::trunc(below ? hz + carrier.CarrierHz : hz - carrier.CarrierHz));
}

void HandOverSpot(const SpotForHandOver& spot, SpotHandOverTarget& target) {
    target.CloseBeaconWindow();
    if (spot.Freq == 0)
        return;
    target.PutCall(spot.DX.trimmed());
    if (target.TakenByLinkedProgram(spot.DX.trimmed(), spot.Modename, spot.Freq))
        return;
    target.SetRigMode(spot.Trcvrmode);
    target.SetDigitalWindowMode(spot.MMVARImode);
    target.SetRigFrequency(SpotRigFrequencyHz(spot.Freq, spot.Trcvrmode, target.Carrier()));
    if (!target.CatActive() && spot.BandKhz != 0) {
        target.SetBandFromKhz(spot.BandKhz);
        if (!spot.Modename.trimmed().isEmpty())
            target.SetMode(spot.Modename);
    }
}
