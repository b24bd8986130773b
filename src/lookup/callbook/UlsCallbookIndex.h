#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <functional>
#include <optional>

// The index of an EN.dat file: each call sign once, sorted, with the byte
// offset of its line, kept in a file of the data folder and searched through
// a memory map. The index names the EN.dat's size and modification time; it
// is stale once either changes.
//
// A call may have several entity records (an expired licence and the new one
// the call was granted again with, contacts beside the licensee): the
// licensee's record ("L") is taken before any other entity type, and among
// those the one with the highest unique system identifier, the newest record
// ULS issued.
class UlsCallbookIndex {
public:
    struct Stamp {
        qint64 size = -1;
        qint64 modifiedMs = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct BuildResult {
        bool ok = false;
        QString error;      // why no index was written
        qint64 calls = 0;   // calls in the index
        qint64 skipped = 0; // lines that are no entity record
    };

    // Size and modification time of the file; size -1 when it does not exist.
    static Stamp StampOf(const QString& path);

    // Reads the whole EN.dat and writes its index (replacing an old one only
    // when the new one is complete). progress(bytes read, bytes in all) is
    // called now and then; cancelled() is asked as often and ends the work.
    static BuildResult Build(const QString& enPath, const QString& indexPath,
                             const std::function<void(qint64, qint64)>& progress = {},
                             const std::function<bool()>& cancelled = {});

    // Opens the index when it belongs to an EN.dat of this stamp; false when
    // it is missing, stale or damaged.
    bool Open(const QString& indexPath, const Stamp& stamp);
    bool IsOpen() const { return map_ != nullptr; }
    const Stamp& OpenStamp() const { return stamp_; }
    void Close();

    // Byte offset of the call's line in EN.dat (case-insensitive).
    std::optional<qint64> Find(QByteArrayView call) const;

private:
    QFile file_;
    const uchar* map_ = nullptr;
    qint64 count_ = 0;
    Stamp stamp_;
};
