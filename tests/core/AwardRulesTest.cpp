/*
 * Checks which awards apply to a contact and how award texts are taken apart and put together.
 * Awards from files use comma lists, awards from the database use lists of lines, and the two
 * combine their pair of lists differently. The memo and record parsers share one habit: empty
 * words between commas are dropped before words are counted.
 */
#include "core/AwardRules.h"

#include <gtest/gtest.h>

TEST(AwardRules, FileAwardListsAdmitWholeCaseSensitiveItems) {
    struct Case {
        const char* list;
        const char* value;
        bool admitted;
    };
    const Case cases[] = {
        {"0", "", true},         // "0" admits every prefix, also an empty one
        {"0", "UA9", true},
        {"UA,UR", "UR", true},   // either of two prefixes
        {"UA,UR", "UA", true},
        {"UA9,UR", "UA", false}, // not a shorter prefix that begins one
        {"UA,UR", "ur", false},  // with case
        {"UA, UR", "UR", false}, // a blank after a comma belongs to the next item
        {"UA, UR", " UR", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AwardRules::FileAwardListAdmits(QString::fromUtf8(c.list), QString::fromUtf8(c.value)), c.admitted)
            << c.list << " / " << c.value;
    }
    EXPECT_TRUE(AwardRules::FileAwardApplies("0", "0", QString(), QString()));
    // Both lists must admit their value: "UA" passes the first, but "UA9" is not an item of "UA1".
    EXPECT_FALSE(AwardRules::FileAwardApplies("UA", "UA1", "UA", "UA9"));
    EXPECT_TRUE(AwardRules::FileAwardApplies("UA", "UA1,UA9", "UA", "UA9"));
}

TEST(AwardRules, DatabaseAwardsCompareWholeLinesWithCase) {
    EXPECT_TRUE(AwardRules::DatabaseAwardApplies(QString(), QString(), "UA", "UA1"));
    EXPECT_TRUE(AwardRules::DatabaseAwardApplies("UA\r\nUR\r\n", QString(), "UR", "X"));
    EXPECT_FALSE(AwardRules::DatabaseAwardApplies("UA\r\nUR\r\n", QString(), "ur", "X"));
    EXPECT_FALSE(AwardRules::DatabaseAwardApplies("UA9\r\n", QString(), "UA", "X"));
    // Here one matching list is enough: "K" is not in the first, "UA3" is in the second. Two empty
    // lists, as in the first check, admit everything.
    EXPECT_TRUE(AwardRules::DatabaseAwardApplies("UA\r\n", "UA1\r\nUA3\r\n", "K", "UA3"));
    // A closing line break is no empty prefix that an empty value would match.
    EXPECT_FALSE(AwardRules::DatabaseAwardApplies("UA\r\n", QString(), QString(), QString()));
}

TEST(AwardsExMemo, ReadsWordsTwoAndThreeAndWritesOnlyValues) {
    // With empty words dropped, the second line reads True, KL-5, Кировская обл, so its value is
    // still word two. The third line has only two words and yields nothing.
    const QString memo = QStringLiteral("True,RDA-01,RDA\r\nTrue,,,KL-5,,Кировская обл\r\nTrue,only\r\n");
    const QList<AwardsExValue> values = AwardsExMemo::Read(memo);
    ASSERT_EQ(values.size(), 2);
    EXPECT_EQ(values[0], (AwardsExValue{"RDA-01", "RDA"}));
    EXPECT_EQ(values[1], (AwardsExValue{"KL-5", QStringLiteral("Кировская обл")}));

    // The entry whose value is only blanks is left out, since a line without a value could not be
    // read back.
    EXPECT_EQ(AwardsExMemo::Write({{"RDA-01", "RDA"}, {"  ", "WAIP"}, {"K5", "KL"}}),
              QStringLiteral("True,RDA-01,RDA\r\nTrue,K5,KL\r\n"));
    EXPECT_TRUE(AwardsExMemo::Write({{QString(), "RDA"}}).isEmpty());
    EXPECT_EQ(AwardsExMemo::Read(AwardsExMemo::Write(values)), values);
}

TEST(CallsignExRecords, KeepsOnlyRecordsOfThreeWords) {
    // Empty words do not count: "W-200,,UA3AAA,,note" has three words and stays, while "Bad,one"
    // has two and "A,B,C,D" four, so both are dropped.
    const QList<CallsignExRecord> records =
        CallsignExRecords::Parse(QStringLiteral("W-100,UA3AAA,UA3AAA|Bad,one|W-200,,UA3AAA,,note|A,B,C,D|"));
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].Award, "W-100");
    EXPECT_EQ(records[1].Call, "UA3AAA");
    EXPECT_EQ(records[1].Comment, "note");
    EXPECT_EQ(AwardRules::SubmissionTag(17, 3), "<<17,3>>");
    // The tag comes back without its angle brackets, and the text without the tag.
    const AwardRules::TaggedText tagged = AwardRules::SplitTag(QStringLiteral("Moscow<<17,3>>"));
    EXPECT_EQ(tagged.Text, "Moscow");
    EXPECT_EQ(tagged.Tag, "17,3");
}
