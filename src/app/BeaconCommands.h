#pragma once

#include "cluster/beacons/TfmBeacon.h"

#include <QAction>
#include <QObject>
#include <QPointer>

#include <functional>

class TAdm;
class MainWindowHost;
class QMainWindow;
class TfmOmniRig;

// View, "Beacons": the beacon schedule window over the rig panel and the map,
// one at a time, made anew after it was closed.
class BeaconCommands : public QObject {
    Q_OBJECT
public:
    BeaconCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, TfmOmniRig& rig);

    QAction Beason; // "Beacons"
    // Checks the clock against the stored time server when the operator wants it.
    std::function<void()> SyncClock;

    void BeasonClick();
    TfmBeacon* Window() const { return beacon_; }
    // As the program ends: the open window gives the rig back.
    void GiveRigBack();

private:
    TAdm& adm_;
    QMainWindow& window_;
    MainWindowHost& host_;
    TfmOmniRig& rig_;
    QPointer<TfmBeacon> beacon_;
};
