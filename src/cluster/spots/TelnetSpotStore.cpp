#include "cluster/spots/TelnetSpotStore.h"

#include "cluster/ClusterLogging.h"
#include "cluster/spots/ClusterSpotLine.h"
#include "cluster/spots/SpotJudge.h"
#include "cluster/spots/SpotLookups.h"
#include "core/BandTable.h"
#include "platform/CurrentExceptionText.h"

#include <algorithm>
#include <vector>

namespace {

bool IsWorkedMark(const QString& hint) {
    return hint == QLatin1String("*") || hint == QLatin1String("*!");
}

bool IsWantedStatus(int status) {
    return status == 0 || status == 2 || status == 3 || status == 4;
}

} // namespace

TelnetSpotStore::TelnetSpotStore(const TBandTable& bands, SpotLookups& lookups, QObject* parent)
    : QObject(parent), bands_(bands), lookups_(lookups) {
    ageing_.setSingleShot(true);
    connect(&ageing_, &QTimer::timeout, this, &TelnetSpotStore::AgeSpots);
    ageing_.start(MsToNextMinute(NowUtc()));
}

int TelnetSpotStore::MsToNextMinute(const QDateTime& nowUtc) {
    const QTime now = nowUtc.toUTC().time();
    // Half a second past the minute, so a clock a little behind has turned too.
    return (60 - now.second()) * 1000 - now.msec() + 500;
}

void TelnetSpotStore::AgeSpots() {
    if (settings_.ShowTableData)
        JudgeStoredSpots(false);
    if (BandMap)
        BandMap->DeleteOldSpots();
    ageing_.start(MsToNextMinute(NowUtc()));
}

void TelnetSpotStore::LoadToTelnetDxClaster(const QStringList& lines) {
    LoadToTelnetDxClaster(lines.isEmpty(), lines);
}

void TelnetSpotStore::LoadToTelnetDxClaster(bool refilter, const QStringList& lines) {
    newestId_ = 0;
    lookups_.BeginBatch();
    if (settings_.ShowTableData)
        JudgeStoredSpots(refilter);
    model_.BeginAppends();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        try {
            StoreLine(lines[i], i == lines.size() - 1);
        } catch (...) {
            qCWarning(lcCluster, "A spot line was dropped: %s", qUtf8Printable(CurrentExceptionText()));
        }
    }
    model_.EndAppends();
    KeepNewest();
    emit BatchLoaded();
    if (BandMap)
        BandMap->DeleteOldSpots();
    if (settings_.Statistic && newestId_ > 0)
        emit NewestSpotStored(newestId_);
}

void TelnetSpotStore::JudgeStoredSpots(bool refilter) {
    const QTime now = NowUtc().toUTC().time();
    const int nowMinute = now.hour() * 60 + now.minute();
    RemoveRows([&](const TelnetSpot& spot) {
        if (FIgnoredSpotters.contains(spot.Spotter))
            return true;
        // A time that is no time of day keeps the row.
        if (spot.MinuteOfDay >= 0 &&
            SpotClock::AgeMinutes(spot.MinuteOfDay, nowMinute) > settings_.DeleteSpotsOlder)
            return true;
        if (settings_.DoNotShowRepeated && IsWorkedMark(spot.Hint))
            return true;
        if (refilter) {
            TBandRecord band;
            if (!bands_.FindBandRecord(spot.Bandname, band))
                return true;
            if (!settings_.ModeTaken(spot.Modename))
                return true;
        }
        return false;
    });
}

bool TelnetSpotStore::StoreLine(const QString& line, bool lastLine) {
    const std::optional<ClusterSpotLine> parsed = ClusterSpotLine::Parse(line);
    if (!parsed)
        return false;
    if (FIgnoredSpotters.contains(parsed->Spotter))
        return false;
    std::optional<SpotFacts> facts = SpotJudge::Place(parsed->Freq, bands_, lookups_, settings_);
    if (!facts)
        return false;

    TelnetSpot spot;
    spot.Spotter = parsed->Spotter;
    spot.DX = parsed->DX;
    spot.Comments = parsed->Comments;
    spot.Freq = parsed->Freq;

    // A line without a time mark is timed at its arrival.
    const QDateTime now = NowUtc();
    const QTime time = parsed->Time.value_or(SpotClock::Minute(now).time());
    if (SpotClock::AgeMinutes(time, now) > settings_.DeleteSpotsOlder)
        return false;
    spot.Time = SpotClock::TimeText(time);
    spot.MinuteOfDay = time.hour() * 60 + time.minute();

    SpotJudge::LookUp(spot.DX, settings_, lookups_, *facts);
    spot.Bandname = facts->Bandname;
    spot.Modename = facts->Modename;
    spot.Trcvrmode = facts->Trcvrmode;
    spot.MMVARImode = facts->MMVARImode;
    spot.Preferred = facts->Preferred;
    spot.DXCC = facts->DXCC;
    spot.Hint = facts->Hint;
    spot.NeedToWork = facts->NeedToWork;
    spot.uset = facts->uset;
    spot.QSL = facts->QSL;
    if (settings_.ShowQslInfo) {
        spot.QSLB = QStringLiteral("0");
        spot.QSLM = QStringLiteral("0");
    }
    if (facts->InPlan) {
        slots_.PlaceClusterSpot(spot.Freq, SpotJudge::SlotValues(*facts, spot.DX, spot.Freq, spot.Time,
                                                                 spot.Comments, spot.Spotter));
        if (BandMap && (spot.DXCC == 0 || (settings_.ShowQslInfo && spot.QSL == QLatin1String("0"))))
            BandMap->HighlightBand(spot.Bandname);
    }

    if (!ShownInGrid(spot))
        return false;
    spot.ID = ++lastId_;
    Fold(spot);
    newestId_ = spot.ID;
    if (lastLine && Alert)
        Alert->SpotAlert(spot.DXCC, spot.DX);
    return true;
}

bool TelnetSpotStore::ShownInGrid(const TelnetSpot& spot) const {
    if (settings_.DoNotShowRepeated && IsWorkedMark(spot.Hint))
        return false;
    switch (settings_.Only) {
    case SpotFilterSettings::ShowOnly::NeededQsl:
        return spot.QSL == QLatin1String("0");
    case SpotFilterSettings::ShowOnly::NewCountries:
        return IsWantedStatus(spot.DXCC);
    case SpotFilterSettings::ShowOnly::None:
        break;
    }
    return true;
}

QString TelnetSpotStore::FoldKey(const TelnetSpot& spot) const {
    return (settings_.HideDuplicates ? spot.DX : spot.Spotter) + QLatin1Char('\n') +
           QString::number(qRound64(spot.Freq * 10));
}

void TelnetSpotStore::Fold(const TelnetSpot& spot) {
    if (foldByCall_ != settings_.HideDuplicates) {
        foldIds_.clear();
        foldByCall_ = settings_.HideDuplicates;
        // The first row of a key is the one a new spot replaces.
        const QList<TelnetSpot>& rows = model_.Rows();
        for (auto row = rows.crbegin(); row != rows.crend(); ++row)
            foldIds_.insert(FoldKey(*row), row->ID);
    }
    const QString key = FoldKey(spot);
    if (const auto found = foldIds_.find(key); found != foldIds_.end()) {
        const int row = model_.StoredRowOfId(found.value());
        found.value() = spot.ID;
        if (row >= 0) {
            model_.Replace(row, spot);
            return;
        }
    } else {
        foldIds_.insert(key, spot.ID);
    }
    model_.Append(spot);
}

void TelnetSpotStore::RemoveRows(const std::function<bool(const TelnetSpot&)>& drop) {
    // The fold keys of the rows that leave go with them; the others keep theirs.
    model_.RemoveIf([&](const TelnetSpot& spot) {
        if (!drop(spot))
            return false;
        if (const auto found = foldIds_.constFind(FoldKey(spot)); found != foldIds_.cend() && found.value() == spot.ID)
            foldIds_.erase(found);
        return true;
    });
}

void TelnetSpotStore::KeepNewest() {
    const QList<TelnetSpot>& rows = model_.Rows();
    const qsizetype excess = rows.size() - std::max(MaxSpots, 1);
    if (excess <= 0)
        return;
    // Ids grow with every spot stored: the smallest are the oldest.
    std::vector<int> ids;
    ids.reserve(size_t(rows.size()));
    for (const TelnetSpot& spot : rows)
        ids.push_back(spot.ID);
    std::nth_element(ids.begin(), ids.begin() + (excess - 1), ids.end());
    const int newestLeaving = ids[size_t(excess - 1)];
    RemoveRows([newestLeaving](const TelnetSpot& spot) { return spot.ID <= newestLeaving; });
}

void TelnetSpotStore::SetSpotWorked(const QString& call, const QString& band) {
    slots_.MarkWorked(call, band);
    if (BandMap)
        BandMap->DrawSpots();
    RemoveRows([&call](const TelnetSpot& spot) { return spot.DX == call; });
}

void TelnetSpotStore::DeleteSpotter(int row) {
    if (row < 0 || row >= model_.rowCount())
        return;
    const int id = model_.Row(row).ID;
    FIgnoredSpotters.insert(model_.Row(row).Spotter);
    RemoveRows([id](const TelnetSpot& spot) { return spot.ID == id; });
    LoadToTelnetDxClaster(true, {});
    if (BandMap)
        BandMap->DrawSpots();
}

void TelnetSpotStore::PlaceWebSpots(const QList<WebSpot>& spots, const QList<SpotFacts>& facts) {
    for (qsizetype i = 0; i < std::min(spots.size(), facts.size()); ++i) {
        const WebSpot& spot = spots[i];
        if (!facts[i].InPlan)
            continue;
        const double khz = spot.Freq.trimmed().toDouble();
        slots_.PlaceClusterSpot(khz, SpotJudge::SlotValues(facts[i], spot.DX, khz, spot.UTC, spot.info, spot.de));
    }
    if (BandMap)
        BandMap->DeleteOldSpots();
}

void TelnetSpotStore::ClearSpots() {
    model_.Clear();
    foldIds_.clear();
    slots_.ClearSpots();
    if (BandMap) {
        BandMap->HighlightBand(QStringLiteral("0"));
        BandMap->DrawSpots();
    }
}
