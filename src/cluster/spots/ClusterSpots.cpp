#include "cluster/spots/ClusterSpots.h"

#include "cluster/spots/TelnetSpotGrid.h"
#include "core/BandTable.h"
#include "core/QsoRecord.h"
#include "data/TAdm.h"
#include "lookup/LogSetWorkedIndex.h"

#include <QElapsedTimer>

ClusterSpots::ClusterSpots(TAdm& adm, LogSetWorkedIndex& index, const TBandTable& bands, TIni& mainIni,
                           FormStorage& storage, std::function<ConfirmationRules()> rules, QObject* parent)
    : QObject(parent), adm_(adm), mainIni_(mainIni), storage_(storage), bands_(bands),
      lookups_(adm, index, std::move(rules)), store_(bands, lookups_) {
    grid_ = new TelnetSpotGrid(store_, bands, storage);
    // The worked answers kept for spotted calls hold until the log changes.
    connect(&adm, &TAdm::LogRowChanged, this, [this] { lookups_.ForgetWorked(); });
    connect(&adm, &TAdm::LogRowsChanged, this, [this] { lookups_.ForgetWorked(); });
    connect(&index, &LogSetWorkedIndex::Built, this, [this] { lookups_.ForgetWorked(); });
    connect(grid_, &TelnetSpotGrid::FilterSwitchesChanged, this, &ClusterSpots::ReadSettings);
    ReadSettings();
}

ClusterSpots::~ClusterSpots() {
    // A grid no panel took over goes with the store it shows.
    if (grid_ && !grid_->parent())
        delete grid_.data();
}

void ClusterSpots::ReadSettings() {
    SpotFilterSettings settings = SpotFilterSettings::Read(mainIni_, storage_);
    if (ShowQslInfo)
        settings.ShowQslInfo = ShowQslInfo();
    store_.SetSettings(settings);
}

void ClusterSpots::LoadToTelnetDxClaster(const QStringList& lines) {
    QElapsedTimer timer;
    timer.start();
    store_.LoadToTelnetDxClaster(lines);
    // The developer watches what a batch costs.
    if (adm_.DeveloperMode)
        adm_.WriteTrace(
            QStringLiteral("LoadToTelnetDxClaster  Execute time: %1 s.").arg(timer.nsecsElapsed() / 1e9));
}

void ClusterSpots::SettingsChanged() {
    ReadSettings();
    store_.LoadToTelnetDxClaster(true, {});
}

void ClusterSpots::QsoSaved(const QsoRecord& record, const CurrentLogInfo& /*log*/) {
    store_.SetSpotWorked(record.CallSign,
                         bands_.FrequencyToDigiBand(QString::number(record.DigiBand, 'g', 10)));
}

void ClusterSpots::JudgeWebSpots(const QList<WebSpot>& spots, QList<WebSpot>& kept, QList<SpotFacts>& facts) {
    SpotJudge::JudgeWebSpots(spots, bands_, lookups_, store_.Settings(), kept, facts);
    store_.PlaceWebSpots(kept, facts);
}
