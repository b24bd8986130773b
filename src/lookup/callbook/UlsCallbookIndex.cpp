/*
 * Turns an EN.dat file into a sorted table of fixed-size entries, each pairing a call with the
 * offset of its chosen line, and answers look-ups from that table. Build maps EN.dat, collects one
 * Candidate per entity record, sorts them, keeps the first of each call and writes header and
 * entries as one block. Open maps such a file and accepts it when the header carries the caller's
 * stamp; Find then searches the mapping by halves. Build and Find both form keys with CallKey, so
 * a change to the key or the entry layout concerns both, and the magic with them.
 */
#include "lookup/callbook/UlsCallbookIndex.h"

#include "lookup/callbook/UlsEnLine.h"
#include "platform/DataFolder.h"
#include "platform/SaveFileCommit.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Raised whenever the form of the index changes.
constexpr char kIndexMagic[8] = {'V', 'U', 'L', 'S', 'E', 'N', '0', '1'};
constexpr qint64 kIndexHeaderSize = 32; // magic, EN.dat size, its time, entry count
// Two bytes more than MaxCallLength, so a call that Split accepts is not cut and ends in at least
// two NULs.
constexpr int kIndexCallBytes = 12;
// Entry n starts at 32 + n * 16; the entry with number 2, for example, at byte 64.
constexpr qint64 kIndexEntrySize = kIndexCallBytes + 4; // call padded with NULs, line offset

struct Candidate {
    std::array<char, kIndexCallBytes> call{};
    quint32 offset = 0;
    bool licensee = false;
    quint64 systemId = 0;

    // The chosen record of a call sorts first among its records.
    bool operator<(const Candidate& other) const {
        // Split lets through ASCII letters, digits and '/' only, so this order is the byte order
        // that memcmp follows in Find.
        if (call != other.call)
            return call < other.call;
        if (licensee != other.licensee)
            return licensee;
        // Reversed on purpose: the higher identifier sorts first.
        return systemId > other.systemId;
    }
};

// Upper-cases ASCII letters and pads with NULs, which makes the look-up case-insensitive and lets
// whole keys be compared as 12 bytes.
std::array<char, kIndexCallBytes> CallKey(QByteArrayView call) {
    std::array<char, kIndexCallBytes> key{};
    const qsizetype length = std::min<qsizetype>(call.size(), kIndexCallBytes);
    for (qsizetype i = 0; i < length; ++i) {
        const char c = call[i];
        key[i] = (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    }
    return key;
}

void PutInt64(char* at, qint64 value) {
    qToLittleEndian<qint64>(value, at);
}

} // namespace

UlsCallbookIndex::Stamp UlsCallbookIndex::StampOf(const QString& path) {
    const QFileInfo info(path);
    // A folder ends here too; the default size of -1 is what Build and the reader test for.
    if (!info.isFile())
        return {};
    return {info.size(), info.lastModified().toMSecsSinceEpoch()};
}

UlsCallbookIndex::BuildResult UlsCallbookIndex::Build(const QString& enPath, const QString& indexPath,
                                                      const std::function<void(qint64, qint64)>& progress,
                                                      const std::function<bool()>& cancelled) {
    BuildResult result;
    // Taken before the file is read: if EN.dat changes during the work, the index carries the old
    // stamp and no longer fits the new file.
    const Stamp stamp = StampOf(enPath);
    QFile en(enPath);
    if (stamp.size < 0 || !en.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot read %1: %2").arg(enPath, en.errorString());
        return result;
    }
    // The offsets of the index are 32-bit: the full amateur file is a tenth of that.
    if (stamp.size > std::numeric_limits<quint32>::max()) {
        result.error = QStringLiteral("%1 is larger than 4 GB: it cannot be indexed").arg(enPath);
        return result;
    }
    std::vector<Candidate> candidates;
    // A guess of 100 bytes a line that saves regrowing; shorter lines just make the vector grow.
    candidates.reserve(size_t(stamp.size / 100));
    const qint64 total = stamp.size;
    // An empty file is not mapped. It skips the loop and gives a valid index of 32 bytes with no
    // calls.
    const uchar* mapped = total > 0 ? en.map(0, total) : nullptr;
    if (total > 0 && !mapped) {
        result.error = QStringLiteral("Cannot read %1: %2").arg(enPath, en.errorString());
        return result;
    }
    const QByteArrayView bytes(reinterpret_cast<const char*>(mapped), total);
    UlsEnLine::Fields fields;
    qint64 start = 0;
    qint64 lines = 0;
    while (start < total) {
        // A last line without a line feed runs to the end of the file; start then becomes total +
        // 1 and the loop ends.
        qint64 end = bytes.indexOf('\n', start);
        if (end < 0)
            end = total;
        const QByteArrayView line = bytes.sliced(start, end - start);
        if (UlsEnLine::Split(line, fields)) {
            Candidate candidate;
            candidate.call = CallKey(fields[UlsEnLine::CallSign]);
            candidate.offset = quint32(start);
            candidate.licensee = fields[UlsEnLine::EntityType] == "L";
            candidate.systemId = UlsEnLine::SystemIdOf(fields);
            candidates.push_back(candidate);
        } else if (!line.trimmed().isEmpty()) {
            ++result.skipped;
        }
        start = end + 1;
        // Counts every line, blank and skipped ones included. Stopping here leaves an older index
        // untouched, since nothing has been written yet.
        if (++lines % 65536 == 0) {
            if (cancelled && cancelled()) {
                result.error = QStringLiteral("Indexing %1 was stopped").arg(enPath);
                return result;
            }
            if (progress)
                progress(start, total);
        }
    }
    // After sorting, the chosen record leads its call and unique keeps that one. From L with
    // identifier 500, L with 700 and another type with 900, the L record with 700 stays.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                 [](const Candidate& a, const Candidate& b) { return a.call == b.call; }),
                     candidates.end());

    // Three calls make 32 + 3 * 16 = 80 bytes; Open checks the file size by the same sum.
    QByteArray out(kIndexHeaderSize + qint64(candidates.size()) * kIndexEntrySize, '\0');
    char* at = out.data();
    std::memcpy(at, kIndexMagic, sizeof kIndexMagic);
    // Numbers are stored little-endian at fixed offsets, and Open reads them back from 8, 16 and
    // 24.
    PutInt64(at + 8, stamp.size);
    PutInt64(at + 16, stamp.modifiedMs);
    PutInt64(at + 24, qint64(candidates.size()));
    at += kIndexHeaderSize;
    for (const Candidate& candidate : candidates) {
        std::memcpy(at, candidate.call.data(), kIndexCallBytes);
        qToLittleEndian<quint32>(candidate.offset, at + kIndexCallBytes);
        at += kIndexEntrySize;
    }
    if (!DataFolder::MakePrivatePath(QFileInfo(indexPath).absolutePath())) {
        result.error = CannotWriteText(indexPath, QStringLiteral("its folder cannot be made"));
        return result;
    }
    QSaveFile file(indexPath);
    if (!file.open(QIODevice::WriteOnly)) {
        result.error = CannotWriteText(indexPath, file.errorString());
        return result;
    }
    // Every file the program makes is the user's alone, whatever the umask.
    file.setPermissions(DataFolder::PrivateFilePermissions());
    // The result needs no test here: QSaveFile remembers a failed write and refuses the commit.
    file.write(out);
    if (!CommitSaveFile(file, &result.error))
        return result;
    if (progress)
        progress(total, total);
    result.ok = true;
    result.calls = qint64(candidates.size());
    return result;
}

bool UlsCallbookIndex::Open(const QString& indexPath, const Stamp& stamp) {
    // Whatever was open is dropped first, so a failed Open leaves no index open.
    Close();
    file_.setFileName(indexPath);
    if (!file_.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file_.size();
    // The header is read below, so a file shorter than it is not even mapped.
    const uchar* map = size >= kIndexHeaderSize ? file_.map(0, size) : nullptr;
    if (!map) {
        file_.close();
        return false;
    }
    const char* at = reinterpret_cast<const char*>(map);
    const qint64 count = qFromLittleEndian<qint64>(at + 24);
    // The size must match the entry count exactly, which turns away an index that was cut off.
    if (std::memcmp(at, kIndexMagic, sizeof kIndexMagic) != 0 ||
        qFromLittleEndian<qint64>(at + 8) != stamp.size ||
        qFromLittleEndian<qint64>(at + 16) != stamp.modifiedMs || count < 0 ||
        size != kIndexHeaderSize + count * kIndexEntrySize) {
        file_.unmap(const_cast<uchar*>(map));
        file_.close();
        return false;
    }
    map_ = map;
    count_ = count;
    stamp_ = stamp;
    return true;
}

void UlsCallbookIndex::Close() {
    // The mapping belongs to file_, so it is released before the file closes. Calling Close again
    // does no harm, as map_ is null by then.
    if (map_)
        file_.unmap(const_cast<uchar*>(map_));
    map_ = nullptr;
    count_ = 0;
    stamp_ = {};
    file_.close();
}

// Nothing is found while no index is open. A call of more than 10 characters cannot be in the
// index, because Split refuses such lines.
std::optional<qint64> UlsCallbookIndex::Find(QByteArrayView call) const {
    if (!map_ || call.isEmpty() || call.size() > UlsEnLine::MaxCallLength)
        return std::nullopt;
    const std::array<char, kIndexCallBytes> key = CallKey(call);
    const char* entries = reinterpret_cast<const char*>(map_) + kIndexHeaderSize;
    qint64 low = 0;
    qint64 high = count_;
    // Entries before low are smaller than the key, those from high on are not. With 5 entries and
    // the key at 3, middle goes 2, 4, 3 and low ends at 3.
    while (low < high) {
        const qint64 middle = low + (high - low) / 2;
        if (std::memcmp(entries + middle * kIndexEntrySize, key.data(), kIndexCallBytes) < 0)
            low = middle + 1;
        else
            high = middle;
    }
    // When low equals count_ every entry is smaller, and this test must come first to keep memcmp
    // inside the table.
    if (low == count_ || std::memcmp(entries + low * kIndexEntrySize, key.data(), kIndexCallBytes) != 0)
        return std::nullopt;
    return qint64(qFromLittleEndian<quint32>(entries + low * kIndexEntrySize + kIndexCallBytes));
}
