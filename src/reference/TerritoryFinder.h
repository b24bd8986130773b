#pragma once

#include "core/SharedRecords.h"

#include <QDate>
#include <QSet>
#include <QStringList>
#include <chrono>
#include <functional>

class TPrefixList;
class TProvinceList;
class TUniqueCallList;

// Country, province, zones, continent, position and time offset of a call
// sign on a date: unique calls first, then on the cleaned call the province
// masks, the country masks, the exact province prefix and the exact country
// prefix. Calls at sea or in the air (/MM, /AM) that are not listed whole,
// and texts that are no call sign, are refused.
class TerritoryFinder {
public:
    TerritoryFinder(const TPrefixList& countries, const TProvinceList& provinces,
                    const TUniqueCallList& uniqueCalls, const QStringList& noDstPrefixes);

    // True when a finder answered; the record is then filled, with one hour
    // added to TimeDiff while this computer keeps daylight-saving time (except
    // for the prefixes of the no-daylight list). Otherwise untouched.
    bool FindTerritory(const QString& call, const QDate& date, TFindTerritory& result) const;

    bool FindUniqueCall(const QString& call, const QDate& date, TFindTerritory& result) const;
    bool FindCountryByCallsign(const QString& call, const QDate& date, TFindTerritory& result) const;
    bool FindCountryByPrefix(const QString& prefix, const QDate& date, TFindTerritory& result) const;
    bool FindProvinceByCallsign(const QString& call, const QDate& date, TFindTerritory& result) const;
    bool FindProvinceByPrefix(const QString& prefix, const QDate& date, TFindTerritory& result) const;
    // The territory whose own prefix (a province's, else a country's) is
    // exactly prefix, with the time offset FindTerritory gives.
    bool FindTerritoryByPrefix(const QString& prefix, const QDate& date, TFindTerritory& result) const;

    // True when a part after the first "/" (or blank) is exactly "MM".
    static bool IsMaritimeMobile(const QString& call);

    void SetNoDstPrefixes(const QStringList& prefixes);
    // Replaces the question "is this computer in daylight-saving time now".
    void SetDaylightSource(std::function<bool()> source);

private:
    // The look-up form of a call; false when it is no call sign.
    bool CleanCallForLookup(QString& call, const QDate& date) const;
    bool InDaylightTime() const;
    void AddDaylightHour(TFindTerritory& result) const;

    const TPrefixList& countries_;
    const TProvinceList& provinces_;
    const TUniqueCallList& uniqueCalls_;
    QSet<QString> noDst_;
    std::function<bool()> daylightSource_;
    // The system answer is asked at most once a minute.
    mutable std::chrono::steady_clock::time_point daylightCheckedAt_{};
    mutable bool daylightCached_ = false;
    mutable bool daylightKnown_ = false;
};
