#pragma once

#include "core/SharedRecords.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class TPrefixList;
class TProvinceList;
class TUniqueCallList;

// A territory look-up of a call on a date: true and the record filled when found.
using TerritoryLookupFunction =
    std::function<bool(const QString& call, const QDate& date, TFindTerritory& result)>;
// Makes a look-up for one of several threads that look up at once: each
// function made serves one thread, and all of them may run side by side.
// Neither a TerritoryFinder (its daylight answer is kept between calls) nor
// this cache may be shared between threads, so each function has its own.
using TerritoryLookupMaker = std::function<TerritoryLookupFunction()>;

// Remembers territory answers over a run through a whole log. A look-up
// depends on the date only through the validity dates of the reference rows,
// so the answer for a call is the same on every date between two neighbouring
// validity dates: the cache is keyed by call and that interval. A cache that
// seldom answers costs more than it saves (a log of nearly all different
// calls): when fewer than one in HitShareToKeep of the first ProbeLookups
// look-ups were answered from it, it is dropped and every later look-up goes
// straight to the function.
class TerritoryLookupCache {
public:
    static constexpr qint64 ProbeLookups = 50000;
    static constexpr qint64 HitShareToKeep = 4;

    // bounds: every date on which some row's validity starts or ends.
    TerritoryLookupCache(TerritoryLookupFunction lookup, std::vector<QDate> bounds);

    // The start and end dates of every country, province and unique-call row.
    static std::vector<QDate> ValidityBounds(const TPrefixList& countries, const TProvinceList& provinces,
                                             const TUniqueCallList& uniqueCalls);

    bool Find(const QString& call, const QDate& date, TFindTerritory& result);

    // A look-up function over lookup, cached for a run through a log with the
    // validity dates of the program's reference lists.
    static TerritoryLookupFunction Cached(TerritoryLookupFunction lookup);
    // Makes cached look-ups over the program's reference lists, each with a
    // finder of its own, for threads that look up side by side.
    static TerritoryLookupMaker CachedFinders(const QStringList& noDstPrefixes);

    // Look-ups that reached the underlying function.
    qint64 Misses() const { return misses_; }
    // Whether look-ups are still remembered.
    bool Remembering() const { return remembering_; }

private:
    struct Key {
        QString Call;
        int Interval = 0;
        bool operator==(const Key&) const = default;
        friend size_t qHash(const Key& key, size_t seed = 0) noexcept {
            return qHashMulti(seed, key.Call, key.Interval);
        }
    };

    int IntervalOf(const QDate& date) const;
    void Remember(Key key, std::optional<TFindTerritory> answer);
    bool LookUp(const QString& call, const QDate& date, TFindTerritory& result);
    void WeighHits();

    TerritoryLookupFunction lookup_;
    std::vector<QDate> bounds_;
    // The hash holds places in answers_: its nodes stay small as it grows.
    // A deque grows by blocks, never moving the answers it holds.
    QHash<Key, qsizetype> places_;
    std::deque<std::optional<TFindTerritory>> answers_;
    qint64 lookups_ = 0;
    qint64 misses_ = 0;
    bool remembering_ = true;
};
