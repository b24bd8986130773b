/*
 * Checks how counted groups of contacts become a table of award items by band. Groups of different
 * modes are summed per item and band, then shown as a standing or as numbers, with totals for the
 * award and for each band.
 */
#include "data/awards/AwardCrossTab.h"

#include <gtest/gtest.h>

TEST(AwardCrossTab, ItemsByBandWithTotalsWhereAnAutoCreditCountsAsConfirmed) {
    // The six counts are contacts, cards sent, cards received, LoTW, eQSL and auto credits.
    const QList<AwardStatisticsGroup> groups{
        {"MO-01", {}, "CW", 14.0, {2, 1, 0, 0, 0, 0}},
        {"MO-01", {}, "SSB", 14.0, {1, 0, 1, 0, 0, 0}},
        {"MO-01", {}, "CW", 7.0, {1, 0, 0, 0, 0, 0}},
        {"MO-02", {}, "CW", 7.0, {1, 0, 0, 0, 0, 1}},
        {"MO-03", {}, "FT8", 21.0, {3, 0, 0, 3, 0, 0}}, // LoTW only, not accepted
        {"XX-99", {}, "CW", 7.0, {5, 5, 5, 5, 5, 0}},   // no item of the award
        {"MO-01", {}, "CW", 50.0, {1, 0, 1, 0, 0, 0}},  // no statistics band
    };
    const QList<QPair<QString, QString>> items{{"MO-01", "Arbat"}, {"MO-02", "Tverskoy"}, {"MO-03", "Yakimanka"},
                                               {"MO-04", "Never"}};
    AwardCrossTab::Options options;
    options.BandColumns = {"7", "14", "21"};
    // Only cards are accepted, so the three LoTW confirmations of MO-03 leave it at "Wkd".
    options.Kinds = {true, false, false};
    AwardCrossTab tab = AwardCrossTab::Build(groups, items, options);
    EXPECT_EQ(tab.Columns, (QStringList{"AKey", "Description", "Qty", "7", "14", "21"}));
    ASSERT_EQ(tab.Rows.size(), 4);
    EXPECT_EQ(tab.Rows[0].AKey, "MO-01");
    EXPECT_EQ(tab.Rows[0].Description, "Arbat");
    // 2 + 1 on band 14 and 1 on band 7. The contact on 50 has no column and is not counted here
    // either.
    EXPECT_EQ(tab.Rows[0].Qty, 4);
    EXPECT_EQ(tab.Rows[0].Cells, (QStringList{"Wkd", "Cfm.", ""}));
    EXPECT_EQ(tab.Rows[1].Cells, (QStringList{"Auto", "", ""}));
    EXPECT_EQ(tab.Rows[2].Cells, (QStringList{"", "", "Wkd"}));
    EXPECT_EQ(tab.Rows[3].AKey, "MO-04");
    EXPECT_EQ(tab.Rows[3].Qty, 0);
    EXPECT_EQ(tab.Worked, 3);
    EXPECT_EQ(tab.Confirmed, 2) << "MO-01 by card, MO-02 by its auto credit";
    ASSERT_EQ(tab.Bands.size(), 3);
    EXPECT_EQ(tab.Bands[0].Band, "7");
    // MO-01 and MO-02 are worked on 7, but only MO-02 is confirmed there, by its auto credit.
    EXPECT_EQ(tab.Bands[0].Worked, 2);
    EXPECT_EQ(tab.Bands[0].Confirmed, 1);
    EXPECT_EQ(tab.Bands[1].Worked, 1);
    EXPECT_EQ(tab.Bands[1].Confirmed, 1);
    EXPECT_EQ(tab.Bands[2].Confirmed, 0);

    options.AllItems = false;
    options.Detail = true;
    tab = AwardCrossTab::Build(groups, items, options);
    ASSERT_EQ(tab.Rows.size(), 3) << "only items worked";
    // The numbers are contacts, cards sent and confirmed. On 14 the CW and SSB groups add up: 2 +
    // 1 contacts, 1 sent, 1 confirmed, so "3.1.1".
    EXPECT_EQ(tab.Rows[0].Cells, (QStringList{"1.0.0", "3.1.1", ""}));

    // Without an item list every value worked is a row.
    tab = AwardCrossTab::Build(groups, std::nullopt, options);
    // The fourth row is XX-99, which the item list had kept out.
    EXPECT_EQ(tab.Rows.size(), 4);
    EXPECT_EQ(tab.Worked, 4);
}
