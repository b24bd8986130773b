#include "station/rotator/RotatorControl.h"

void RotatorControl::SendToPstRotator(int azimuth, qint64 freqHz, bool longPath, const QString& call) {
    RotatorLink* link = Link();
    if (!link || stopped_)
        return;
    if (freqHz == 0 && BandKhzText) {
        bool ok = false;
        const qint64 khz = BandKhzText().toLongLong(&ok);
        freqHz = ok ? khz * 1000 : 0;
    }
    link->Track(azimuth, call, freqHz / 10, Radio ? Radio() : 1, longPath);
}

void RotatorControl::PstRotatorStopPark(bool stop, bool park) {
    RotatorLink* link = Link();
    if (!link)
        return;
    if (stop)
        link->Stop();
    if (park)
        link->Park();
}

void RotatorControl::PstRotatorTurn(bool left, bool right) {
    RotatorLink* link = Link();
    if (!link)
        return;
    if (left == right)
        link->StopTurning();
    else
        link->Turn(left);
}
