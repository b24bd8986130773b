#pragma once

#include "cluster/bandmap/BandMapHost.h"

#include <QAction>
#include <QObject>
#include <QPointer>

class BandMapDock;
class ClusterSpotCommands;
class LogbookModule;
class StationModule;
class TAdm;
class TelnetPanel2;
class TfmBandMaster;
class MainWindowHost;
struct MainWindowControls;
struct MainWindowState;
class QMainWindow;

// The band map in the main window: drawn over the telnet spot store's slots,
// shown in its own window or on the cluster panel's "Spot master" page as
// "Show "Telnet Spot master"" says, following the rig and tuning it, and
// telling the info panel of the call under the pointer.
class BandMapCommands : public QObject, public BandMapHost {
    Q_OBJECT
public:
    BandMapCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                    MainWindowState& windowState, ClusterSpotCommands& spots, TelnetPanel2& cluster,
                    StationModule& station, LogbookModule& logbook);
    ~BandMapCommands() override;

    TfmBandMaster& BandMap() { return *bandMap_; }
    QAction& ShowBandMaster1() { return showBandMaster_; }
    QWidget* TabSheetBandMaster() const;
    // Checked: the band map in its own window; else on the "Spot master" page.
    void PlaceBandMaster();
    // The start-up choice "Telnet Spot Master" was saved: the item takes it.
    void ShowInOwnWindow(bool show);

    // BandMapHost
    int RigFrequencyHz() const override;
    int WorkingFrequencyHz() const override;
    QString RigModeText() const override;
    QString RigBandKhzText(int hz) const override;
    QString EntryCall() const override;
    QString EntryMode() const override;
    std::optional<SpotBandPlanRow> FindBandPlan(int khz) override;
    QString TerritoryOf(const QString& call) override;
    BandMapStyle Style() const override;
    int BandMemoryHz(int index) const override;
    void CallPointed(const QString& call, const QString& mode) override;
    void HandOver(const SpotForHandOver& spot) override;
    void TuneRig(const QString& trcvrMode, const QString& mmvariMode, int hz) override;
    void SaveInCallbook() override;
    void CloseRequested() override;

private:
    void ShowPointedCall();

    TAdm& adm_;
    QMainWindow& main_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    MainWindowState& windowState_;
    ClusterSpotCommands& spots_;
    TelnetPanel2& cluster_;
    StationModule& station_;
    // Owned by the cluster panel's page control.
    QPointer<BandMapDock> tab_;
    QAction showBandMaster_;
    TfmBandMaster* bandMap_ = nullptr;
};
