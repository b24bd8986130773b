#pragma once

#include <QString>

// CW Skimmer's settings file: the program's path with ".ini". Its telnet
// server must be on, allow announcements (the click reports) and listen on
// the port the link opens.
namespace SkimmerIni {

inline constexpr char Section[] = "Telnet";

// Writes TelnetSrvEnabled 1, AllowAnn 1 and Port in section "Telnet" where
// the file holds another value (a missing value counts as 0); a file that
// holds all three is left untouched. False when a value could not be written.
bool PrepareCwSkimmerIni(const QString& programPath, int port);

} // namespace SkimmerIni
