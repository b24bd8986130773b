/*
 * Puts a memory in front of a territory look-up. Find turns the date into an interval number,
 * searches the hash for call and interval, and on a miss asks the function and stores the answer,
 * failures included. The bounds are computed once when the cache is made, so a cache belongs to
 * the reference lists as they were then and has to be made anew after a reload.
 */
#include "reference/TerritoryLookupCache.h"

#include "reference/ReferenceLists.h"
#include "reference/TPrefixList.h"
#include "reference/TProvinceList.h"
#include "reference/TUniqueCallList.h"
#include "reference/TerritoryFinder.h"

#include <algorithm>
#include <memory>

namespace {

// Beyond this many answers the cache starts again, so a log of a million
// different calls cannot grow it without end.
constexpr qsizetype kMaxAnswers = 250000;

// An end date on the 10th gives the bounds 10 and 11, so the 9th, 10th and 11th fall into three
// intervals. Open (null) dates add nothing.
void AddBounds(std::vector<QDate>& bounds, const QDate& start, const QDate& end) {
    // Both the day and the day after, whichever way a row's last day is counted.
    for (const QDate& date : {start, end}) {
        if (date.isValid()) {
            bounds.push_back(date);
            bounds.push_back(date.addDays(1));
        }
    }
}

} // namespace

TerritoryLookupCache::TerritoryLookupCache(TerritoryLookupFunction lookup, std::vector<QDate> bounds)
    : lookup_(std::move(lookup)), bounds_(std::move(bounds)) {
    // Sorting comes first: std::unique drops neighbouring duplicates, and upper_bound in
    // IntervalOf needs the order.
    std::sort(bounds_.begin(), bounds_.end());
    bounds_.erase(std::unique(bounds_.begin(), bounds_.end()), bounds_.end());
}

std::vector<QDate> TerritoryLookupCache::ValidityBounds(const TPrefixList& countries,
                                                        const TProvinceList& provinces,
                                                        const TUniqueCallList& uniqueCalls) {
    std::vector<QDate> bounds;
    for (const TPrefixEntry& entry : countries.Entries())
        AddBounds(bounds, entry.StartDate, entry.EndDate);
    for (const TProvinceEntry& entry : provinces.Entries())
        AddBounds(bounds, entry.StartDate, entry.EndDate);
    for (const TUniqueCalls& entry : uniqueCalls.Calls())
        AddBounds(bounds, entry.StartDate, entry.EndDate);
    return bounds;
}

// Counts the bounds on or before date. With bounds 10 and 11, the 9th gives 0, the 10th 1 and the
// 11th 2. An invalid date gets -1, apart from the real intervals.
int TerritoryLookupCache::IntervalOf(const QDate& date) const {
    if (!date.isValid())
        return -1;
    return static_cast<int>(std::upper_bound(bounds_.begin(), bounds_.end(), date) - bounds_.begin());
}

bool TerritoryLookupCache::Find(const QString& call, const QDate& date, TFindTerritory& result) {
    // The counter is compared before it is raised, so the weighing happens once, at the start of
    // look-up 50001, when misses_ covers exactly the first 50000.
    if (lookups_++ == ProbeLookups)
        WeighHits();
    if (!remembering_)
        return LookUp(call, date, result);
    Key key{call, IntervalOf(date)};
    const auto known = places_.constFind(key);
    if (known != places_.constEnd()) {
        // An empty optional is a remembered failure; result is left alone, as after a failed
        // LookUp.
        const std::optional<TFindTerritory>& answer = answers_[*known];
        if (!answer)
            return false;
        result = *answer;
        return true;
    }
    if (!LookUp(call, date, result)) {
        Remember(std::move(key), std::nullopt);
        return false;
    }
    Remember(std::move(key), result);
    return true;
}

bool TerritoryLookupCache::LookUp(const QString& call, const QDate& date, TFindTerritory& result) {
    ++misses_;
    // A failed look-up leaves the caller's record as it was.
    TFindTerritory found = result;
    if (!lookup_(call, date, found))
        return false;
    result = std::move(found);
    return true;
}

// With 12500 hits, 12500 * 4 equals 50000 and the cache stays; with 12499 it is dropped for good,
// as nothing sets remembering_ again.
void TerritoryLookupCache::WeighHits() {
    // misses_ counts the misses of the first ProbeLookups look-ups.
    if ((ProbeLookups - misses_) * HitShareToKeep < ProbeLookups) {
        remembering_ = false;
        places_ = {};
        answers_ = {};
    }
}

void TerritoryLookupCache::Remember(Key key, std::optional<TFindTerritory> answer) {
    // Both containers are emptied together, since the hash values are indexes into answers_.
    if (answers_.size() >= std::size_t(kMaxAnswers)) {
        places_.clear();
        answers_.clear();
    }
    // Must precede push_back: the present size is the index the new answer is about to get.
    places_.insert(std::move(key), qsizetype(answers_.size()));
    answers_.push_back(std::move(answer));
}

// The returned function shares ownership of the cache, so copies of it use the same memory and the
// cache lives as long as the last copy.
TerritoryLookupFunction TerritoryLookupCache::Cached(TerritoryLookupFunction lookup) {
    auto cache = std::make_shared<TerritoryLookupCache>(
        std::move(lookup), ValidityBounds(CountryPrefixes(), ProvincePrefixes(), UniqueCallList()));
    return [cache](const QString& call, const QDate& date, TFindTerritory& result) {
        return cache->Find(call, date, result);
    };
}

TerritoryLookupMaker TerritoryLookupCache::CachedFinders(const QStringList& noDstPrefixes) {
    return [noDstPrefixes] {
        // Built when the maker is called, so each function gets its own finder, kept alive by the
        // lambda that the cache holds.
        auto finder = std::make_shared<const TerritoryFinder>(CountryPrefixes(), ProvincePrefixes(),
                                                              UniqueCallList(), noDstPrefixes);
        return Cached([finder](const QString& call, const QDate& date, TFindTerritory& result) {
            return finder->FindTerritory(call, date, result);
        });
    };
}
