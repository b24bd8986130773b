/*
 * Runs the award list and the automatic credit rows against the awards database of a new fixture.
 * Each test builds its own AdmLogFixture, so row ids and counts do not carry over from one test to
 * the next. Awards have to be inserted before credits, because a credit is filed under the id that
 * InsertAward returns.
 */
#include "AdmLogFixture.h"
#include "data/awards/AutoCredits.h"
#include "data/awards/AwardTable.h"

#include <gtest/gtest.h>

namespace {

AutoCreditKey SampleKey() {
    return {QStringLiteral("UA3AAA"), QDate(2024, 5, 1), QStringLiteral("12:30"), 14.0, QStringLiteral("CW")};
}

} // namespace

// The third description mixes Cyrillic with apostrophes, so the insert must carry both through
// unharmed.
TEST(AwardTable, NewAwardsTakeTheirDefaultsAndTheFirstTwoStay) {
    AdmLogFixture fixture;
    AwardTable table(fixture.Module().AwardsWorkQuery());
    const qint64 first = table.InsertAward(QStringLiteral("First"));
    const qint64 second = table.InsertAward(QStringLiteral("Second"));
    const qint64 third = table.InsertAward(QStringLiteral("Диплом 'Третий'"));
    // Ids 1 and 2 are pinned here because the deletions below name them as literals: those two are
    // refused, while the third goes.
    ASSERT_EQ(first, 1);
    ASSERT_EQ(second, 2);
    const QVariantMap row = table.Read(third);
    EXPECT_EQ(row.value("Field").toString(), "State");
    EXPECT_EQ(row.value("Type").toString(), "OTHER");
    EXPECT_EQ(row.value("NewQSO").toInt(), -1);
    EXPECT_EQ(row.value("All").toInt(), -1);
    EXPECT_EQ(row.value("QSLType").toDouble(), 7.0);
    EXPECT_EQ(row.value("UseeQSL").toInt(), -1);
    EXPECT_EQ(row.value("UseLog").toInt(), 0);
    EXPECT_EQ(row.value("PLength").toInt(), 0);

    EXPECT_FALSE(table.DeleteAward(1));
    EXPECT_FALSE(table.DeleteAward(2));
    EXPECT_TRUE(table.DeleteAward(third));
    EXPECT_EQ(table.Awards().size(), 2);
    EXPECT_EQ(table.FindByDescription(QStringLiteral("first")), first);
}

TEST(AutoCredits, CreditingTwiceLeavesOneRowAndTwoAwardsTwo) {
    AdmLogFixture fixture;
    const SqlExecutor& awards = fixture.Module().AwardsWorkQuery();
    AwardTable table(awards);
    const qint64 rda = table.InsertAward(QStringLiteral("RDA"));
    const qint64 waip = table.InsertAward(QStringLiteral("WAIP"));
    AutoCredits credits(awards);
    // The same award and key are credited twice, yet one row is expected.
    credits.Credit(rda, SampleKey());
    credits.Credit(rda, SampleKey());
    EXPECT_EQ(credits.OfQso(SampleKey()).size(), 1);
    credits.Credit(waip, SampleKey());
    const QList<AutoCreditRow> rows = credits.OfQso(SampleKey());
    // Stops the test before rows[0] and rows[1] are read from a shorter list.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].Description, "RDA");
    EXPECT_EQ(rows[0].Key.QSODate, QDate(2024, 5, 1));
    // Dates are stored as ISO text, so SQL on the file compares them as dates.
    EXPECT_EQ(awards.Scalar(QStringLiteral("SELECT QSODate FROM Avtozachet LIMIT 1")).toString(), "2024-05-01");

    // One minute's difference in the time makes another contact, so no credit is found.
    AutoCreditKey other = SampleKey();
    other.QSOTime = QStringLiteral("12:31");
    EXPECT_TRUE(credits.OfQso(other).isEmpty());
    // Deleting by row id removes the WAIP credit alone; the RDA credit for the same contact stays.
    credits.Delete(rows[1].Id);
    EXPECT_EQ(credits.OfAward(waip).size(), 0);
    EXPECT_EQ(credits.OfAward(rda).size(), 1);
}
