#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// Callign_list.dat: the heard-stations list between runs. Little-endian; a
// first integer of -1 says that text lengths take four bytes (the form
// written), a non-negative one is the row count of the older form whose text
// lengths take one byte (still read). Texts are in CP1251.
namespace CallsignListFile {

// One row record: the picture indexes the file carries (kept as read, the
// list shows none) and its texts in column order.
struct Record {
    qint32 ImageIndex = 0;
    qint32 SelectedIndex = -1;
    qint32 StateIndex = -1;
    qint32 Data = 0;
    std::vector<QString> Texts;
};

struct Contents {
    std::vector<Record> Records;
    // Empty when the bytes were read whole; else what is wrong and where.
    QString Error;
};

// Every count and length is checked against the bytes left: a damaged file
// gives no records and an error, never a read past its end. Child rows of a
// record (the list itself is flat) follow their parent.
Contents Parse(const QByteArray& bytes);
QByteArray Serialize(const std::vector<Record>& records);

// A missing file is an empty list.
Contents Read(const QString& path);
// Replaces the file whole, or leaves it as it was; false when it could not be written.
bool Write(const QString& path, const std::vector<Record>& records);

} // namespace CallsignListFile
