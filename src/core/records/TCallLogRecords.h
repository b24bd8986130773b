#pragma once

#include "core/records/TDataRecords.h"

// Log entries as sixteen text fields named like ADIF items.
class TStringLogRecords : public TDataRecords {
public:
    TStringLogRecords();
    FieldKind FieldType(int fieldIndex) const override;

protected:
    bool StoreField(Record& record, int fieldIndex, const QString& text) override;
};

// The log entries as ADIF text, one record per line: each non-blank field as
// "<NAME:length>value" (the length counted in characters), then "<EOR>"; two
// header lines come first.
class TCallLogRecords : public TStringLogRecords {
public:
    void SaveToStrings(QStringList& lines) const override;
    void RecordToStrings(QStringList& lines, int number) const override;
    // Appends the record's line to the file, creating it when missing.
    bool AppendRecordToFile(const QString& path, int number) const override;
    // Reads the lines after the two header lines; a value runs to the next '<'.
    void LoadFromStrings(const QStringList& lines) override;

    // The record's line; empty when every field is blank.
    QString RecordLine(int number) const;
};
