#pragma once

#include "logbook/formats/adif/AdifColumnMap.h"
#include "reference/TerritoryLookupCache.h"

#include <QString>
#include <QStringList>

#include <functional>

class LogTableWriter;
class ProgressSink;
class QIODevice;
class QsoDuplicateCheck;
class QsoDuplicateKeys;
class SqlExecutor;
struct AdifProblem;

// The choices of the import dialog.
struct AdifImportOptions {
    bool TimeOffWins = true;
    bool RemoveDuplicates = true;
    bool ComputeDxcc = true;
    QString Comment; // for every imported record
};

// What an import did.
struct AdifImportResult {
    qint64 Imported = 0;
    qint64 Duplicates = 0;  // left out: already in the log, or earlier in the file
    qint64 Rejected = 0;    // left out for an error of their own
    qint64 Skipped = 0;     // records without a call
    bool Cancelled = false; // then nothing was imported
    // Lines of the error file after its header: an error mark and the record.
    QStringList Errors;
};

// The country a DXCC entity number names, for records whose call finds none.
using DxccCountryFunction = std::function<bool(const QString& dxcc, TFindTerritory& result)>;

// Imports an ADIF file into a log in one transaction: every record is read,
// mapped (AdifColumnMap), checked, completed with its country and written
// through the log's writer, duplicates left out. Esc (the abort flag) or an
// error of the log rolls the whole import back, so the log stays as it was.
// A file large against the log answers the duplicate rule from the log's
// keys held in memory; one that outgrows the log several times fills it with
// its indexes set aside and builds them again at the end.
class AdifImport {
public:
    AdifImport(const SqlExecutor& logs, LogTableWriter& writer, QsoDuplicateCheck& duplicates,
               AdifColumnMap& map, ProgressSink& progress, bool& abortRequested);

    void SetTerritory(TerritoryLookupFunction territory) { territory_ = std::move(territory); }
    void SetDxccCountry(DxccCountryFunction country) { dxccCountry_ = std::move(country); }
    void SetMaritimeMobile(std::function<bool(const QString&)> test) { maritime_ = std::move(test); }

    // Throws DatabaseError when the log cannot be written; the log is then as it was.
    AdifImportResult Run(QIODevice& device, const AdifImportOptions& options);

    // The record as one ADIF line, for the error list; lengths in UTF-8 bytes.
    static QString RecordText(const AdifRecord& record);

private:
    enum class Outcome { Imported, Duplicate, Rejected, Skipped };
    bool IsDuplicate(const QsoRecord& qso, const AdifImportOptions& options, qint64 firstNewKey);
    Outcome ImportRecord(const AdifRecord& record, const AdifImportOptions& options, qint64 firstNewKey,
                         AdifImportResult& result);
    void FindCountry(QsoRecord& qso, const AdifRecord& record, const AdifImportOptions& options,
                     AdifImportResult& result);

    const SqlExecutor& logs_;
    LogTableWriter& writer_;
    QsoDuplicateCheck& duplicates_;
    AdifColumnMap& map_;
    ProgressSink& progress_;
    bool& abort_;
    TerritoryLookupFunction territory_;
    DxccCountryFunction dxccCountry_;
    std::function<bool(const QString&)> maritime_;
    QsoDuplicateKeys* keys_ = nullptr; // while a large import runs
};
