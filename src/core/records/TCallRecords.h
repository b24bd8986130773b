#pragma once

#include "core/records/TDataRecords.h"

#include <utility>

// Records found by a key or by any of their aliases, through a dictionary
// sorted by key without regard to case. Descendants say which fields hold
// the key and the comma-separated aliases.
class TCallDictRecords : public TDataRecords {
public:
    // The record of a key or alias, ignoring case; null when none.
    const Record* FindRecord(const QString& key) const;
    int DictionaryCount() const { return static_cast<int>(dictionary_.size()); }

    // Rebuilds the dictionary from the records held; the lines are not read.
    void LoadFromStrings(const QStringList& lines) override;

protected:
    virtual QString RecordKey(const Record& record) const = 0;
    virtual QString RecordAliases(const Record& record) const = 0;
    void RebuildDictionary();

private:
    std::vector<std::pair<QString, const Record*>> dictionary_; // folded key, record
};

// Territories of the country file CTY.DAT: name, zones, continent, position,
// time offset, primary prefix (the key) and the alias list.
class TCTYRecords : public TCallDictRecords {
public:
    enum Field { Territory, CQ, ITU, Continent, Latitude, Longitude, TimeZone, DXCCPrefix, Mask };

    TCTYRecords();

    FieldKind FieldType(int fieldIndex) const override;
    // Reads the CTY.DAT text (alias lists of any length), then rebuilds the dictionary.
    void LoadFromStrings(const QStringList& lines) override;
    // Writes nothing.
    void SaveToStrings(QStringList&) const override {}

protected:
    // Zones take the integer, coordinates the number ('.' as separator), the
    // time offset the number rounded down; a text that does not convert throws.
    bool StoreField(Record& record, int fieldIndex, const QString& text) override;
    QString RecordKey(const Record& record) const override;
    QString RecordAliases(const Record& record) const override;
};
