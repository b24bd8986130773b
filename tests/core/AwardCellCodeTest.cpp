/*
 * Checks the short code and the dotted counts that an award cell shows, and how two codes merge
 * into one for a summary. Both texts come from the same six counts, filtered by the confirmation
 * kinds the user accepts. Merging works on finished codes alone, without the counts behind them.
 */
#include "core/AwardCellCode.h"

#include <gtest/gtest.h>

TEST(AwardCellCode, CodesFollowTheFlagsOfTheAcceptedKinds) {
    const ConfirmationKinds all;
    const ConfirmationKinds cardOnly{true, false, false};
    const ConfirmationKinds none{false, false, false};
    struct Case {
        AwardCellCounts counts;
        ConfirmationKinds kinds;
        const char* compact;
        const char* detail;
    };
    // The third to fifth counts are summed over the accepted kinds: {2,2,0,1,1,0} gives 0+1+1, so
    // "2.2.2" and "Cfm.". The dot needs a nonzero second count.
    const Case cases[] = {
        {{0, 0, 0, 0, 0, 0}, all, "", ""},
        {{2, 0, 0, 0, 0, 0}, all, "Wkd", "2.0.0"},
        {{2, 1, 0, 0, 0, 0}, all, "Wkd.", "2.1.0"},
        {{2, 0, 1, 0, 0, 0}, all, "Cfm", "2.0.1"},
        {{2, 2, 0, 1, 1, 0}, all, "Cfm.", "2.2.2"},
        {{1, 0, 0, 1, 0, 0}, cardOnly, "Wkd", "1.0.0"},
        {{1, 1, 0, 0, 1, 0}, cardOnly, "Wkd.", "1.1.0"},
        {{1, 0, 0, 0, 0, 1}, all, "Auto", "1.0.0"},
        {{1, 1, 0, 0, 0, 1}, all, "Auto", "1.1.0"},
        {{2, 0, 1, 0, 0, 1}, all, "Cfm", "2.0.1"},
        {{3, 1, 1, 1, 1, 0}, none, "Wkd.", "3.1"},
        {{3, 1, 1, 1, 1, 0}, all, "Cfm.", "3.1.3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AwardCellCode::Compact(c.counts, c.kinds), c.compact) << c.detail;
        EXPECT_EQ(AwardCellCode::Detail(c.counts, c.kinds), c.detail);
    }
}

TEST(AwardCellCode, TheSummaryKeepsTheStrongestAndHidesAuto) {
    using AwardCellCode::Stronger;
    // Rising order: empty, "Wkd", "Wkd.", "Cfm", "Cfm."; "Auto" ranks as empty.
    EXPECT_EQ(Stronger("Wkd", "Cfm."), "Cfm.");
    EXPECT_EQ(Stronger("Cfm.", "Cfm"), "Cfm.");
    EXPECT_EQ(Stronger("Cfm", "Wkd."), "Cfm");
    EXPECT_EQ(Stronger("", "Wkd"), "Wkd");
    EXPECT_EQ(Stronger("Wkd.", "Wkd"), "Wkd.");
    EXPECT_EQ(Stronger("", "Auto"), "");
    EXPECT_EQ(Stronger("Wkd", "Auto"), "Wkd");
}
