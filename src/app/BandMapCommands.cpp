/*
 * Ties the band map to the rest of the main window and answers the questions it puts to its host.
 * The constructor builds the map over the spot store's slots, makes a page for it on the cluster
 * panel and connects it to the rig and the logbook. From then on the map asks back through the
 * host methods for frequencies, modes, band plans, territories and colours, and hands back spots
 * and tuning requests. One checkable action, showBandMaster_, holds where the map is shown, and
 * PlaceBandMaster carries that choice out, so it must run after each change of the check mark.
 */
#include "app/BandMapCommands.h"

#include "app/CallbookCommands.h"
#include "app/ClusterSpotCommands.h"
#include "app/MainWindowArranger.h"
#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/MainWindowState.h"
#include "app/NewQsoPanel.h"
#include "cluster/ClusterSettingsKeys.h"
#include "cluster/bandmap/BandMapDock.h"
#include "cluster/bandmap/TfmBandMaster.h"
#include "cluster/spots/ClusterSpots.h"
#include "cluster/spots/TelnetSpotGrid.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "core/FrequencyConversion.h"
#include "core/SharedRecords.h"
#include "data/TAdm.h"
#include "logbook/LogbookModule.h"
#include "logbook/grid/LogGridView.h"
#include "station/StationModule.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/TfmOmniRig.h"
#include "widgets/FormStorage.h"

#include <algorithm>

#include <QMainWindow>

namespace {

const QString kIfShowBandMaster = QStringLiteral("ifShowBandMaster");

} // namespace

BandMapCommands::BandMapCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                 MainWindowControls& controls, MainWindowState& windowState,
                                 ClusterSpotCommands& spots, TelnetPanel2& cluster, StationModule& station,
                                 LogbookModule& logbook)
    : QObject(&window), adm_(adm), main_(window), host_(host), controls_(controls), windowState_(windowState),
      spots_(spots), cluster_(cluster), station_(station),
      showBandMaster_(QStringLiteral("Show \"Telnet Spot master\"")) {
    TelnetSpotStore& store = spots.Spots().Store();
    // The map gets this object as its host, so its questions come back to the methods below. The
    // store then learns of the map through its BandMap pointer.
    bandMap_ = new TfmBandMaster(store.Slots(), *this, host.FormStorage1(), &window);
    store.BandMap = bandMap_;

    tab_ = new BandMapDock(*bandMap_);
    tab_->setObjectName(QStringLiteral("TabSheetBandMaster"));
    cluster.TelnetPageControl.addTab(tab_, QStringLiteral("Spot master"));
    showBandMaster_.setObjectName(QStringLiteral("ShowBandMaster1"));
    showBandMaster_.setCheckable(true);
    showBandMaster_.setChecked(
        host.FormStorage1()
            .ReadValue(QString(ClusterSettingsKeys::MainWindow), kIfShowBandMaster, false)
            .toBool());
    // The spot grid may not exist; the action then has no place in its popup menu but still holds
    // the choice.
    if (TelnetSpotGrid* grid = spots.Spots().Grid())
        grid->TelnetPMenu.addAction(&showBandMaster_);
    // QAction emits triggered when the operator activates the item, not on setChecked, so changes
    // made from code are not written to the settings here.
    connect(&showBandMaster_, &QAction::triggered, this, [this](bool checked) {
        host_.FormStorage1().SaveValue(QString(ClusterSettingsKeys::MainWindow), kIfShowBandMaster, checked);
        PlaceBandMaster();
    });
    host.Arranger().PlaceBandMaster = [this] { PlaceBandMaster(); };

    TfmOmniRig& rig = station.Panel();
    connect(&rig, &TfmOmniRig::RigStateChanged, bandMap_, &TfmBandMaster::UpdateRigMarker);
    // The working frequency is written by the main window's handler, connected before this one.
    connect(&rig, &TfmOmniRig::FrequencyChanged, bandMap_, &TfmBandMaster::UpdateRigMarker);
    // bandMap_ is the context object of this connection, so Qt drops the lambda together with the
    // map and a later saved QSO cannot reach a deleted one.
    connect(&logbook, &LogbookModule::QsoSaved, bandMap_,
            [this](const QsoRecord& record) { bandMap_->AddOwnSpot(record.CallSign, 2); });
    windowState_.ShowBandMapCall = [this] { ShowPointedCall(); };

    // The map is put in its place first, then opened on the band it had stored.
    PlaceBandMaster();
    bandMap_->SelectBand(bandMap_->StoredBand());
}

// The callback captures this object, while windowState_ is only referenced and can live longer;
// clearing it prevents a call into a destroyed object.
BandMapCommands::~BandMapCommands() {
    windowState_.ShowBandMapCall = nullptr;
}

QWidget* BandMapCommands::TabSheetBandMaster() const {
    return tab_;
}

// Moves the map to where the check mark says and redraws it. tab_ becomes null once the page
// control has deleted its page, and then there is nothing to place. The page is hidden rather than
// removed, so indexOf still finds it when the map comes back.
void BandMapCommands::PlaceBandMaster() {
    if (!tab_)
        return;
    QTabWidget& pages = cluster_.TelnetPageControl;
    const int page = pages.indexOf(tab_);
    if (showBandMaster_.isChecked()) {
        // The panel leaves the page before the page is hidden, and the first page comes to the
        // front in its stead.
        bandMap_->TakePanelBack();
        pages.setTabVisible(page, false);
        pages.setCurrentIndex(0);
    } else {
        pages.setTabVisible(page, true);
        bandMap_->DockInto(tab_->Holder());
    }
    bandMap_->DrawSpots();
}

// setChecked raises no triggered signal, so the placing has to be called here, and the setting is
// left as the caller stored it.
void BandMapCommands::ShowInOwnWindow(bool show) {
    showBandMaster_.setChecked(show);
    PlaceBandMaster();
}

void BandMapCommands::CloseRequested() {
    // Only the menu item and the start-up choice change what the next run shows.
    showBandMaster_.setChecked(false);
    PlaceBandMaster();
}

int BandMapCommands::RigFrequencyHz() const {
    return adm_.RigFrequency;
}

int BandMapCommands::WorkingFrequencyHz() const {
    return adm_.LastRigFrequency;
}

// Gives a name only when the rig's mode is one of the eight listed in OmniRigParam::Modes; for
// another value the text is empty.
QString BandMapCommands::RigModeText() const {
    const std::array<int, 8>& modes = OmniRigParam::Modes();
    return std::find(modes.begin(), modes.end(), adm_.RigMode) != modes.end()
               ? OmniRigParam::NameOf(adm_.RigMode)
               : QString();
}

// Hertz become megahertz with six decimals, which keeps single hertz: 14074000 goes into the
// conversion as "14.074000".
QString BandMapCommands::RigBandKhzText(int hz) const {
    return FrequencyToKhzText(QString::number(hz / 1e6, 'f', 6));
}

QString BandMapCommands::EntryCall() const {
    return controls_.NewQSOPanel->Calling.text();
}

QString BandMapCommands::EntryMode() const {
    return controls_.NewQSOPanel->Mode.currentText();
}

// The lookup works on a local copy of the frequency, which is read again afterwards as the
// preferred one; the caller's value stays untouched. Without a matching plan the result is empty,
// not a half-filled row.
std::optional<SpotBandPlanRow> BandMapCommands::FindBandPlan(int khz) {
    SpotBandPlanRow row;
    int frequency = khz;
    if (!adm_.FindBandPlan(row.Band, row.Modes, row.TrcvrMode, row.MmvariMode, frequency))
        return std::nullopt;
    row.Preferred = frequency;
    return row;
}

// Gives country and continent joined by a comma, as valid on today's date. A blank call is
// answered with an empty text without a lookup, as is a call whose territory is not found.
QString BandMapCommands::TerritoryOf(const QString& call) {
    TFindTerritory territory;
    if (call.trimmed().isEmpty() || !adm_.FindTerritory(call.trimmed(), QDate::currentDate(), territory))
        return {};
    return territory.Country + QStringLiteral(", ") + territory.Continent;
}

// Collects the colours anew on each call, so a changed setting shows at the next request. The
// background follows the log grid, or is white without one. The font takes the spot colours' own
// choice if valid, then the grid's text colour, then black.
BandMapStyle BandMapCommands::Style() const {
    const SpotColors colors = spots_.CurrentColors();
    BandMapStyle style;
    style.Background =
        controls_.DBGrid1 ? controls_.DBGrid1->palette().color(QPalette::Base) : QColor(Qt::white);
    style.Font =
        colors.GridFont.isValid()
            ? colors.GridFont
            : (controls_.DBGrid1 ? controls_.DBGrid1->palette().color(QPalette::Text) : QColor(Qt::black));
    style.NewCall = colors.NewCall;
    style.NewCountry = colors.NewCountry;
    style.NewOnBandOrMode = colors.NewOnBandOrMode;
    style.QslNeeded = colors.QslNeeded;
    style.NewInBandMap = colors.NewInBandMap;
    style.ShowStatusColor = colors.ShowStatusColor;
    style.ShowQslInfo = colors.ShowQslInfo;
    return style;
}

int BandMapCommands::BandMemoryHz(int index) const {
    return station_.Panel().Memories().Memory(index);
}

// Restarts the timer on each pointing, so moving quickly over several calls keeps putting the
// lookup off. The arguments are not needed, because ShowPointedCall reads the call from the map
// itself.
void BandMapCommands::CallPointed(const QString&, const QString&) {
    windowState_.FLookupSource = NewQsoEntryState::LookupSourceBandMap;
    controls_.FinMapTimer.stop();
    controls_.FinMapTimer.start();
}

// Takes the call the map holds at this moment, which may be a later one than that which started
// the wait. The home position goes along with it to the info panel.
void BandMapCommands::ShowPointedCall() {
    const QString call = bandMap_->FHintCall.trimmed();
    if (call.isEmpty())
        return;
    CallAnalysis::PickedCall picked;
    picked.LookupCall = call;
    picked.Call = call;
    controls_.NewQSOPanel->Analysis().ShowCallInfo(picked,
                                                   {windowState_.FHomeLatitude, windowState_.FHomeLongitude});
}

void BandMapCommands::HandOver(const SpotForHandOver& spot) {
    HandOverSpot(spot, spots_);
}

// The mode is set first, then the frequency. A frequency of zero or less changes the mode alone;
// the MMVARI mode is not used here.
void BandMapCommands::TuneRig(const QString& trcvrMode, const QString&, int hz) {
    TfmOmniRig& rig = station_.Panel();
    rig.SetRigMode(trcvrMode);
    if (hz > 0)
        rig.SetRigFrequency(OmniRigParam::FREQ, hz);
}

// CallbookCommands is a child of the main window, so it is found at the time of the call and need
// not exist when this object is built. Triggering its action, rather than calling the method,
// keeps its error reporting; what gets saved is the content of the entry panel.
void BandMapCommands::SaveInCallbook() {
    if (auto* callbook = main_.findChild<CallbookCommands*>())
        callbook->SaveincallbookN.trigger();
}
