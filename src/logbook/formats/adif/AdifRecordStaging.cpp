#include "logbook/formats/adif/AdifRecordStaging.h"

#include "core/adif/AdifReader.h"
#include "data/log/QsoDerivedColumns.h"
#include "logbook/formats/adif/AdifFieldCuts.h"
#include "logbook/formats/adif/AdifImportOptions.h"

namespace {

// Records a worker takes at a time: enough to make the hand-over cheap,
// few enough that the writer soon has work.
constexpr std::size_t kChunkRecords = 256;
// Chunks read or prepared ahead of the writer, per worker.
constexpr qint64 kChunksAheadPerWorker = 4;

} // namespace

AdifRecordStaging::AdifRecordStaging(const AdifColumnMapSettings& settings, const AdifImportOptions& options,
                                     int workers)
    : settings_(settings), options_(options),
      codePage_(options.CodePage.isEmpty() ? CodePage::DefaultName() : options.CodePage),
      workers_(std::max(workers, 0)) {}

AdifRecordStaging::~AdifRecordStaging() {
    Stop();
}

void AdifRecordStaging::Start(QIODevice& device) {
    Stop();
    reader_ = std::make_unique<AdifReader>();
    QObject::connect(reader_.get(), &AdifReader::ProblemFound, [this](const AdifProblem& problem) {
        // Values read in the code page are listed with their record (Prepare).
        if (problem.kind == AdifProblem::Kind::NotUtf8)
            return;
        // A broken record is never handed on; the operator learns where it
        // was and, by its text, which contact it held.
        QString line = AdifImportErrorMark(QStringLiteral("FILE")) + problem.Text();
        if (!problem.fields.isEmpty())
            line += QStringLiteral(": ") + AdifImportRecordText(problem.fields);
        problems_ << line;
    });
    if (workers_ == 0) {
        map_ = std::make_unique<AdifColumnMap>(settings_);
        reader_->Start(device);
        return;
    }
    // Look-ups are made here: only their use may run side by side.
    if (countryMaker_)
        for (int i = 0; i < workers_; ++i)
            countries_.push_back(countryMaker_());
    stopping_ = false;
    readingDone_ = false;
    spent_.resize(workers_);
    // The reader moves to its thread with the device: nothing else touches them until Stop.
    threads_.emplace_back([this, &device] {
        reader_->Start(device);
        ReadAhead();
    });
    for (int i = 0; i < workers_; ++i)
        threads_.emplace_back([this, i] { Work(i, countries_.empty() ? nullptr : &countries_[i]); });
}

void AdifRecordStaging::Stop() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
    countries_.clear();
    read_.clear();
    prepared_.clear();
    spent_.clear();
    chunksRead_ = chunksTaken_ = 0;
    current_.clear();
    next_ = 0;
    single_ = StagedAdifRecord();
    ended_ = false;
    if (reader_)
        reader_->End();
    reader_.reset();
    map_.reset();
    problems_.clear();
}

// The next record of the file, or the end with the problems found after the last one.
void AdifRecordStaging::Read(StagedAdifRecord& staged) {
    const bool more = reader_->NextRaw(staged.Raw);
    if (!more)
        staged.Raw.Clear();
    staged.kind = more ? StagedAdifRecord::Kind::Row : StagedAdifRecord::Kind::End;
    staged.Key.reset();
    staged.NoCountry.reset();
    staged.Errors.clear();
    staged.CutLine.clear();
    staged.CutFields.clear();
    staged.NotKept.clear();
    staged.Errors.swap(problems_);
    staged.BytesRead = reader_->BytesRead();
    staged.TotalBytes = reader_->TotalBytes();
}

// The row the record gives, or why it gives none.
void AdifRecordStaging::Prepare(AdifColumnMap& map, AdifNameCache& names, StagedAdifRecord& staged) const {
    using Kind = StagedAdifRecord::Kind;
    QsoRecord& qso = staged.Qso;
    qso = QsoRecord();
    if (staged.kind == Kind::End) {
        staged.Record = AdifRecord();
        return;
    }
    AdifRecord& record = staged.Record;
    staged.Raw.Decode(record, names, &codePage_);
    qso.QSLSentAdv = QStringLiteral("F");
    qso.ValidDX = true;
    if (!options_.Comment.trimmed().isEmpty()) {
        qso.QSOAddInfo = options_.Comment;
        qso.ShortNote = QsoDerivedColumns::ShortNoteOf(options_.Comment);
    }
    const bool mapped = map.Apply(record, qso);
    if (!map.HasCall()) {
        staged.kind = Kind::Skipped;
        // A record of fields alone is listed, so that nothing leaves the file unseen.
        if (!record.fields.isEmpty())
            staged.Errors << AdifImportErrorMark(QStringLiteral("NO_CALL")) + AdifImportRecordText(record);
        return;
    }
    staged.NotKept = map.NotKept();
    // The code page is a guess about the file: every value read in it is listed to be checked.
    QStringList guessed;
    for (qsizetype i = 0; i < record.fields.size(); ++i)
        if (staged.Raw.ReadInCodePage(i))
            guessed << record.fields[i].name;
    if (!guessed.isEmpty())
        staged.Errors << AdifImportErrorMark(QStringLiteral("CODEPAGE")) +
                             guessed.join(QStringLiteral(", ")) + QStringLiteral(" read in ") +
                             QString::fromLatin1(codePage_.Name()) + QStringLiteral(": ") +
                             AdifImportRecordText(record);
    if (!mapped)
        staged.Errors << AdifImportErrorMark(map.FailedField()) + AdifImportRecordText(record);

    const QString callTooLong = AdifFieldCuts::CallTooLong(qso, record);
    if (!callTooLong.isEmpty()) {
        staged.Errors << callTooLong;
        staged.kind = Kind::Rejected;
        return;
    }
    // A contact without reports is imported with them empty; without a band
    // it cannot be placed in the log. A record whose date or time failed was
    // not read as far as its band: that failure is its one reason.
    if (qso.DigiBand == 0.0) {
        if (mapped)
            staged.Errors << AdifImportErrorMark(QStringLiteral("BAND_or_FREQ")) +
                                 AdifImportRecordText(record);
        staged.kind = Kind::Rejected;
        return;
    }
    // A text too long for its column is cut, not the contact lost.
    staged.CutLine = AdifFieldCuts::CutToFit(qso, record, staged.CutFields);
    // The duplicate rule compares the columns as the log will hold them.
    QsoDerivedColumns::Apply(qso);
    staged.Key = QsoDuplicateKeys::KeyOf(qso);
}

StagedAdifRecord& AdifRecordStaging::Next() {
    if (!reader_ || ended_) {
        single_ = StagedAdifRecord();
        return single_;
    }
    if (workers_ == 0) {
        Read(single_);
        Prepare(*map_, names_, single_);
        ended_ = single_.kind == StagedAdifRecord::Kind::End;
        return single_;
    }
    if (next_ == current_.size()) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return prepared_.contains(chunksTaken_); });
        if (!current_.empty())
            spent_[(chunksTaken_ - 1) % workers_].push_back(std::move(current_));
        current_ = std::move(prepared_.extract(chunksTaken_).mapped());
        ++chunksTaken_;
        next_ = 0;
        lock.unlock();
        changed_.notify_all();
    }
    StagedAdifRecord& staged = current_[next_++];
    ended_ = staged.kind == StagedAdifRecord::Kind::End;
    return staged;
}

// The reader's thread: chunks of records in file order, the last one ending
// with the end of the file.
void AdifRecordStaging::ReadAhead() {
    const qint64 ahead = kChunksAheadPerWorker * workers_;
    for (bool more = true; more;) {
        Chunk chunk;
        {
            const std::lock_guard lock(mutex_);
            std::vector<Chunk>& spent = spent_[chunksRead_ % workers_];
            if (!spent.empty()) {
                chunk = std::move(spent.back());
                spent.pop_back();
            }
        }
        chunk.resize(kChunkRecords);
        std::size_t filled = 0;
        while (more && filled < kChunkRecords) {
            StagedAdifRecord& staged = chunk[filled++];
            Read(staged);
            more = staged.kind != StagedAdifRecord::Kind::End;
        }
        chunk.resize(filled);
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopping_ || chunksRead_ - chunksTaken_ < ahead; });
        if (stopping_)
            return;
        read_.emplace(chunksRead_++, std::move(chunk));
        readingDone_ = !more;
        lock.unlock();
        changed_.notify_all();
    }
}

// A worker's thread: prepares every workers_-th chunk, from lane on, with a
// map of its own. A chunk always goes to the same worker, so the texts of
// its records are made and freed on one thread and their counts never pass
// between cores.
void AdifRecordStaging::Work(int lane, const AdifCountryFill* country) {
    AdifColumnMap map(settings_);
    AdifNameCache names;
    for (qint64 number = lane;; number += workers_) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return stopping_ || read_.contains(number) || readingDone_; });
        const auto found = read_.find(number);
        if (stopping_ || found == read_.end())
            return;
        Chunk chunk = std::move(found->second);
        read_.erase(found);
        lock.unlock();
        for (StagedAdifRecord& staged : chunk) {
            Prepare(map, names, staged);
            if (country && staged.kind == StagedAdifRecord::Kind::Row)
                staged.NoCountry = country->Fill(staged.Qso);
        }
        lock.lock();
        prepared_.emplace(number, std::move(chunk));
        lock.unlock();
        changed_.notify_all();
    }
}
