#pragma once

#include "station/rotator/RotatorLink.h"

#include <QString>

#include <functional>
#include <memory>

// The log's side of the rotator: nothing leaves unless the link is in use;
// tracking stops while the operator holds the rotator stopped, while stop,
// park and turning still go out.
class RotatorControl {
public:
    // --- Plugged in by the owner ------------------------------------------------------
    // 1 when rig 1 is chosen, else 2.
    std::function<int()> Radio;
    // The kHz text of the lower edge of the entry's band ("14000"); "0" when none.
    std::function<QString()> BandKhzText;

    void SetLink(std::unique_ptr<RotatorLink> link) { link_ = std::move(link); }
    void SetUse(bool use) { use_ = use; }
    bool Use() const { return use_; }
    void SetRotatorStopped(bool stopped) { stopped_ = stopped; }
    bool Stopped() const { return stopped_; }

    // azimuth -1 for none, freqHz 0 for none (the band's lower edge is taken), call empty for none.
    void SendToPstRotator(int azimuth, qint64 freqHz, bool longPath, const QString& call);
    void PstRotatorStopPark(bool stop, bool park);
    void PstRotatorTurn(bool left, bool right);

private:
    RotatorLink* Link() const { return use_ ? link_.get() : nullptr; }

    std::unique_ptr<RotatorLink> link_;
    bool use_ = false;
    bool stopped_ = false;
};
