#pragma once

#include "core/CountryCallsignFinder.h"
#include "core/SharedRecords.h"
#include "reference/TCtyRecord.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <unordered_map>
#include <vector>

// Answers a call sign from the country file: a whole call listed with "="
// first, then the longest listed prefix of the cleaned call. Look-ups are
// hash probes, so a call costs a handful of them whatever the file's size.
// The file is its own country table when a call is cleaned: a portable part
// counts as a country when a listed prefix begins it.
class CtyResolver final : public CountryCallsignFinder {
public:
    // Replaces the table with the file's aliases. A missing file leaves the
    // table as it was and returns false. `errors` gets the skipped entities.
    bool LoadFile(const QString& path, QStringList* errors = nullptr);
    void SetRecords(std::vector<TCtyRecord> records);
    void Clear();

    // Number of aliases read (duplicates in the file included).
    int CtyRecordCount() const { return static_cast<int>(records_.size()); }
    const std::vector<TCtyRecord>& Records() const { return records_; }

    // Fills Callsign (as given), Country, zones, Continent, position
    // (east positive), TimeDiff (local minus UTC), Prefix, ARRLPrefix and
    // Status "Active"; Id, QSL and DXCC stay as the caller set them.
    // Returns false, changing nothing, when the call is not resolved; a call
    // at sea or in the air (/MM, /AM) is resolved only when listed whole.
    bool FindTerritoryInCty(const QString& callsign, TFindTerritory& territory) const;

    // The look-up form of a call (NormalizeCallsignForLookup over this file);
    // false when it is no call sign.
    bool CleanCall(QString& callsign) const;
    bool IsCountryCallsign(const QString& callsign) const override;

    // The country file in the data folder.
    static QString FilePath();

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(QStringView key) const noexcept { return qHash(key); }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    using Index = std::unordered_map<QString, int, KeyHash, KeyEqual>;

    void BuildIndex();
    const TCtyRecord* FindWholeCall(QStringView call) const;
    const TCtyRecord* FindLongestPrefix(QStringView call) const;

    std::vector<TCtyRecord> records_;
    Index wholeCalls_;
    Index prefixes_;
    qsizetype longestPrefix_ = 0;
};

// The country-file table of the run (created empty on first use).
CtyResolver& CtyRecords();
// Reads cty.dat from the data folder into CtyRecords(); false when missing.
bool LoadCtyFile();
// FindTerritoryInCty on CtyRecords().
bool FindTerritoryInCty(const QString& callsign, TFindTerritory& territory);
