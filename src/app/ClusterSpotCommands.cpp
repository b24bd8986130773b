#include "app/ClusterSpotCommands.h"

#include "app/MainWindowControls.h"
#include "app/MainWindowHost.h"
#include "app/NewQsoPanel.h"
#include "app/SpotAlertCommands.h"
#include "app/WebClusterCommands.h"
#include "cluster/ClusterSettingsKeys.h"
#include "cluster/spots/ClusterSpots.h"
#include "cluster/spots/TelnetSpotGrid.h"
#include "cluster/telnet/TelnetConnection.h"
#include "cluster/telnet/TelnetPanel2.h"
#include "core/FrequencyConversion.h"
#include "core/SharedRecords.h"
#include "data/TAdm.h"
#include "data/settings/TIni.h"
#include "logbook/LogbookModule.h"
#include "lookup/LookupModule.h"
#include "lookup/PreviousContactsPanel.h"
#include "station/StationModule.h"
#include "station/rig/OmniRigParams.h"
#include "widgets/ColorButton.h"
#include "widgets/ColorRef.h"
#include "widgets/FormStorage.h"
#include "widgets/SourceIndex.h"

#include <QMainWindow>
#include <QTabWidget>
#include <QTableView>

ClusterSpotCommands::ClusterSpotCommands(TAdm& adm, QMainWindow& window, MainWindowHost& host,
                                         MainWindowControls& controls, LogbookModule& logbook,
                                         LookupModule& lookup, StationModule& station)
    : QObject(&window), main_(window), host_(host), controls_(controls), station_(station),
      programFolder_(adm.ProgramDir) {
    PreviousContactsPanel* contacts = controls.PreviousContacts;
    const auto rules = [contacts] { return contacts ? contacts->Settings().Rules() : ConfirmationRules(); };
    spots_ = std::make_unique<ClusterSpots>(adm, lookup.WorkedIndex(), ProgramBandTable(), host.MainIni(),
                                            host.FormStorage1(), rules);
    if (contacts) {
        spots_->ShowQslInfo = [contacts] { return contacts->Settings().ShowQSLinfo.isChecked(); };
        connect(&contacts->Settings(), &WorkedStatusSettings::Changed, spots_.get(), [this] {
            spots_->SettingsChanged();
            ApplyColors();
        });
    }
    TelnetSpotGrid* grid = spots_->Grid();
    grid->HoverHint = [&adm](const QString& call) {
        TFindTerritory territory;
        if (!adm.FindTerritory(call, QDate::currentDate(), territory))
            return QString();
        return territory.Country + QStringLiteral(", ") + territory.Continent;
    };
    connect(grid, &TelnetSpotGrid::HandOverRequested, this, &ClusterSpotCommands::HandOver);
    connect(&logbook, &LogbookModule::QsoSaved, spots_.get(), &ClusterSpots::QsoSaved);
    NewQsoPanel* panel = controls.NewQSOPanel;
    connect(&panel->Events(), &EntryPanelEvents::BandChanged, grid,
            [grid](const QString& bandText) { grid->ApplySpotBandFilter(bandText); });
    grid->ApplySpotBandFilter(panel->Band.currentText());
    ConnectWebGrid();
    ApplyColors();
    if (contacts) {
        for (ColorButton* shape : {contacts->Shape1, contacts->Shape2}) {
            if (shape)
                connect(shape, &ColorButton::ColorChanged, this, &ClusterSpotCommands::ApplyColors);
        }
    }
}

void ClusterSpotCommands::AttachTo(TelnetPanel2& panel) {
    panel.SetSpotPage(spots_->Grid());
    connect(&panel.Connection(), &TelnetConnection::SpotLinesReceived, spots_.get(),
            qOverload<const QStringList&>(&ClusterSpots::LoadToTelnetDxClaster));
    connect(&panel, &TelnetPanel2::SettingsChanged, spots_.get(), &ClusterSpots::SettingsChanged);
    connect(&panel.cbTelnet_Statistic, &QCheckBox::toggled, spots_.get(), &ClusterSpots::ReadSettings);
    connect(&panel, &TelnetPanel2::SpotsCleared, spots_.get(), [this] { spots_->Store().ClearSpots(); });
    connect(spots_->Grid(), &TelnetSpotGrid::ClearWindowRequested, &panel, &TelnetPanel2::btClearTelnetClick);
    TelnetSpotGrid* grid = spots_->Grid();
    grid->DxPageActive = [&panel] { return panel.TelnetPageControl.currentWidget() == &panel.TabSheet6; };
    connect(&panel.TelnetdxGridShowGP, &QToolButton::clicked, grid, [grid, &panel] {
        if (grid->GroupPanel.Toggle())
            panel.btClearTelnetClick();
    });
    alert_ =
        std::make_unique<SpotAlertCommands>(panel, station_.Keyer(), host_.FormStorage1(), programFolder_);
    spots_->Store().Alert = alert_.get();
    if (WebClusterCommands* web = web_)
        panel.SearchWorkerBusy = [web] { return web->SearchWorkerRunning(); };
}

SpotColors ClusterSpotCommands::CurrentColors() const {
    namespace Keys = ClusterSettingsKeys;
    SpotColors colors;
    const FormStorage& storage = host_.FormStorage1();
    const QString digital(Keys::DigitalWindow);
    const auto stored = [&](QLatin1StringView key, int byDefault) {
        return ColorFromColorRef(storage.ReadValue(digital, QString(key), byDefault).toInt());
    };
    colors.NewCall = stored(Keys::NewcallCBFontColor, 255);
    colors.NewCountry = stored(Keys::NewcontryCBFontColor, 16711680);
    colors.NewOnBandOrMode = stored(Keys::NewcontryonbandormodeCBFontColor, 32768);
    if (PreviousContactsPanel* contacts = controls_.PreviousContacts) {
        if (contacts->Shape1)
            colors.QslNeeded = ColorFromColorRef(contacts->Shape1->ColorRef());
        if (contacts->Shape2)
            colors.NewInBandMap = ColorFromColorRef(contacts->Shape2->ColorRef());
        colors.ShowQslInfo = contacts->Settings().ShowQSLinfo.isChecked();
        colors.ShowStatusColor = contacts->Settings().Showthecolorofthestatusofthecallsign1.isChecked();
    }
    return colors;
}

void ClusterSpotCommands::ApplyColors() {
    const SpotColors colors = CurrentColors();
    spots_->Grid()->SetColors(colors);
    if (webDelegate_) {
        webDelegate_->SetColors(colors);
        web_->DxGrid->viewport()->update();
    }
}

void ClusterSpotCommands::ConnectWebGrid() {
    web_ = main_.findChild<WebClusterCommands*>();
    if (!web_ || !web_->DxGrid)
        return;
    ClusterSpots* spots = spots_.get();
    web_->JudgeSpots = [spots](const QList<WebSpot>& loaded, QList<WebSpot>& kept, QList<SpotFacts>& facts) {
        spots->JudgeWebSpots(loaded, kept, facts);
    };
    webDelegate_ =
        new SpotColorDelegate(ProgramBandTable(), WebSpotModel::ColDx, WebSpotModel::ColDXCC, web_->DxGrid);
    web_->DxGrid->setItemDelegate(webDelegate_);
    connect(web_->DxGrid, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) {
                // A group's header row holds no spot.
                if (const QModelIndex spot = SourceIndexOf(index); spot.isValid())
                    HandOverWebSpot(spot.row());
            });
}

void ClusterSpotCommands::HandOverWebSpot(int row) {
    const WebSpotModel& model = web_->Spots();
    const SpotFacts* facts = model.FactsOf(row);
    if (!facts)
        return;
    const WebSpot& spot = model.Spots().at(row);
    HandOverSpot({spot.DX, spot.Freq.trimmed().toDouble(), facts->Modename, facts->Trcvrmode,
                  facts->MMVARImode, facts->InPlan ? double(facts->Preferred) : 0.0},
                 *this);
}

ClusterSpotCommands::~ClusterSpotCommands() = default;

void ClusterSpotCommands::HandOver(const TelnetSpot& spot) {
    HandOverSpot({spot.DX, spot.Freq, spot.Modename, spot.Trcvrmode, spot.MMVARImode, spot.Freq}, *this);
}

void ClusterSpotCommands::PutCall(const QString& call) {
    NewQsoPanel* panel = controls_.NewQSOPanel;
    panel->mGrid.clear();
    panel->Calling.setText(call);
    panel->Calling.selectAll();
    panel->Calling.setFocus();
}

void ClusterSpotCommands::SetRigMode(const QString& trcvrMode) {
    station_.Panel().SetRigMode(trcvrMode);
}

SpotCarrier ClusterSpotCommands::Carrier() const {
    TfmOmniRig& rig = station_.Panel();
    SpotCarrier carrier;
    carrier.DigModeInYaesu = rig.cbDIG_mode_in_YAESU.isChecked();
    carrier.DigLsbBelow10MHz = rig.cb_DIG_LSB.isChecked();
    return carrier;
}

void ClusterSpotCommands::SetRigFrequency(qint64 hz) {
    if (hz > 0 && hz <= std::numeric_limits<int>::max())
        station_.Panel().SetRigFrequency(OmniRigParam::FREQ, int(hz));
}

bool ClusterSpotCommands::CatActive() const {
    return station_.OmniRigCAT.isChecked() && station_.Panel().CatActive();
}

void ClusterSpotCommands::SetBandFromKhz(double khz) {
    NewQsoPanel* panel = controls_.NewQSOPanel;
    if (const std::optional<QString> text = panel->Bands().BandTextForKhz(khz))
        panel->Band.setCurrentText(*text);
}

void ClusterSpotCommands::SetMode(const QString& mode) {
    controls_.NewQSOPanel->SetMode(mode);
}
