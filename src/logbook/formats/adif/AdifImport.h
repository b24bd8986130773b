#pragma once

#include "data/log/QsoDuplicateKeys.h"
#include "logbook/formats/adif/AdifColumnMap.h"
#include "logbook/formats/adif/AdifCountryFill.h"
#include "logbook/formats/adif/AdifImportOptions.h"
#include "reference/TerritoryLookupCache.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class LogTableWriter;
class ProgressSink;
class QIODevice;
class QsoDuplicateCheck;
class SqlExecutor;
struct StagedAdifRecord;

// What an import did.
struct AdifImportResult {
    qint64 Imported = 0;
    qint64 Duplicates = 0;  // left out: already in the log, or earlier in the file
    qint64 Rejected = 0;    // left out for an error of their own
    qint64 Skipped = 0;     // records without a call, listed
    bool Cancelled = false; // then nothing was imported
    // Lines of the error file after its header: an error mark and the record.
    QStringList Errors;
    // Of the imported records: how many values of each field the log did
    // not keep, having no column for them ("MY_GRIDSQUARE": 3).
    QMap<QString, qint64> NotKept;
    // Of the imported records: how many values of each field were cut to
    // fit their columns ("QTH": 2).
    QMap<QString, qint64> Cut;
    // The imported records with values cut, one line each naming the
    // contact and its cut values; no record, since each is in the log.
    QStringList CutRecords;

    // "MY_GRIDSQUARE: 3" for each field, in name order.
    QStringList NotKeptLines() const { return CountLines(NotKept); }
    QStringList CutLines() const { return CountLines(Cut); }
    static QStringList CountLines(const QMap<QString, qint64>& counts);
};

// Imports an ADIF file into a log in one transaction: every record is read,
// mapped (AdifColumnMap), checked, completed with its country and written
// through the log's writer, duplicates left out. Esc (the abort flag) or an
// error of the log rolls the whole import back, so the log stays as it was.
// A file large against the log answers the duplicate rule from the log's
// keys held in memory and is decoded and mapped on worker threads ahead of
// the writer (AdifRecordStaging); one that outgrows the log several times
// fills it with its indexes set aside and builds them again at the end, and
// its countries are looked up on the workers too. The duplicate rule and the
// writes stay on the calling thread.
class AdifImport {
public:
    AdifImport(const SqlExecutor& logs, LogTableWriter& writer, QsoDuplicateCheck& duplicates,
               AdifColumnMap& map, ProgressSink& progress, bool& abortRequested);

    void SetTerritory(TerritoryLookupFunction territory) { territory_ = std::move(territory); }
    // Look-ups for threads of their own: with one, the worker threads look
    // up the countries of a file that fills the log. Sets the calling
    // thread's look-up as well.
    void SetTerritoryMaker(TerritoryLookupMaker maker);
    void SetDxccCountry(DxccCountryFunction country) { dxccCountry_ = std::move(country); }
    void SetMaritimeMobile(MaritimeMobileFunction test) { maritime_ = std::move(test); }
    // Threads that read and map ahead of the writer: none reads on the
    // calling thread; unset, a file that fills the log gets a few.
    void SetWorkers(int workers) { workers_ = workers; }

    // Throws DatabaseError when the log cannot be written (a full disk); the
    // log is then as it was, and the message says that nothing was added.
    AdifImportResult Run(QIODevice& device, const AdifImportOptions& options);

private:
    AdifImportResult RunInTransaction(QIODevice& device, const AdifImportOptions& options);
    enum class Outcome { Imported, Duplicate, Rejected };
    bool IsDuplicate(const QsoRecord& qso, const std::optional<QsoDuplicateKeys::Key>& key,
                     const AdifImportOptions& options, qint64 firstNewKey);
    Outcome ImportRow(StagedAdifRecord& staged, const AdifImportOptions& options, const AdifCountryFill& country,
                      qint64 firstNewKey, AdifImportResult& result);
    int Workers(bool large) const;

    const SqlExecutor& logs_;
    LogTableWriter& writer_;
    QsoDuplicateCheck& duplicates_;
    AdifColumnMap& map_;
    ProgressSink& progress_;
    bool& abort_;
    TerritoryLookupFunction territory_;
    TerritoryLookupMaker territoryMaker_;
    DxccCountryFunction dxccCountry_;
    MaritimeMobileFunction maritime_;
    std::optional<int> workers_;
    QsoDuplicateKeys* keys_ = nullptr; // while a large import runs
};
