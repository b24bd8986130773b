#pragma once

#include <QString>
#include <functional>

// STAND-IN for the shared call-sign rules (NormalizeCallsignForLookup) until
// they land in the data library: the same cleaning steps, with the test
// "is this second part a known country prefix" supplied by the caller.
// Replace the callers' use of it by the shared routine and delete this file.
namespace CtyCallCleaner {

using KnownPrefix = std::function<bool(const QString&)>;

// On success replaces `callsign` with the form its country is looked up by
// (the portable prefix wins) and returns true; otherwise leaves it unchanged.
bool NormalizeForLookup(QString& callsign, const KnownPrefix& isKnownPrefix);

} // namespace CtyCallCleaner
