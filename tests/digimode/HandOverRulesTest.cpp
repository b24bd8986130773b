/*
 * Tables of selected text are run through rules that keep no state: whether a selection counts as
 * a report or a grid locator, where a click on it goes in a contest, and how frequencies and spot
 * text are rewritten. The rows do not depend on each other, and a failing one prints its selection
 * while the rest still run.
 */
#include "digimode/handover/RxSelectionRules.h"

#include <gtest/gtest.h>

namespace {

TEST(RxSelectionRules, EnablesReportAndGridItemsBySelection) {
    struct Case {
        const char* selection;
        bool report, grid;
    };
    // A report may have blanks, a sign or further words around it, but "10", "600" and "5NN" are
    // refused. A grid needs all six characters in range: "SS85AA" fails on its first pair,
    // "KO85AY" on its last.
    const Case cases[] = {
        {"599", true, false},  {"5NN", false, false}, {"1000", false, false}, {"ko85ab", false, true},
        {"KO85", false, false}, {"  +579 tnx", true, false}, {"11", true, false}, {"10", false, false},
        {"600", false, false}, {"599 001", true, false}, {"KO85AY", false, false}, {"SS85AA", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RxSelectionRules::ReportItemsEnabled(QLatin1String(c.selection)), c.report) << c.selection;
        EXPECT_EQ(RxSelectionRules::GridItemEnabled(QLatin1String(c.selection)), c.grid) << c.selection;
    }
}

TEST(RxSelectionRules, ClickCaptureInContestMode) {
    using T = RxSelectionRules::ClickTarget;
    struct Case {
        bool contest, autoCall, autoFind;
        const char* field;
        const char* selection;
        T target;
    };
    // A blank field takes even "599 012" as the callsign. Once it is filled, only automatic
    // finding lets another call replace it; without that, "Q1XYZ" goes to the number.
    const Case cases[] = {
        {false, true, true, "", "Q1ABC", T::Menu},
        {true, false, true, "", "Q1ABC", T::Menu},
        {true, true, false, " ", "599 012", T::Callsign},
        {true, true, false, "Q1ABC", "Q1XYZ", T::Number},
        {true, true, true, "Q1ABC", "Q1XYZ", T::Callsign},
        {true, true, true, "Q1ABC", "599 012", T::Number},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RxSelectionRules::ForClick(QLatin1String(c.selection), c.contest, c.autoCall, c.autoFind,
                                             QLatin1String(c.field)),
                  c.target)
            << c.selection << " " << c.field;
}

TEST(RxSelectionRules, SpotAndReporterFrequencies) {
    // Megahertz become kilohertz with one decimal, so 7.04 gives 7040.0; unreadable text gives
    // zeros.
    EXPECT_EQ(RxSelectionRules::SpotFrequency(QStringLiteral("14.0705")), QStringLiteral("14070.5"));
    EXPECT_EQ(RxSelectionRules::SpotFrequency(QStringLiteral("7.04")), QStringLiteral("7040.0"));
    EXPECT_EQ(RxSelectionRules::SpotFrequency(QStringLiteral("abc")), QStringLiteral("000.0"));
    EXPECT_EQ(RxSelectionRules::ReporterFrequency(QStringLiteral("14.0705")), QStringLiteral("14070500"));
    EXPECT_EQ(RxSelectionRules::ReporterFrequency(QStringLiteral("")), QStringLiteral("000000"));
    // Tab and line end are removed, not replaced by a blank, so the words join.
    EXPECT_EQ(RxSelectionRules::SpotText(QStringLiteral("Q1ABC\tloud\r\n")), QStringLiteral("Q1ABCloud"));
}

} // namespace
