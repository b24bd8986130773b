#pragma once

#include "cluster/spots/SpotColorDelegate.h"
#include "cluster/spots/SpotHandOver.h"

#include <QObject>

#include <memory>

class ClusterSpots;
class SpotAlertCommands;
class LogbookModule;
class LookupModule;
class StationModule;
class TAdm;
class MainWindowHost;
struct MainWindowControls;
class QMainWindow;
class WebClusterCommands;
class TelnetPanel2;
struct TelnetSpot;

// The telnet spots in the main window: the spot store fed by the cluster
// connection, its grid on the cluster page, a saved contact taking its call
// out, the entry's band filtering the grid, and a chosen spot handed to the
// entry panel and the rig.
class ClusterSpotCommands : public QObject, public SpotHandOverTarget {
    Q_OBJECT
public:
    ClusterSpotCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host, MainWindowControls& controls,
                        LogbookModule& logbook, LookupModule& lookup, StationModule& station);
    ~ClusterSpotCommands() override;

    ClusterSpots& Spots() { return *spots_; }
    // The cluster panel shows the spot grid on its "DX" page and feeds it the
    // node's spot lines; its alert switches sound wanted spots on the keyer.
    void AttachTo(TelnetPanel2& panel);

    void HandOver(const TelnetSpot& spot);
    // The web spot grid's row: its band text is the band plan's preferred frequency.
    void HandOverWebSpot(int row);

    // SpotHandOverTarget
    void PutCall(const QString& call) override;
    void SetRigMode(const QString& trcvrMode) override;
    SpotCarrier Carrier() const override;
    void SetRigFrequency(qint64 hz) override;
    bool CatActive() const override;
    void SetBandFromKhz(double khz) override;
    void SetMode(const QString& mode) override;

    // The grids' colours: the legend shapes of the worked-status panel and the
    // call-status colours chosen in the digital-mode window.
    SpotColors CurrentColors() const;

private:
    void ApplyColors();
    // The web cluster's grid judges, colours and hands over its spots the same way.
    void ConnectWebGrid();

    QMainWindow& main_;
    MainWindowHost& host_;
    MainWindowControls& controls_;
    StationModule& station_;
    QString programFolder_;
    // Outlives the store that calls it.
    std::unique_ptr<SpotAlertCommands> alert_;
    std::unique_ptr<ClusterSpots> spots_;
    WebClusterCommands* web_ = nullptr;
    SpotColorDelegate* webDelegate_ = nullptr;
};
