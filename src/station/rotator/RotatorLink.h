#pragma once

#include <QString>

// What the log tells a rotator program. Sending never waits for the program
// and nothing comes back.
class RotatorLink {
public:
    virtual ~RotatorLink() = default;
    // azimuth -1: none; call empty: none; frequency10Hz 0: none; radio 1 or 2.
    virtual void Track(int azimuth, const QString& call, qint64 frequency10Hz, int radio, bool longPath) = 0;
    virtual void Stop() = 0;
    virtual void Park() = 0;
    // Turning left or right until StopTurning.
    virtual void Turn(bool left) = 0;
    virtual void StopTurning() = 0;
};
