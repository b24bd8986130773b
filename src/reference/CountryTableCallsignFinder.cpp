/*
 * Searches the country table with the date its callback gives, or a null date without one; a
 * non-negative index counts as found.
 */
#include "reference/CountryTableCallsignFinder.h"

#include "reference/TPrefixList.h"

CountryTableCallsignFinder::CountryTableCallsignFinder(const TPrefixList& countries, DateSource date)
    : countries_(countries), date_(std::move(date)) {}

bool CountryTableCallsignFinder::IsCountryCallsign(const QString& callsign) const {
    return countries_.FindEntryByCall(callsign, date_ ? date_() : QDate()) >= 0;
}
