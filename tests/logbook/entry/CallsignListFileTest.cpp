// Callign_list.dat: both forms read, the long form written byte for byte,
// damaged files refused without a read past their end.
#include "logbook/entry/CallsignList.h"
#include "logbook/entry/CallsignListFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// -1, one row: header 24, pictures 0 -1 -1, data 0, no children, two texts
// "QQ1QQ" and "Иван" in CP1251.
const QByteArray kLongForm = QByteArray::fromHex("ffffffff01000000"
                                                 "18000000"
                                                 "00000000ffffffffffffffff0000000000000000"
                                                 "02000000"
                                                 "05000000" "5151315151"
                                                 "04000000" "c8e2e0ed");

// The older form: the row count first, one-byte text lengths; picture 5 kept.
const QByteArray kShortForm = QByteArray::fromHex("01000000"
                                                  "18000000"
                                                  "05000000ffffffffffffffff0000000000000000"
                                                  "03000000"
                                                  "05" "5151325151"
                                                  "00"
                                                  "07" "31343032353030");

// The long form is compared as bytes after a round trip, so picture numbers, data and child count
// must be kept along with the texts. The older form is written back as the long one, so there the
// texts and the picture number are compared instead.
TEST(CallsignListFileTest, BothFormsAreReadAndTheLongFormIsWrittenByteForByte) {
    const CallsignListFile::Contents longForm = CallsignListFile::Parse(kLongForm);
    ASSERT_TRUE(longForm.Error.isEmpty()) << longForm.Error.toStdString();
    ASSERT_EQ(longForm.Records.size(), 1u);
    EXPECT_EQ(longForm.Records[0].Texts, (std::vector<QString>{"QQ1QQ", "Иван"}));
    EXPECT_EQ(CallsignListFile::Serialize(longForm.Records), kLongForm);

    const CallsignListFile::Contents shortForm = CallsignListFile::Parse(kShortForm);
    ASSERT_TRUE(shortForm.Error.isEmpty()) << shortForm.Error.toStdString();
    ASSERT_EQ(shortForm.Records.size(), 1u);
    // The zero length byte gives an empty text in the middle, which must keep its place: without
    // it "1402500" would move up into the second column.
    EXPECT_EQ(shortForm.Records[0].Texts, (std::vector<QString>{"QQ2QQ", "", "1402500"}));
    EXPECT_EQ(shortForm.Records[0].ImageIndex, 5);
    const CallsignListFile::Contents again = CallsignListFile::Parse(CallsignListFile::Serialize(shortForm.Records));
    EXPECT_EQ(again.Records[0].Texts, shortForm.Records[0].Texts);
    EXPECT_EQ(again.Records[0].ImageIndex, 5);

    // A row with fewer texts than columns reads empty in the rest.
    CallsignList list;
    // The three texts fill Call, Freq and Utc. The columns after them, down to State4, have no
    // text in the record and must read as empty without running past its end.
    list.SetRecords(shortForm.Records);
    EXPECT_EQ(list.Value(0, CallsignList::Freq), "");
    EXPECT_EQ(list.Value(0, CallsignList::Utc), "1402500");
    EXPECT_EQ(list.Value(0, CallsignList::State4), "");
}

TEST(CallsignListFileTest, AnEmptyListIsEightBytes) {
    // The marker -1 and a row count of 0, four bytes each.
    const QByteArray empty = CallsignListFile::Serialize({});
    EXPECT_EQ(empty, QByteArray::fromHex("ffffffff00000000"));
    const CallsignListFile::Contents read = CallsignListFile::Parse(empty);
    EXPECT_TRUE(read.Error.isEmpty());
    EXPECT_TRUE(read.Records.empty());
}

// A damaged file must give an error and no rows at all, even when some rows before the damage
// could be read.
TEST(CallsignListFileTest, DamagedFilesAreRefusedWhole) {
    std::vector<std::pair<std::string, QByteArray>> damaged;
    // Every cut of both forms.
    for (qsizetype size = 1; size < kLongForm.size(); ++size)
        damaged.emplace_back("long cut at " + std::to_string(size), kLongForm.first(size));
    for (qsizetype size = 1; size < kShortForm.size(); ++size)
        damaged.emplace_back("short cut at " + std::to_string(size), kShortForm.first(size));
    // Takes the bytes by value, so the shared constants stay intact, and overwrites as many bytes
    // as the patch has, so the offsets after it do not move.
    const auto patched = [](QByteArray bytes, int offset, const char* hex) {
        const QByteArray patch = QByteArray::fromHex(hex);
        bytes.replace(offset, patch.size(), patch);
        return bytes;
    };
    // Offsets in the long form: 0 marker, 4 row count, 8 header length, 28 child count, 32 text
    // count, 36 length of the first text. Numbers are little-endian, so "ffffff7f" is 2147483647,
    // the largest 32-bit value.
    damaged.emplace_back("row count too large", patched(kLongForm, 4, "ffffff7f"));
    damaged.emplace_back("negative row count", patched(kLongForm, 4, "feffffff"));
    // -2 is neither the marker of the long form nor a possible row count of the older one.
    damaged.emplace_back("first integer -2", patched(kLongForm, 0, "feffffff"));
    damaged.emplace_back("header length too large", patched(kLongForm, 8, "ffffff7f"));
    // 16 bytes, less than the 24 that the fixed fields take up.
    damaged.emplace_back("header length too small", patched(kLongForm, 8, "10000000"));
    damaged.emplace_back("child count too large", patched(kLongForm, 28, "ffffff7f"));
    damaged.emplace_back("text count too large", patched(kLongForm, 32, "ffffff7f"));
    damaged.emplace_back("text length too large", patched(kLongForm, 36, "ffffff7f"));
    damaged.emplace_back("negative text length", patched(kLongForm, 36, "ffffffff"));
    // In the older form the first text length is the single byte at offset 32. It now claims 255
    // bytes where 14 are left.
    damaged.emplace_back("one-byte length too large", patched(kShortForm, 32, "ff"));
    damaged.emplace_back("bytes after the last row", kLongForm + "x");
    for (const auto& [what, bytes] : damaged) {
        const CallsignListFile::Contents read = CallsignListFile::Parse(bytes);
        EXPECT_FALSE(read.Error.isEmpty()) << what;
        EXPECT_TRUE(read.Records.empty()) << what;
    }
}

TEST(CallsignListFileTest, AWrittenListReadsBackAndAMissingFileIsEmpty) {
    QTemporaryDir folder;
    const QString path = folder.filePath("Callign_list.dat");
    // A list not saved yet is a normal start, so a missing file gives no rows and no error, unlike
    // a damaged one.
    EXPECT_TRUE(CallsignListFile::Read(path).Records.empty());
    EXPECT_TRUE(CallsignListFile::Read(path).Error.isEmpty());
    CallsignList list;
    CallsignList::Station station;
    station.Call = "QQ1QQ";
    // A Cyrillic name shows that the text encoding survives the way out and back.
    station.Name = "Пётр";
    // Forcing the row sets its noEdit lock, so the comparison below covers a lock that is set.
    list.AddToCallsignList(station, {14070500, "2"}, true);
    ASSERT_TRUE(CallsignListFile::Write(path, list.Records()));
    CallsignList read;
    read.SetRecords(CallsignListFile::Read(path).Records);
    ASSERT_EQ(read.rowCount(), 1);
    // Compares column by column through Value, so columns that are empty in the written row must
    // read back empty too.
    for (int column = 0; column < CallsignList::ColumnCount; ++column)
        EXPECT_EQ(read.Value(0, CallsignList::Column(column)), list.Value(0, CallsignList::Column(column)));
    // A folder that cannot take the file leaves nothing half written.
    EXPECT_FALSE(CallsignListFile::Write(folder.filePath("missing/Callign_list.dat"), list.Records()));
}

} // namespace
