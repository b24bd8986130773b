#pragma once

#include <QString>

// The outside propagation program that draws a beacon's path. It is a Windows
// program driven through COM; on Linux none runs, so the stand-in reports
// that it is not running and the beacon window never calls it.
class HamCapLink {
public:
    virtual ~HamCapLink() = default;
    virtual bool Running() const { return false; }
    // Band number, recompute, the beacon's call, made visible; false when any step fails.
    virtual bool ShowBeacon(int /*band*/, const QString& /*call*/) { return false; }
};
