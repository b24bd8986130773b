#pragma once

#include <QObject>
#include <QString>

class AwardStatisticCommands;
class ClusterSpots;
class QModelIndex;
class TAdm;
struct MainWindowControls;
struct MainWindowState;
class QMainWindow;
class WebClusterCommands;

// The spot a grid points at while no call is entered: the telnet or web grid's
// current row, or the spot under the mouse, becomes the main window's picked
// call (FLookupSource and a restart of FinMapTimer); when the timer fires the
// call shows in the info panel and on the award statistics for the spot's band
// and mode. An entered call keeps both.
class SpotLookupCommands : public QObject {
    Q_OBJECT
public:
    SpotLookupCommands(TAdm& adm, QMainWindow& window, MainWindowControls& controls,
                       MainWindowState& windowState, ClusterSpots& spots, WebClusterCommands* web,
                       AwardStatisticCommands* statistic);
    // A call picked outside the log grid (source names where) while no call is entered.
    void ShowPicked(int source);

    struct PickedSpot {
        QString Call;
        QString Band; // MHz text ("14")
        QString Mode; // band-plan mode name
        QString Spotter;
    };
    // The spot under the mouse (FHoverCall, FHoverBand, FHoverMode).
    const PickedSpot& Hovered() const { return hovered_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectTelnetGrid();
    void ConnectWebGrid();
    // The web row of a grid index; null spot when the index shows no spot.
    bool WebSpotAt(const QModelIndex& index, PickedSpot& spot) const;
    void Pick(int source, const PickedSpot& spot);
    bool KnownTerritory(const QString& call) const;

    TAdm& adm_;
    QMainWindow& window_;
    MainWindowControls& controls_;
    MainWindowState& windowState_;
    ClusterSpots& spots_;
    WebClusterCommands* web_;
    AwardStatisticCommands* statistic_;
    PickedSpot webRow_;
    PickedSpot telnetRow_;
    PickedSpot hovered_;
};
