/*
 * Turns the spot selected in the telnet or web grid, or lying under the mouse, into the call the
 * main window looks up. The grids' signals and the event filter copy the spot into the field for
 * its source, and Pick notes that source and restarts the timer. ShowPicked then reads the field
 * belonging to the source it is given, so the field must be filled before Pick is called.
 */
#include "app/SpotLookupCommands.h"

#include "app/AwardStatisticCommands.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowState.h"
#include "app/NewQsoPanel.h"
#include "app/WebCallbookCommands.h"
#include "app/WebClusterCommands.h"
#include "cluster/spots/ClusterSpots.h"
#include "cluster/spots/TelnetSpotGrid.h"
#include "core/SharedRecords.h"
#include "data/TAdm.h"
#include "logbook/entry/NewQsoEntryState.h"
#include "lookup/CallAnalysis.h"
#include "widgets/SourceIndex.h"

#include <QMainWindow>
#include <QMouseEvent>
#include <QTableView>

SpotLookupCommands::SpotLookupCommands(TAdm& adm, QMainWindow& window, MainWindowControls& controls,
                                       MainWindowState& windowState, ClusterSpots& spots,
                                       WebClusterCommands* web, AwardStatisticCommands* statistic)
    : QObject(&window), adm_(adm), window_(window), controls_(controls), windowState_(windowState),
      spots_(spots), web_(web), statistic_(statistic) {
    setObjectName(QStringLiteral("SpotLookupCommands"));
    ConnectTelnetGrid();
    ConnectWebGrid();
}

void SpotLookupCommands::ConnectTelnetGrid() {
    TelnetSpotGrid* grid = spots_.Grid();
    if (!grid)
        return;
    // The spot is copied out of the store, so the later lookup does not need the row to be there
    // still.
    const auto spotOf = [this](int row) {
        const TelnetSpot& spot = spots_.Store().Model().Row(row);
        return PickedSpot{spot.DX.trimmed(), spot.Bandname, spot.Modename, spot.Spotter.trimmed()};
    };
    connect(grid, &TelnetSpotGrid::SpotPicked, this, [this, spotOf](int row) {
        telnetRow_ = spotOf(row);
        Pick(NewQsoEntryState::LookupSourceTelnetSpot, telnetRow_);
    });
    connect(grid, &TelnetSpotGrid::SpotHovered, this, [this, spotOf](int row) {
        hovered_ = spotOf(row);
        Pick(NewQsoEntryState::LookupSourceHoveredSpot, hovered_);
    });
}

void SpotLookupCommands::ConnectWebGrid() {
    if (!web_ || !web_->DxGrid)
        return;
    QTableView* grid = web_->DxGrid;
    // The connection is to the selection model the grid has now, so the grid must have its model
    // before this object is built; setting another model later would bring a new selection model
    // without this connection.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (WebSpotAt(current, webRow_))
                    Pick(NewQsoEntryState::LookupSourceWebSpot, webRow_);
            });
    // Without mouse tracking Qt reports moves only while a button is held. The filter sits on the
    // viewport because that is the widget which receives them, and their positions are then the
    // ones indexAt expects.
    grid->viewport()->setMouseTracking(true);
    grid->viewport()->installEventFilter(this);
}

bool SpotLookupCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseMove && web_ && web_->DxGrid && watched == web_->DxGrid->viewport()) {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        PickedSpot spot;
        // As on the telnet grid, only a call whose territory is known is shown.
        if (WebSpotAt(web_->DxGrid->indexAt(at), spot) && KnownTerritory(spot.Call)) {
            hovered_ = spot;
            Pick(NewQsoEntryState::LookupSourceHoveredSpot, hovered_);
        }
    }
    return QObject::eventFilter(watched, event);
}

// Fills the spot from the web model. The fields are written even when the call turns out empty, so
// callers must go by the result and not by the contents.
bool SpotLookupCommands::WebSpotAt(const QModelIndex& index, PickedSpot& spot) const {
    const QModelIndex source = SourceIndexOf(index);
    if (!source.isValid())
        return false;
    const WebSpotModel& model = web_->Spots();
    const int row = source.row();
    if (row < 0 || row >= model.Spots().size())
        return false;
    spot.Call = model.Spots().at(row).DX.trimmed();
    spot.Spotter = model.Spots().at(row).de.trimmed();
    // A row without facts clears band and mode; otherwise a reused spot such as webRow_ would keep
    // those of the row before.
    if (const SpotFacts* facts = model.FactsOf(row)) {
        spot.Band = facts->Bandname;
        spot.Mode = facts->Modename;
    } else {
        spot.Band.clear();
        spot.Mode.clear();
    }
    return !spot.Call.isEmpty();
}

bool SpotLookupCommands::KnownTerritory(const QString& call) const {
    TFindTerritory territory;
    return adm_.FindTerritory(call, QDate::currentDate(), territory);
}

// Each pick starts the wait again and replaces the source, so when the mouse crosses several spots
// quickly the last one counts.
void SpotLookupCommands::Pick(int source, const PickedSpot& spot) {
    if (spot.Call.isEmpty())
        return;
    windowState_.FLookupSource = source;
    controls_.FinMapTimer.stop();
    controls_.FinMapTimer.start();
}

void SpotLookupCommands::ShowPicked(int source) {
    NewQsoPanel* panel = controls_.NewQSOPanel;
    // A call being entered takes precedence, even if it was begun while the timer was running.
    if (!panel || panel->HasEnteredCall())
        return;
    const bool row = source == NewQsoEntryState::LookupSourceWebSpot ||
                     source == NewQsoEntryState::LookupSourceTelnetSpot;
    // Other sources end here, which is why the last arm of the choice below can only mean the
    // hovered spot.
    if (!row && source != NewQsoEntryState::LookupSourceHoveredSpot)
        return;
    const PickedSpot& spot = source == NewQsoEntryState::LookupSourceWebSpot      ? webRow_
                             : source == NewQsoEntryState::LookupSourceTelnetSpot ? telnetRow_
                                                                                  : hovered_;
    CallAnalysis& analysis = panel->Analysis();
    // A row picked again changes nothing; the hovered call is shown each time
    // the mouse rests, its statistics only when the call is a new one.
    if (row && spot.Call == analysis.FLastPickedCall)
        return;
    CallAnalysis::PickedCall picked;
    picked.LookupCall = spot.Call;
    picked.Call = spot.Call;
    picked.Spotter = spot.Spotter;
    analysis.ShowCallInfo(picked, {windowState_.FHomeLatitude, windowState_.FHomeLongitude});
    if (row) {
        if (auto* callbook = window_.findChild<WebCallbookCommands*>()) {
            const bool webRow = source == NewQsoEntryState::LookupSourceWebSpot;
            // A web spot on band "14" passes "14 -"; a telnet spot passes an empty text.
            callbook->ShowCallPicture(spot.Call, webRow ? spot.Band + QStringLiteral(" -") : QString());
        }
    } else if (spot.Call == analysis.FLastPickedCall) {
        return;
    }
    // Rows and hovering share this memory. Resting twice on the same call shows its information
    // twice but asks for its statistics once.
    analysis.FLastPickedCall = spot.Call;
    if (statistic_)
        statistic_->ShowPickedCallStatistic(spot.Call, spot.Band, spot.Mode);
}
