#pragma once

#include <QString>

// What the call-sign rules need of the country prefix table, which lives in a
// higher folder: whether a call (or portable prefix) resolves to a country.
// The table implements it and installs itself at start-up.
class CountryCallsignFinder {
public:
    virtual ~CountryCallsignFinder() = default;
    virtual bool IsCountryCallsign(const QString& callsign) const = 0;
};
