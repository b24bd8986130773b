// The typed record lists: the table with its indexes, the CTY.DAT records
// with their alias dictionary, and the ADIF log records.
#include "core/records/TCallLogRecords.h"
#include "core/records/TCallRecords.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <limits>

namespace {

// Integer and text fields for the index tests.
class PairRecords final : public TDataRecords {
public:
    // The order of the names fixes the field numbers, NUMBER 0 and CALL 1, and FieldType and
    // StoreField rely on it.
    PairRecords() { SetFieldNames({"NUMBER", "CALL"}); }
    FieldKind FieldType(int i) const override {
        return i == 0 ? FieldKind::Integer : i == 1 ? FieldKind::Text : FieldKind::None;
    }

protected:
    bool StoreField(Record& r, int i, const QString& text) override {
        // toInt gives 0 for text that is not a number, so such text would be stored as 0 and not
        // refused.
        r.Values[static_cast<size_t>(i)] = i == 0 ? Value(text.toInt()) : Value(text);
        r.Empty = false;
        return true;
    }
};

// Gives an empty list when the file cannot be opened. The test that uses it then fails at once, so
// the machine needs this file installed.
QStringList CtyLines() {
    QFile file(QStringLiteral("/usr/share/hamradio-files/cty.dat"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll()).split('\n');
}

} // namespace

TEST(TDataRecords, DeletingRenumbersPositionsAndKeepsIds) {
    PairRecords t;
    for (int i = 0; i < 3; ++i)
        t.AddRecord();
    // The ids were 0, 1 and 2. With the first record gone, ids 1 and 2 stay while their positions
    // become 0 and 1.
    t.DeleteRecord(0);
    ASSERT_EQ(t.Count(), 2);
    EXPECT_EQ(t.At(0).Position, 0);
    EXPECT_EQ(t.At(1).Position, 1);
    EXPECT_EQ(t.At(0).Id, 1);
    EXPECT_EQ(t.At(1).Id, 2);
    // Field names are found whatever their case. An unknown name gives -1, and setting a field by
    // a bad number or name returns false.
    EXPECT_EQ(t.FieldIndex("call"), 1);
    EXPECT_EQ(t.FieldIndex("band"), -1);
    EXPECT_FALSE(t.SetField(t.At(0), 5, "x"));
    EXPECT_FALSE(t.SetField(t.At(0), "band", "x"));
}

TEST(TDataRecords, IndexesSortFollowAndFindWithoutOverflow) {
    PairRecords t;
    // This reference is used after the second AddIndex, so adding an index must not move the ones
    // already there.
    TIndexList& numbers = t.AddIndex(0);
    TIndexList& calls = t.AddIndex(1);
    // Keys at both ends of the integer range: a subtraction would overflow.
    const qint32 values[] = {std::numeric_limits<qint32>::max(), -5, std::numeric_limits<qint32>::min(), 7,
                             -5};
    const char* texts[] = {"dl1abc", "", "K1ABC", "ua3a", "Aa1a"};
    for (int i = 0; i < 5; ++i) {
        auto& r = t.AddRecord();
        t.SetField(r, 0, QString::number(values[i]));
        // Record 1 is left without a CALL value, which is the missing text checked below.
        if (*texts[i])
            t.SetField(r, 1, texts[i]);
    }
    // Activating the indexes sorts the records already held.
    t.SetIndexesActive(true);
    ASSERT_EQ(numbers.Count(), 5);
    std::vector<qint32> sorted;
    for (int i = 0; i < numbers.Count(); ++i)
        sorted.push_back(std::get<qint32>(numbers.At(i)->Values[0]));
    EXPECT_EQ(sorted, (std::vector<qint32>{std::numeric_limits<qint32>::min(), -5, -5, 7,
                                           std::numeric_limits<qint32>::max()}));
    // Ties keep insertion order; Find gives the first or the last equal key.
    EXPECT_EQ(numbers.At(1)->Position, 1);
    // The two -5 keys belong to the records at positions 1 and 4. They take places 1 and 2 in the
    // index, behind the minimum at place 0.
    EXPECT_EQ(numbers.Find(qint32(-5), true), 1);
    EXPECT_EQ(numbers.Find(qint32(-5), false), 2);
    EXPECT_EQ(numbers.Find(qint32(8)), -1);
    // A missing text sorts first; texts ignore case.
    EXPECT_EQ(calls.At(0)->Position, 1);
    EXPECT_EQ(std::get<QString>(calls.At(1)->Values[1]), "Aa1a");
    // By character code K1ABC would come before dl1abc, since capitals have lower codes. This
    // order holds only when case is ignored.
    EXPECT_EQ(std::get<QString>(calls.At(2)->Values[1]), "dl1abc");
    EXPECT_GE(calls.Find(QStringLiteral("K1ABC")), 0);
    // A changed key moves to its new place.
    t.SetField(t.At(3), 0, QString::number(std::numeric_limits<qint32>::min()));
    // The record at position 3 changes from 7 to the minimum, a key that record 2 already holds at
    // place 0. As the later of two equals it lands at place 1.
    EXPECT_EQ(numbers.Reposition(&t.At(3)), 1);
    // Active indexes follow the table by themselves: the deletion takes their count from 5 to 4,
    // and the new record brings it back to 5.
    t.DeleteRecord(0);
    EXPECT_EQ(numbers.Count(), 4);
    EXPECT_EQ(t.AddRecord().Position, 4);
    EXPECT_EQ(numbers.Count(), 5);
    PairRecords other;
    auto& stranger = other.AddRecord();
    // A record of another table is not in this index, and asking to move it throws.
    EXPECT_THROW(numbers.Reposition(&stranger), std::runtime_error);
}

TEST(TCTYRecords, ReadsTheRealCountryFileWithItsLongestAliasList) {
    const QStringList lines = CtyLines();
    ASSERT_FALSE(lines.isEmpty());
    TCTYRecords cty;
    cty.LoadFromStrings(lines);
    EXPECT_GT(cty.Count(), 340);
    const auto* usa = cty.FindRecord("k");
    ASSERT_NE(usa, nullptr);
    EXPECT_EQ(std::get<QString>(usa->Values[TCTYRecords::Territory]), "United States of America");
    // The mask holds the whole alias list, so a limit on its length would show here.
    EXPECT_GT(std::get<QString>(usa->Values[TCTYRecords::Mask]).size(), 80000);
    // An alias leads to the very same record as the main prefix, hence the comparison of pointers.
    EXPECT_EQ(cty.FindRecord("AA"), usa);
    EXPECT_EQ(std::get<qint32>(usa->Values[TCTYRecords::CQ]), 5);
    // Longitude is positive to the west, so the United States has a plus sign.
    EXPECT_DOUBLE_EQ(std::get<double>(usa->Values[TCTYRecords::Longitude]), 91.87);
    EXPECT_EQ(cty.FindRecord("NO_SUCH"), nullptr);
}

TEST(TCTYRecords, JoinsAliasLinesRoundsOffsetsDownAndSkipsBlankLines) {
    TCTYRecords cty;
    cty.LoadFromStrings(
        {"Sri Lanka:  22:  41:  AS:    7.60:   -80.70:    -5.5:  4S:", "    4P,4Q,", "    4R,", "    4S;", "",
         "Newfoundland:  05:  09:  NA:   49.00:    53.00:    -3.5:  VO1:", "    VO1,VO2;", ""});
    ASSERT_EQ(cty.Count(), 2);
    // The alias lines are joined without their indentation, and the closing semicolon is dropped.
    EXPECT_EQ(std::get<QString>(cty.At(0).Values[TCTYRecords::Mask]), "4P,4Q,4R,4S");
    // -5.5 goes down to -6 and, below, -3.5 to -4. Cutting off the fraction would give -5 and -3.
    EXPECT_EQ(std::get<qint32>(cty.At(0).Values[TCTYRecords::TimeZone]), -6);
    EXPECT_EQ(std::get<qint32>(cty.At(1).Values[TCTYRecords::TimeZone]), -4);
    EXPECT_EQ(cty.FindRecord("4q"), &cty.At(0));
    // Text where a zone number is due stops the load with an exception.
    EXPECT_THROW(cty.LoadFromStrings({"Bad:  xx:  41:  AS:  7.6:  -80.7:  -5.5:  4S:", "4S;"}),
                 std::invalid_argument);
}

TEST(TCallLogRecords, WritesAndReadsAdifLinesCountingCharacters) {
    TCallLogRecords log;
    auto& r = log.AddRecord();
    // The blanks around the call are trimmed before its length is counted, so the saved line has
    // CALL:6 and not 8.
    log.SetField(r, "CALL", " UA9ABC ");
    log.SetField(r, "MODE", "SSB");
    log.SetField(r, "COMMENT", "Привет"); // six characters, twelve bytes
    log.AddRecord();                      // all blank: no line
    QStringList lines;
    log.SaveToStrings(lines);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "<ADIF_VER:5>3.1.4");
    EXPECT_EQ(lines[1], "<EOH>");
    EXPECT_EQ(lines[2], "<CALL:6>UA9ABC<MODE:3>SSB<COMMENT:6>Привет<EOR>");

    TCallLogRecords again;
    again.LoadFromStrings(lines +
                          QStringList{"no items here", "<CALL:5>R1FJ <BAND:3>20M<EOR>", "<CALL:4>LOST"});
    // The line without items and the one whose only value has no end give no record.
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(std::get<QString>(again.At(0).Values[2]), "UA9ABC");
    EXPECT_EQ(std::get<QString>(again.At(0).Values[15]), "Привет");
    // Field 0 was not in the line but still reads as an empty string. An unset value would make
    // std::get throw.
    EXPECT_EQ(std::get<QString>(again.At(0).Values[0]), "");
    // The length of 5 takes in the blank after R1FJ, which is trimmed from the value.
    EXPECT_EQ(std::get<QString>(again.At(1).Values[2]), "R1FJ");

    QStringList empty;
    TCallLogRecords().SaveToStrings(empty);
    EXPECT_EQ(empty, QStringList({"<ADIF_VER:5>3.1.4", "<EOH>"}));

    QTemporaryDir dir;
    const QString path = dir.filePath("log.adi");
    // The first call creates the file and the second adds to it. Two end marks prove that nothing
    // was overwritten.
    ASSERT_TRUE(log.AppendRecordToFile(path, 0));
    ASSERT_TRUE(log.AppendRecordToFile(path, 0));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()).count("<EOR>\n"), 2);
}
