#pragma once

// The numbers of the progress window's long jobs (ProgressJobTable). Each
// number keeps its caption; a module binds the routine at start-up.
namespace ProgressJob {
// RunTask's routine has no number of the table.
inline constexpr int Task = 0;

inline constexpr int UpdateCallbookFromLog = 2;
inline constexpr int ImportRicCallbook = 4;
inline constexpr int ImportAdifFile = 5;
inline constexpr int ImportLotwConfirmations = 6;
inline constexpr int ImportEqslConfirmations = 7;
inline constexpr int ImportManagersDbf = 8;
inline constexpr int ApplyFilter = 13;
inline constexpr int SendSelectedToLan = 14;
inline constexpr int UpdateAwardFilter = 15;
// The maintenance runs over the current log set, one per kind.
inline constexpr int UpdateLogTerritory = 16;
inline constexpr int UpdateLogFromCallbook = 17;
inline constexpr int ImportAwardFile = 19;
inline constexpr int CompactDatabases = 20;
inline constexpr int UpdateLogRdaDistricts = 21;
inline constexpr int NormaliseLog = 22;
inline constexpr int LoadCountryTable = 23;
inline constexpr int LoadUniqueCalls = 24;
inline constexpr int LoadProvinceTable = 25;
inline constexpr int ImportManagerList = 26;
inline constexpr int LoadFriends = 27;
inline constexpr int LoadLotwUsers = 28;
inline constexpr int UpdateLogQslManagers = 29;
inline constexpr int LoadEqslUsers = 30;
inline constexpr int AutoUpdateFiles = 38;
inline constexpr int LoadPzkUsers = 39;
inline constexpr int ExportAwardApplication = 40;
inline constexpr int UpdateLogStates = 41;
inline constexpr int BuildAwardSubmission = 42;
inline constexpr int OpenDatabases = 100;
} // namespace ProgressJob
