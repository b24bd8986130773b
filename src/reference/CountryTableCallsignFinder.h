#pragma once

#include "core/CountryCallsignFinder.h"

#include <QDate>
#include <functional>

class TPrefixList;

// Tells the call-sign rules whether a portable part names a country: a mask
// of a country-table entry valid on the look-up date matches it.
class CountryTableCallsignFinder final : public CountryCallsignFinder {
public:
    using DateSource = std::function<QDate()>;

    // The date is asked at every question, so it always follows its owner.
    CountryTableCallsignFinder(const TPrefixList& countries, DateSource date);

    bool IsCountryCallsign(const QString& callsign) const override;

private:
    const TPrefixList& countries_;
    DateSource date_;
};
