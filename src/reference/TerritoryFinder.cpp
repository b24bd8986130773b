/*
 * Turns a call and a date into a territory by asking three lists in a fixed order and stopping at
 * the first answer. FindTerritory and FindTerritoryByPrefix also add the daylight hour, while the
 * finders for a single list return the stored offset. The lists are held by reference and must
 * outlive the finder.
 */
#include "reference/TerritoryFinder.h"

#include "core/CallsignRules.h"
#include "reference/CountryTableCallsignFinder.h"
#include "reference/TPrefixList.h"
#include "reference/TProvinceList.h"
#include "reference/TUniqueCallList.h"

#include <QDateTime>

namespace {

bool SystemInDaylightTime() {
    return QDateTime::currentDateTime().isDaylightTime();
}

} // namespace

TerritoryFinder::TerritoryFinder(const TPrefixList& countries, const TProvinceList& provinces,
                                 const TUniqueCallList& uniqueCalls, const QStringList& noDstPrefixes)
    : countries_(countries), provinces_(provinces), uniqueCalls_(uniqueCalls),
      daylightSource_(SystemInDaylightTime) {
    SetNoDstPrefixes(noDstPrefixes);
}

// Replaces the whole set. Entries are trimmed and put in upper case because AddDaylightHour looks
// them up that way; " ea8 " is kept as "EA8".
void TerritoryFinder::SetNoDstPrefixes(const QStringList& prefixes) {
    noDst_.clear();
    for (const QString& p : prefixes)
        noDst_.insert(p.trimmed().toUpper());
}

void TerritoryFinder::SetDaylightSource(std::function<bool()> source) {
    daylightSource_ = std::move(source);
    // Drops the remembered answer, so the next look-up asks the new source at once instead of up
    // to a minute later.
    daylightKnown_ = false;
}

bool TerritoryFinder::InDaylightTime() const {
    // The steady clock does not jump when the system time is set, so the age of the answer stays
    // right.
    const auto now = std::chrono::steady_clock::now();
    if (!daylightKnown_ || now - daylightCheckedAt_ > std::chrono::minutes(1)) {
        // An empty function counts as no daylight time; calling it would throw.
        daylightCached_ = daylightSource_ ? daylightSource_() : false;
        daylightCheckedAt_ = now;
        daylightKnown_ = true;
    }
    return daylightCached_;
}

bool TerritoryFinder::CleanCallForLookup(QString& call, const QDate& date) const {
    // A portable part counts as a country on the date of this look-up.
    const CountryTableCallsignFinder countries(countries_, [date] { return date; });
    return NormalizeCallsignForLookup(call, &countries);
}

bool TerritoryFinder::IsMaritimeMobile(const QString& call) {
    return HasPartAfterFirst(call, u"MM");
}

bool TerritoryFinder::FindUniqueCall(const QString& call, const QDate& date, TFindTerritory& result) const {
    return uniqueCalls_.FindUniqueCall(call, date, countries_, result);
}

bool TerritoryFinder::FindCountryByCallsign(const QString& call, const QDate& date,
                                            TFindTerritory& result) const {
    QString cleaned = call;
    // The cleaning works on a copy, so the caller's text stays as given.
    CleanCallForLookup(cleaned, date); // on failure the call is used as given
    if (cleaned.isEmpty())
        return false;
    return countries_.FindCountryByCleanedCall(cleaned, date, result);
}

bool TerritoryFinder::FindCountryByPrefix(const QString& prefix, const QDate& date,
                                          TFindTerritory& result) const {
    return countries_.FindCountryByPrefix(prefix, date, result);
}

bool TerritoryFinder::FindProvinceByCallsign(const QString& call, const QDate& date,
                                             TFindTerritory& result) const {
    QString cleaned = call;
    CleanCallForLookup(cleaned, date);
    if (cleaned.isEmpty())
        return false;
    return provinces_.FindProvinceByCleanedCall(cleaned, date, result);
}

bool TerritoryFinder::FindProvinceByPrefix(const QString& prefix, const QDate& date,
                                           TFindTerritory& result) const {
    return provinces_.FindProvinceByPrefix(prefix, date, result);
}

bool TerritoryFinder::FindTerritory(const QString& call, const QDate& date, TFindTerritory& result) const {
    // Pads short input to two characters: "R" becomes "R0" and an empty call "00".
    QString c = call.size() < 2 ? call.leftJustified(2, '0') : call;
    // A scratch copy, because the check takes its argument by reference; what counts here is
    // whether the text holds a call sign at all.
    QString home = c;
    if (!ExtractBaseCallsign(home))
        return false;
    // Asked with the call before cleaning, so a listed "DL1ABC/P" wins over a listed "DL1ABC".
    bool found = FindUniqueCall(c, date, result);
    if (!found && c.contains('/')) {
        // At sea or in the air a station counts for no country, unless the
        // whole call is listed.
        if (IsMobileOutsideAnyCountry(c))
            return false;
        // A listed station keeps its place when it signs /P, /M or /QRP.
        const QString listed = WithoutOperatingSuffixes(c);
        // When no suffix was removed the same search has just failed, so it is not repeated.
        found = listed != c && FindUniqueCall(listed, date, result);
    }
    if (!found) {
        // The result is ignored: whatever text is left in c is tried, and the test below catches
        // an empty one.
        CleanCallForLookup(c, date);
        // The call is clean now; the finders by call would only clean it again.
        // A lone letter ("R" of "R/DL1ABC") names its country as it stands.
        found = !c.isEmpty() && (provinces_.FindProvinceByCleanedCall(c, date, result) ||
                                 countries_.FindCountryByCleanedCall(c, date, result) ||
                                 provinces_.FindProvinceByPrefix(c, date, result) ||
                                 countries_.FindCountryByPrefix(c, date, result));
    }
    // The single place where the hour is added on this path. The lists assign TimeDiff afresh on a
    // hit, so reusing a record does not add up hours.
    if (found)
        AddDaylightHour(result);
    return found;
}

bool TerritoryFinder::FindTerritoryByPrefix(const QString& prefix, const QDate& date,
                                            TFindTerritory& result) const {
    const bool found = !prefix.isEmpty() && (provinces_.FindProvinceByPrefix(prefix, date, result) ||
                                             countries_.FindCountryByPrefix(prefix, date, result));
    if (found)
        AddDaylightHour(result);
    return found;
}

// Asks about this computer now, not about the look-up date. An offset of -1.0 becomes 0.0 unless
// the territory's ARRLPrefix is in the no-daylight set.
void TerritoryFinder::AddDaylightHour(TFindTerritory& result) const {
    if (InDaylightTime() && !noDst_.contains(result.ARRLPrefix.toUpper()))
        result.TimeDiff += 1.0;
}
