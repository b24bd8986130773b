/*
 * Formats the contacts of a log snapshot as ADIF on several threads and hands the text back in key
 * order. Each thread claims the next part number, formats it with its own reader and writer, and
 * stores it in ready_, where TakeNext waits for the part whose turn it is. One mutex guards the
 * counters, the parts and the error; changed_ wakes both sides. The first failure stops all
 * threads and reaches the caller as an exception from TakeNext.
 */
#include "logbook/formats/adif/AdifRecordParts.h"

#include "data/log/LogReadSnapshot.h"
#include "data/sql/DatabaseError.h"

#include <QBuffer>

#include <algorithm>
#include <chrono>
#include <exception>
#include <span>

namespace {

// Parts each thread may have formatted before they are taken.
constexpr int kPartsAheadPerThread = 3;

} // namespace

// The part count rounds up: 1001 keys at 500 rows give (1001 + 499) / 500 = 3 parts, the last with
// one contact. No keys give no parts.
AdifRecordParts::AdifRecordParts(LogReadSnapshot& snapshot, const AdifRecordStyle& style, int partRows)
    : snapshot_(snapshot), partRows_(std::max(partRows, 1)),
      count_(int((qint64(snapshot.Keys().size()) + partRows_ - 1) / partRows_)),
      ahead_(kPartsAheadPerThread * std::max(snapshot.ReaderCount(), 1)), ready_(count_) {
    for (int reader = 0; reader < snapshot_.ReaderCount(); ++reader)
        threads_.emplace_back([this, reader, style] { Work(reader, style); });
}

AdifRecordParts::~AdifRecordParts() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
        stopping_ = true;
    }
    changed_.notify_all();
    threads_.clear(); // joins them
}

bool AdifRecordParts::TakeNext(int waitMs, Part* part) {
    std::unique_lock lock(mutex_);
    // False here means that all parts are taken, while below it means not ready yet; a caller
    // tells them apart by counting against Count().
    if (taken_ >= count_)
        return false;
    changed_.wait_for(lock, std::chrono::milliseconds(waitMs),
                      [this] { return ready_[taken_].has_value() || !error_.isEmpty(); });
    if (!error_.isEmpty())
        throw DatabaseError(error_);
    if (!ready_[taken_])
        return false;
    *part = std::move(*ready_[taken_]);
    ready_[taken_].reset();
    ++taken_;
    lock.unlock();
    changed_.notify_all();
    return true;
}

void AdifRecordParts::Work(int reader, const AdifRecordStyle& style) {
    // The writer's caches of frequencies and modes serve all parts of the thread.
    QByteArray records;
    QBuffer buffer(&records);
    buffer.open(QIODevice::WriteOnly);
    AdifWriter writer(buffer);
    writer.SetStyle(style);
    try {
        for (;;) {
            int index = 0;
            {
                std::unique_lock lock(mutex_);
                // With two readers ahead_ is 6, so parts 0 to 5 may start at once and part 6 waits
                // until part 0 is taken.
                changed_.wait(lock, [this] { return stop_ || next_ >= count_ || next_ < taken_ + ahead_; });
                if (stop_ || next_ >= count_)
                    return;
                index = next_++;
            }
            Part part = Format(index, reader, writer, records);
            // Format has moved the bytes out of records, but the buffer still stands at its old
            // position; the next part must start at 0.
            buffer.seek(0);
            // Room for a part like this one, so that the buffer is not grown
            // (and copied) block by block.
            records.reserve(part.Records.size() + part.Records.size() / 8);
            {
                const std::lock_guard lock(mutex_);
                ready_[index] = std::move(part);
            }
            changed_.notify_all();
        }
    } catch (const DatabaseError& e) {
        Fail(e.Message());
    } catch (const std::exception& e) {
        Fail(QString::fromLocal8Bit(e.what()));
    }
}

AdifRecordParts::Part AdifRecordParts::Format(int index, int reader, AdifWriter& writer, QByteArray& buffer) {
    const std::vector<qint64>& keys = snapshot_.Keys();
    const qsizetype first = qsizetype(index) * partRows_;
    const qsizetype end = std::min<qsizetype>(first + partRows_, qsizetype(keys.size()));
    LogKeyReader& rows = snapshot_.Reader(reader);
    rows.Start(std::span<const qint64>(keys).subspan(std::size_t(first), std::size_t(end - first)));
    const int before = writer.RecordCount();
    // A part cut short by stopping_ is never handed out: after a failure TakeNext throws on error_
    // first, and otherwise only the destructor sets the flag.
    while (const QsoRowView* row = stopping_ ? nullptr : rows.Next())
        if (!writer.Record(*row))
            throw DatabaseError(writer.ErrorString());
    if (!writer.End())
        throw DatabaseError(writer.ErrorString());
    Part part;
    part.Records = std::exchange(buffer, QByteArray());
    part.Contacts = writer.RecordCount() - before;
    return part;
}

void AdifRecordParts::Fail(const QString& message) {
    {
        const std::lock_guard lock(mutex_);
        // The first error is kept. An empty message is replaced, because TakeNext reads an empty
        // error_ as no failure.
        if (error_.isEmpty())
            error_ = message.isEmpty() ? QStringLiteral("The export failed.") : message;
        stop_ = true;
        stopping_ = true;
    }
    changed_.notify_all();
}
