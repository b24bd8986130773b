#pragma once

#include "core/CountryCallsignFinder.h"

#include <QString>
#include <QStringView>

// Cleaning and tests of call signs and grid locators. Pure functions over
// strings; only NormalizeCallsignForLookup consults the country table.

// The country table consulted when a call carries a portable prefix after the
// home call ("DL1ABC/VP2E"); none until start-up installs one. The finder must
// outlive its use; pass nullptr to remove it.
void SetCountryCallsignFinder(const CountryCallsignFinder* finder);
const CountryCallsignFinder* InstalledCountryCallsignFinder();

// The call under which the station's country is looked up: the portable
// prefix wins ("DL1ABC/3" -> "DL3", "K/DL1ABC" -> "K0"). On success replaces
// callsign and returns true; on failure leaves it as it was.
bool NormalizeCallsignForLookup(QString& callsign,
                                const CountryCallsignFinder* countries = InstalledCountryCallsignFinder());

// The operator's home call: the portable prefix and suffixes are dropped
// ("VP2E/DL1ABC" -> "DL1ABC"). Same contract as above.
bool ExtractBaseCallsign(QString& callsign);

// The WPX prefix ("DL1ABC/P" -> "DL1", "RAEM" -> "RA0"); empty when none.
QString GetWpxPrefix(const QString& callsign,
                     const CountryCallsignFinder* countries = InstalledCountryCallsignFinder());

// The call in upper case without its operating suffixes ("K4AB/M" ->
// "K4AB", "KH2TJ/6/P" -> "KH2TJ/6"), so a listed station is found when it
// signs /P, /M, /QRP or /A. Other texts come back trimmed and upper-cased.
QString WithoutOperatingSuffixes(const QString& callsign);

// Whether a part after the first ("/" or blank separated) is exactly part;
// the first part never counts ("MM/DL1ABC" is no maritime mobile).
bool HasPartAfterFirst(const QString& callsign, QStringView part);

// Stations at sea (/MM) or in the air (/AM) count for no country.
bool IsMobileOutsideAnyCountry(const QString& callsign);

// Whether the text can be a call sign at all (a six-character locator cannot).
bool IsValidCallsign(const QString& text);

// Text ends in a four-character square ("KO85"), upper case.
bool IsSquareLocator(const QString& text);
// Text ends in a six-character subsquare ("KO85TR"), upper case.
bool IsSubsquareLocator(const QString& text);
