#pragma once

#include "cluster/spots/SpotFilterSettings.h"
#include "cluster/spots/SpotJudge.h"
#include "cluster/spots/SpotNeighbours.h"
#include "cluster/spots/SpotSlotStore.h"
#include "cluster/spots/TelnetSpotModel.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <functional>

class SpotLookups;
struct ClusterSpotLine;
class TBandTable;

// The telnet spot table and the band map's slots, filled from the "DX de"
// lines of the cluster connections: each batch first judges the stored spots
// again (age, ignored spotters, repeated calls), then parses, filters, looks
// up and stores the new lines. A saved contact takes its call out again.
class TelnetSpotStore : public QObject {
    Q_OBJECT
public:
    // bands: the program's band table (its Telnet flags choose the bands taken).
    TelnetSpotStore(const TBandTable& bands, SpotLookups& lookups, QObject* parent = nullptr);

    TelnetSpotModel& Model() { return model_; }
    SpotSlotStore& Slots() { return slots_; }
    const SpotFilterSettings& Settings() const { return settings_; }
    void SetSettings(const SpotFilterSettings& settings) { settings_ = settings; }
    const QSet<QString>& IgnoredSpotters() const { return FIgnoredSpotters; }

    // Spots the table keeps at most; beyond it the oldest stored leave first.
    static constexpr int DefaultMaxSpots = 2000;
    int MaxSpots = DefaultMaxSpots;

    // The UTC clock; the system's by default.
    std::function<QDateTime()> NowUtc = [] { return QDateTime::currentDateTimeUtc(); };
    SpotBandMap* BandMap = nullptr;
    SpotAlertSink* Alert = nullptr;

    // The stored spots age as each minute of the clock begins, whether or not
    // spots arrive, and the band map's with them: an age changes only then, so
    // the table and the band map let the same spots go at the same moment.
    void AgeSpots();
    // Milliseconds from now to just past the next whole minute.
    static int MsToNextMinute(const QDateTime& nowUtc);
    bool Ageing() const { return ageing_.isActive(); }

    // The spot lines of one read, in order; an empty batch applies the band
    // and mode filters to the stored spots again.
    void LoadToTelnetDxClaster(const QStringList& lines);
    void LoadToTelnetDxClaster(bool refilter, const QStringList& lines);
    // A contact with the call was saved on the band (MHz text): its slots on
    // the band are marked worked and its rows leave the table on every band.
    void SetSpotWorked(const QString& call, const QString& band);
    // "Delete spotter": the row's spotter is ignored from now on.
    void DeleteSpotter(int row);
    // The judged spots of a web cluster load on the band map: those inside the
    // band plan take their slots; the band buttons are not highlighted.
    void PlaceWebSpots(const QList<WebSpot>& spots, const QList<SpotFacts>& facts);
    // The clear command: every row and every slot but the kept marks.
    void ClearSpots();

signals:
    // After every batch.
    void BatchLoaded();
    // The newest stored spot, to be made current ("Statistic").
    void NewestSpotStored(int id);

private:
    void JudgeStoredSpots(bool refilter);
    // True when the line was stored.
    bool StoreLine(const QString& line, bool lastLine);
    bool ShownInGrid(const TelnetSpot& spot) const;
    // Replaces the row of the same call (or spotter) and frequency, else appends.
    void Fold(const TelnetSpot& spot);
    QString FoldKey(const TelnetSpot& spot) const;
    void RemoveRows(const std::function<bool(const TelnetSpot&)>& drop);
    void KeepNewest();

    const TBandTable& bands_;
    SpotLookups& lookups_;
    QTimer ageing_;
    TelnetSpotModel model_;
    SpotSlotStore slots_;
    SpotFilterSettings settings_;
    QSet<QString> FIgnoredSpotters;
    // The id of the stored spot of each fold key; a key leaves with its row.
    QHash<QString, int> foldIds_;
    bool foldByCall_ = true;
    int lastId_ = 0;
    int newestId_ = 0;
};
