#pragma once

#include "core/QsoRecord.h"
#include "core/adif/AdifRawRecord.h"
#include "core/adif/AdifRecord.h"
#include "data/log/QsoDuplicateKeys.h"
#include "logbook/formats/adif/AdifColumnMap.h"
#include "logbook/formats/adif/AdifCountryFill.h"
#include "logbook/formats/adif/AdifImportOptions.h"

#include <QStringList>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class AdifReader;
class QIODevice;

// One record of an import file made ready for the log's writer.
struct StagedAdifRecord {
    enum class Kind { Row, Rejected, Skipped, End };
    Kind kind = Kind::End;
    // As cut from the file, and decoded.
    AdifRawRecord Raw;
    AdifRecord Record;
    // A row: the record mapped onto the import's defaults, its derived columns set.
    QsoRecord Qso;
    std::optional<QsoDuplicateKeys::Key> Key;
    // Set once a worker filled the row's country columns: whether the row is
    // to be listed for a call without a country.
    std::optional<bool> NoCountry;
    // Error lines found up to this record, in file order: problems of the
    // file before it, its own mapping and check failures.
    QStringList Errors;
    // A row: the line naming the texts cut to fit their columns, listed
    // once the row is imported; empty when all fits.
    QString CutLine;
    // A row: the fields of those cuts, one entry per value.
    QStringList CutFields;
    // A row: the fields whose values it does not keep, one entry per value,
    // counted once the row is imported.
    QStringList NotKept;
    qint64 BytesRead = 0;
    qint64 TotalBytes = 0;
};

// Reads an ADIF file and hands on its records in file order, each decoded
// (text that is not UTF-8 in the options' code page, every such value
// listed), mapped (AdifColumnMap), checked for a band, with its derived
// columns and duplicate key: all the work of a record that needs neither the
// log nor the country tables. With workers, one thread only cuts the file
// into records whose values are still bytes, and the workers do the rest, a
// few hundred records at a time and a bounded number of them ahead of the
// writer; the records come out exactly as without workers. Records are
// reused once the writer is done with them, so their memory is kept by the
// threads that fill them.
class AdifRecordStaging {
public:
    AdifRecordStaging(const AdifColumnMapSettings& settings, const AdifImportOptions& options, int workers);
    ~AdifRecordStaging();
    AdifRecordStaging(const AdifRecordStaging&) = delete;
    AdifRecordStaging& operator=(const AdifRecordStaging&) = delete;

    // With workers, each fills the rows' country columns as well, through a
    // fill of its own made here; before Start.
    void FillCountries(const std::function<AdifCountryFill()>& maker) { countryMaker_ = maker; }

    // The device stays open and untouched by the caller until Stop or the
    // staging's end.
    void Start(QIODevice& device);
    // The next record, valid until the next call; once the file ends, one of
    // kind End that holds only the errors found after the last record.
    StagedAdifRecord& Next();
    // Stops reading ahead and waits for the threads; called by the destructor.
    void Stop();

private:
    using Chunk = std::vector<StagedAdifRecord>;

    void Read(StagedAdifRecord& staged);
    void Prepare(AdifColumnMap& map, AdifNameCache& names, StagedAdifRecord& staged) const;
    void ReadAhead();
    void Work(int lane, const AdifCountryFill* country);

    AdifColumnMapSettings settings_;
    AdifImportOptions options_;
    CodePage codePage_;
    int workers_;
    std::function<AdifCountryFill()> countryMaker_;
    std::vector<AdifCountryFill> countries_; // one for each worker
    std::unique_ptr<AdifReader> reader_;
    QStringList problems_;               // found by the reader since the last record
    std::unique_ptr<AdifColumnMap> map_; // without workers
    AdifNameCache names_;                // without workers

    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<qint64, Chunk> read_;
    std::map<qint64, Chunk> prepared_;
    // Done with, for the reader to fill again: one pool for each worker.
    std::vector<std::vector<Chunk>> spent_;
    qint64 chunksRead_ = 0;
    qint64 chunksTaken_ = 0;
    bool readingDone_ = false;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
    Chunk current_;
    std::size_t next_ = 0;
    StagedAdifRecord single_; // without workers
    bool ended_ = false;
};
