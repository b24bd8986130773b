/*
 * Keeps the parsed country-file records in one vector and answers calls through two hash indexes
 * whose values are positions in that vector. Loading parses into a local vector and hands it to
 * SetRecords, which swaps the records and rebuilds both indexes together, so no index entry
 * outlives the records it points at. A look-up tries the whole-call index, then the prefix index,
 * and copies the found record into the territory. The free functions at the end work on one table
 * shared by the process.
 */
#include "reference/CtyResolver.h"

#include "core/CallsignRules.h"
#include "platform/DataFolder.h"
#include "reference/CtyDatFile.h"

bool CtyResolver::LoadFile(const QString& path, QStringList* errors) {
    std::vector<TCtyRecord> records;
    if (!CtyDatFile::Read(path, records, errors))
        return false;
    SetRecords(std::move(records));
    return true;
}

void CtyResolver::SetRecords(std::vector<TCtyRecord> records) {
    records_ = std::move(records);
    BuildIndex();
}

void CtyResolver::Clear() {
    SetRecords({});
}

void CtyResolver::BuildIndex() {
    wholeCalls_.clear();
    prefixes_.clear();
    longestPrefix_ = 0;
    wholeCalls_.reserve(records_.size());
    prefixes_.reserve(records_.size());
    // A call listed under two entities answers with the first, as in file order.
    for (size_t i = 0; i < records_.size(); ++i) {
        const TCtyRecord& record = records_[i];
        Index& index = record.WholeCall ? wholeCalls_ : prefixes_;
        // try_emplace leaves an existing key alone, which is what lets the earliest position win.
        index.try_emplace(record.AliasPrefix, static_cast<int>(i));
        if (!record.WholeCall)
            longestPrefix_ = std::max(longestPrefix_, record.AliasPrefix.size());
    }
}

const TCtyRecord* CtyResolver::FindWholeCall(QStringView call) const {
    const auto it = wholeCalls_.find(call);
    return it == wholeCalls_.end() ? nullptr : &records_[static_cast<size_t>(it->second)];
}

// Probes the longest candidate first and drops one character at a time, so the first hit is the
// longest. With longestPrefix_ at 4, a six-character call is probed at 4, 3, 2 and 1 characters;
// an empty call or table gets no probe. The pointer holds until the next SetRecords.
const TCtyRecord* CtyResolver::FindLongestPrefix(QStringView call) const {
    for (qsizetype length = std::min(call.size(), longestPrefix_); length > 0; --length) {
        const auto it = prefixes_.find(call.left(length));
        if (it != prefixes_.end())
            return &records_[static_cast<size_t>(it->second)];
    }
    return nullptr;
}

bool CtyResolver::CleanCall(QString& callsign) const {
    return NormalizeCallsignForLookup(callsign, this);
}

bool CtyResolver::IsCountryCallsign(const QString& callsign) const {
    return FindLongestPrefix(callsign) != nullptr;
}

bool CtyResolver::FindTerritoryInCty(const QString& callsign, TFindTerritory& territory) const {
    QString cleaned = callsign;
    if (!CleanCall(cleaned))
        return false;
    const QString given = callsign.trimmed().toUpper();
    const TCtyRecord* record = FindWholeCall(given);
    if (!record && given.contains('/')) {
        // At sea or in the air a station counts for no country, unless the
        // whole call is listed.
        if (IsMobileOutsideAnyCountry(given))
            return false;
        // A listed station keeps its entity when it signs /P, /M or /QRP.
        const QString listed = WithoutOperatingSuffixes(given);
        if (listed != given)
            record = FindWholeCall(listed);
    }
    if (!record)
        record = FindLongestPrefix(cleaned);
    if (!record)
        return false;
    territory.Callsign = callsign;
    territory.Country = record->Country;
    territory.CQZone = record->CQZone;
    territory.ITUZone = record->ITUZone;
    territory.Continent = record->Continent;
    territory.Latitude = record->Latitude;
    // The record counts longitude and offset with the opposite sign: -10 and -1 there become 10
    // east and 1 hour ahead of UTC here.
    territory.Longitude = -record->Longitude;
    territory.TimeDiff = -record->UtcOffset;
    territory.Prefix = record->PrimaryPrefix;
    territory.ARRLPrefix = record->PrimaryPrefix;
    territory.Status = QStringLiteral("Active");
    return true;
}

QString CtyResolver::FilePath() {
    return DataFolder::Resolve(QStringLiteral("cty.dat"));
}

CtyResolver& CtyRecords() {
    static CtyResolver table;
    return table;
}

bool LoadCtyFile() {
    return CtyRecords().LoadFile(CtyResolver::FilePath());
}

bool FindTerritoryInCty(const QString& callsign, TFindTerritory& territory) {
    return CtyRecords().FindTerritoryInCty(callsign, territory);
}
