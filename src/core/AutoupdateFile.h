#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

// One further file fetched from the internet: its address, the folder and
// name of the local copy, the Last-Modified text of the copy last fetched
// (empty when never) and whether the start-up fetches it.
struct TAutoupdateFileRecord {
    QString Url;
    QString Location;
    QString FileName;
    QString LastModified;
    bool AutoLoad = false;

    bool operator==(const TAutoupdateFileRecord&) const = default;
    // Location and FileName joined; a backslash counts as '/'.
    QString LocalPath() const;
};

// AutoupdateFile.dat: records of 1025 bytes, no header: four texts of a length
// byte and up to 255 bytes of code page 1251 (at 0, 256, 512 and 768), and a
// byte at 1024 that is non-zero when the file is fetched at start.
namespace AutoupdateFile {
constexpr int RecordSize = 1025;
constexpr int TextCapacity = 255;
constexpr char FileName[] = "AutoupdateFile.dat";

QByteArray EncodeRecord(const TAutoupdateFileRecord& record);
// record must hold RecordSize bytes.
TAutoupdateFileRecord DecodeRecord(QByteArrayView record);
// The records in file order; a damaged end (a part-record) gives the records
// before it. False when the file cannot be opened or read.
bool Read(const QString& path, QList<TAutoupdateFileRecord>& records, QString* error = nullptr);
// The old file is replaced only once the new one is complete; an empty list
// gives an empty file.
bool Write(const QString& path, const QList<TAutoupdateFileRecord>& records, QString* error = nullptr);
} // namespace AutoupdateFile
