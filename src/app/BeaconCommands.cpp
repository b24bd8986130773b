/*
 * Opens the beacon window from the View menu and supplies it with its links to the rig, the
 * territory lookup and the map. The window knows none of these directly: it gets them as a set of
 * hooks that capture this object and read the current state at each call.
 */
#include "app/BeaconCommands.h"

#include "app/MainWindowArranger.h"
#include "app/MainWindowHost.h"
#include "cluster/TfmMap.h"
#include "cluster/beacons/TfmBeacon.h"
#include "core/SharedRecords.h"
#include "data/TAdm.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/TfmOmniRig.h"
#include "widgets/FormStorage.h"

#include <QMainWindow>
#include <QMenuBar>

BeaconCommands::BeaconCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, TfmOmniRig& rig)
    : QObject(&window), adm_(adm), window_(window), host_(host), rig_(rig) {
    Beason.setObjectName(QStringLiteral("Beason"));
    Beason.setText(QStringLiteral("Beacons"));
    if (auto* view = window.menuBar()->findChild<QMenu*>(QStringLiteral("View1")))
        view->addAction(&Beason);
    connect(&Beason, &QAction::triggered, this, &BeaconCommands::BeasonClick);
}

void BeaconCommands::BeasonClick() {
    // beacon_ is a QPointer and turns null when the window is deleted, so a second click raises
    // the open window and a new one is made only after that.
    if (beacon_) {
        beacon_->raise();
        return;
    }
    TfmBeacon::Hooks hooks;
    hooks.RigFrequency = [this] { return adm_.RigFrequency; };
    hooks.RigMode = [this] { return adm_.RigMode; };
    // Without a rig link nothing is sent.
    hooks.SetRigMode = [this](int mode) {
        if (rig_.CatActive())
            rig_.SetRigParam(mode);
    };
    hooks.SetRigFrequency = [this](int hz) {
        if (rig_.CatActive())
            rig_.SetRigFrequency(OmniRigParam::FREQ, hz);
    };
    // An unknown territory gives no position at all, rather than a false one at 0, 0.
    hooks.Locate = [this](const QString& call) -> std::optional<GeoPosition> {
        TFindTerritory territory;
        if (!adm_.FindTerritory(call, QDate::currentDate(), territory))
            return std::nullopt;
        return GeoPosition{territory.Latitude, territory.Longitude};
    };
    // ShowStation takes longitude before latitude.
    hooks.ShowOnMap = [this](const QString& call, const GeoPosition& position) {
        host_.Arranger().Map().ShowStation(call, {}, position.Longitude, position.Latitude, 0, 0);
    };
    // SyncClock is tested at the call, so it may be set after the window was opened, or not at
    // all.
    hooks.SyncClock = [this] {
        if (SyncClock)
            SyncClock();
    };
    beacon_ = new TfmBeacon(host_.FormStorage1(), std::move(hooks), std::make_unique<HamCapLink>(), &window_);
    beacon_->show();
}

// The timer stops first, so that no further tick follows once the rig is given back.
void BeaconCommands::GiveRigBack() {
    if (beacon_) {
        beacon_->Timer1.stop();
        beacon_->GiveRigBack();
    }
}
