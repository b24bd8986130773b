// AntenaMap.dat: eight records of 116 bytes, read and written byte for byte.
#include "core/AntennaTable.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Row numbers count from 0 here: record 3 carries pin 3 and the name "Antena 4". In each 116-byte
// record the pin takes four bytes, the name has its length byte at 4 and its text from 5, and the
// second text has its length at 105 and its text from 106.
TEST(AntennaTableFile, DefaultsAreLaidOutByteForByteAndReadBack) {
    const TAntennaTable defaults;
    const QByteArray bytes = AntennaTableFile::Encode(defaults);
    ASSERT_EQ(bytes.size(), 928);
    const char* record = bytes.constData() + 3 * 116;
    EXPECT_EQ(record[0], 3); // pin, little-endian
    EXPECT_EQ(record[1] | record[2] | record[3], 0);
    EXPECT_EQ(record[4], 8);
    EXPECT_EQ(QByteArray(record + 5, 8), "Antena 4");
    EXPECT_EQ(record[105], 9);
    EXPECT_EQ(QByteArray(record + 106, 9), "D3 (pin5)");

    TAntennaTable edited;
    edited.Row(2).Name = QString::fromUtf8("Диполь"); // code page 1251: one byte a letter
    edited.Row(2).Pin = 6;
    QTemporaryDir dir;
    const QString path = dir.filePath("AntenaMap.dat");
    ASSERT_TRUE(AntennaTableFile::Write(path, edited));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(written, AntennaTableFile::Encode(edited));
    // Byte 4 of the record is the name's length. Six Cyrillic letters give 6 in code page 1251,
    // where UTF-8 would give 12.
    EXPECT_EQ(written[2 * 116 + 4], 6);
    TAntennaTable read;
    ASSERT_TRUE(AntennaTableFile::Read(path, read));
    EXPECT_EQ(read.Rows(), edited.Rows());
    EXPECT_EQ(AntennaTableFile::Encode(read), written);
}

TEST(AntennaTableFile, LongFileLoadsEightRecordsAndMissingFileIsCreated) {
    QTemporaryDir dir;
    const QString path = dir.filePath("AntenaMap.dat");
    TAntennaTable table;
    ASSERT_TRUE(AntennaTableFile::Load(path, table));
    EXPECT_EQ(QFile(path).size(), 928);
    TAntennaTable other;
    other.Row(7).Name = "Beam";
    // Eight records and two extra ones, 1160 bytes. Row 7 is the last that fits the table, so Load
    // must succeed and ignore the rest.
    QByteArray ten =
        AntennaTableFile::Encode(other) + AntennaTableFile::EncodeRecord({1, "Extra", "X"}).repeated(2);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ten);
    // Closing flushes the buffered bytes, so that Load finds the complete file.
    file.close();
    ASSERT_TRUE(AntennaTableFile::Load(path, table));
    EXPECT_EQ(table.Row(7).Name, "Beam");
}
