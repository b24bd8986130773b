/*
 * Writes small table files into a temporary folder, opens them with ParadoxTable or
 * TableFiles::OpenEither, and compares names, texts and error messages with what went in. The
 * files come from WriteParadoxFile and WriteDbfFile; Bytes and Overwrite then let a test change
 * single bytes of a finished file and put it back on the same path. Open has to succeed before
 * Text gives anything but an empty string, and a refused table keeps its reason in ErrorString.
 */
#include "platform/ParadoxTable.h"
#include "platform/TableFiles.h"

#include "DbfFileWriter.h"
#include "ParadoxFileWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The widths add up to 52 bytes a record. The damage case that writes 40 as the record size relies
// on that sum being different.
const QList<std::pair<QString, int>> kFields = {{"Call_", 10}, {"Gor_", 25}, {"Im_", 17}};

// A file that cannot be opened gives an empty array, the same as an empty file does.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncate matters for the cut cases: without it the tail of the longer old file would stay behind
// the new bytes. A failed ASSERT_TRUE leaves this helper but not the test that called it. The file
// is closed on return, so a table opened next sees all the bytes.
void Overwrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(ParadoxTableTest, ATableWrittenByPxlibReadsBackInTheCodePageItDeclares) {
    QTemporaryDir folder;
    const QString path = folder.filePath("RAC.DB");
    ASSERT_TRUE(WriteParadoxFile(path, kFields,
                                 {{"UA3AAA", QString::fromUtf8("Вязьма"), QString::fromUtf8("Олег")},
                                  {"UA9XYZ", "", "  Ivan  "}},
                                 "IBM866", 866));
    ParadoxTable table;
    // The code page passed here differs on purpose from the one the file was written in, so
    // DeclaredCodePage cannot pass by echoing the argument.
    ASSERT_TRUE(table.Open(path, "windows-1251")) << table.ErrorString().toStdString();
    EXPECT_EQ(table.DeclaredCodePage(), "IBM866");
    // Set before the first Text call, as the Cyrillic checks below need the IBM866 bytes decoded
    // as such.
    table.SetCodePage(table.DeclaredCodePage());
    ASSERT_EQ(table.RecordCount(), 2);
    // Field names are found whatever their case: "GOR_" finds "Gor_" at index 1. An unknown name
    // gives -1.
    EXPECT_EQ(table.FieldIndex("GOR_"), 1);
    EXPECT_EQ(table.FieldIndex("EMail_"), -1);
    EXPECT_FALSE(table.IsDeleted(0));
    EXPECT_EQ(table.Text(0, 0), "UA3AAA");
    EXPECT_EQ(table.Text(0, 1), QString::fromUtf8("Вязьма"));
    EXPECT_EQ(table.Text(0, 2), QString::fromUtf8("Олег"));
    EXPECT_EQ(table.Text(1, 1), "");
    EXPECT_EQ(table.Text(1, 2), "  Ivan"); // padding goes, leading blanks stay
    // Row 2 is one past the last, and -1 is what FieldIndex gives for an unknown field. Both read
    // as empty text, so a caller may pass on a failed lookup.
    EXPECT_EQ(table.Text(2, 0), "");
    EXPECT_EQ(table.Text(0, -1), "");
}

// Either form opens through the one entry; the file's contents choose, not its name.
TEST(ParadoxTableTest, TheFileItselfChoosesBetweenTheParadoxAndTheDbaseReader) {
    QTemporaryDir folder;
    // Both files get the same extension, so a choice made by name would open one of them wrongly.
    const QString paradox = folder.filePath("paradox.dbf");
    const QString dbase = folder.filePath("dbase.dbf");
    ASSERT_TRUE(WriteParadoxFile(paradox, kFields, {{"UA3AAA", "Tula", "Ivan"}}, "windows-1251", 1251));
    ASSERT_TRUE(WriteDbfFile(dbase, kFields, {{"UA9XYZ", "Omsk", "Petr"}}, "windows-1251"));
    for (const auto& [path, call] : {std::pair{paradox, "UA3AAA"}, std::pair{dbase, "UA9XYZ"}}) {
        QString error;
        const auto table = TableFiles::OpenEither(path, "windows-1251", error);
        ASSERT_TRUE(table) << error.toStdString();
        EXPECT_EQ(table->Text(0, table->FieldIndex("Call_")), call);
    }
    EXPECT_TRUE(ParadoxTable::HoldsParadoxTable(paradox));
    EXPECT_FALSE(ParadoxTable::HoldsParadoxTable(dbase));

    QString error;
    const QString neither = folder.filePath("neither.DB");
    // A file that exists but fits neither form; the missing file below must get a different
    // message.
    Overwrite(neither, QByteArray(300, '\x02'));
    EXPECT_FALSE(TableFiles::OpenEither(neither, "windows-1251", error));
    EXPECT_EQ(error, QStringLiteral("The file %1 is neither a dBase nor a Paradox table.").arg(neither));
    EXPECT_FALSE(TableFiles::OpenEither(folder.filePath("none.DB"), "windows-1251", error));
    EXPECT_TRUE(error.contains("does not exist")) << error.toStdString();
}

// A damaged table is refused with the reason before pxlib reads it: a loop of
// data blocks would keep pxlib reading for ever, a cut file past its end.
TEST(ParadoxTableTest, ADamagedTableIsRefusedWithTheReason) {
    QTemporaryDir folder;
    const QString path = folder.filePath("RAC.DB");
    ASSERT_TRUE(WriteParadoxFile(path, kFields, {{"UA3AAA", "Tula", "Ivan"}, {"UA9XYZ", "Omsk", "Petr"}},
                                 "windows-1251", 1251));
    const QByteArray sound = Bytes(path);
    // The header's size is a little-endian 16-bit number at offset 2. The first data block follows
    // the header, so headerSize is also the offset of that block's link to the next one.
    const int headerSize = qFromLittleEndian<quint16>(sound.constData() + 2);
    // data() detaches the array from the one it was copied from, so a case's changes do not reach
    // sound.
    const auto setU16 = [](QByteArray& bytes, int at, quint16 value) { qToLittleEndian(value, bytes.data() + at); };
    // Each case names its damage, makes it, and gives a part of the expected error text. The cut
    // inside the data, for example, leaves 20 bytes after the header, less than one record of 52.
    const struct {
        const char* damage;
        std::function<void(QByteArray&)> make;
        const char* reason;
    } cases[] = {
        {"block linked to itself", [&](QByteArray& b) { setU16(b, headerSize, 1); }, "linked wrongly"},
        {"block linked past the end", [&](QByteArray& b) { setU16(b, headerSize, 7); }, "linked wrongly"},
        {"cut inside the data", [&](QByteArray& b) { b.truncate(headerSize + 20); }, "cut short"},
        {"cut inside the header", [&](QByteArray& b) { b.truncate(headerSize - 100); }, "header is cut short"},
        {"block claims too many records", [&](QByteArray& b) { setU16(b, headerSize + 4, 0x7000); },
         "holds more than fits"},
        {"field widths against record size", [&](QByteArray& b) { setU16(b, 0, 40); }, "do not fill"},
        {"password", [&](QByteArray& b) { setU16(b, 0x5C, 0x1234); }, "password"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        QByteArray bytes = sound;
        c.make(bytes);
        Overwrite(path, bytes);
        // A new table for each case, so no state or error text is left from the case before.
        ParadoxTable table;
        EXPECT_FALSE(table.Open(path, "windows-1251"));
        EXPECT_FALSE(table.IsOpen());
        EXPECT_TRUE(table.ErrorString().contains(c.reason)) << table.ErrorString().toStdString();
        EXPECT_TRUE(table.ErrorString().contains(path));
        // A refused table answers like an empty one instead of giving out half-read records.
        EXPECT_EQ(table.RecordCount(), 0);
        EXPECT_EQ(table.Text(0, 0), "");
    }
    // The undamaged bytes open again on the same path, which shows that the refusals came from the
    // damage and not from the path or the writer.
    Overwrite(path, sound);
    ParadoxTable table;
    EXPECT_TRUE(table.Open(path, "windows-1251")) << table.ErrorString().toStdString();
}

} // namespace
