#pragma once

#include "cluster/spots/AdmSpotLookups.h"
#include "cluster/spots/SpotJudge.h"
#include "cluster/spots/TelnetSpotStore.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

class FormStorage;
class LogSetWorkedIndex;
class TAdm;
class TBandTable;
class TIni;
class TelnetSpotGrid;
struct CurrentLogInfo;
struct QsoRecord;

// The telnet spots of the program: the store with its look-ups, the filter
// switches read from the settings, and the spot grid of the cluster panel's
// "DX" page. The connection hands it the spot lines of each read; a saved
// contact takes its call out.
class ClusterSpots : public QObject {
    Q_OBJECT
public:
    ClusterSpots(TAdm& adm, LogSetWorkedIndex& index, const TBandTable& bands, TIni& mainIni,
                 FormStorage& storage, std::function<ConfirmationRules()> rules, QObject* parent = nullptr);
    ~ClusterSpots() override;

    TelnetSpotStore& Store() { return store_; }
    // The "DX" page; owned by whoever shows it (the cluster panel).
    TelnetSpotGrid* Grid() const { return grid_; }
    // "Show the QSL info" of the worked-status menu; the stored switch when unset.
    std::function<bool()> ShowQslInfo;

    // The web cluster's spots judged as the telnet spots are: those on bands
    // and modes the cluster settings take, each with what the log says of it;
    // those inside the band plan go onto the band map.
    void JudgeWebSpots(const QList<WebSpot>& spots, QList<WebSpot>& kept, QList<SpotFacts>& facts);

public slots:
    // The spot lines of one read; an empty batch re-applies the filters.
    void LoadToTelnetDxClaster(const QStringList& lines);
    // The cluster settings were saved: the stored spots are judged again.
    void SettingsChanged();
    void QsoSaved(const QsoRecord& record, const CurrentLogInfo& log);
    // A switch of the cluster panel changed: the store follows it from now on.
    void ReadSettings();

private:

    TAdm& adm_;
    TIni& mainIni_;
    FormStorage& storage_;
    const TBandTable& bands_;
    AdmSpotLookups lookups_;
    TelnetSpotStore store_;
    QPointer<TelnetSpotGrid> grid_;
};
