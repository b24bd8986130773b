// How the log page shares its height between the log grid and the panels under it.
#include "app/LogPageHeights.h"

#include <gtest/gtest.h>

#include <string>

using LogPageHeights::Heights;
using LogPageHeights::Input;

namespace {

// Rows of 20 px under an 18 px header with a 14 px scroll bar: 2 rows 74, 5 rows 134, 8 rows 194.
// The previous contacts need 54 px for a row and wish 192; the cluster panel needs 104 for a line and wishes 266.
Input Page(int page, bool previous, bool cluster, int dop0 = 0, int dop1 = 0) {
    Input input;
    input.Page = page;
    input.GridFewest = 74;
    input.GridLeast = 134;
    input.GridWanted = 194;
    if (previous) {
        input.DopLeast = 54;
        input.DopWanted = 192;
    }
    if (cluster) {
        input.Dop1Least = 104;
        input.Dop1Wanted = 266;
    }
    input.InnerHandle = 3;
    input.Dop0 = dop0;
    input.Dop1 = dop1;
    return input;
}

std::string Text(const Heights& h) {
    return std::to_string(h.Grid) + "/" + std::to_string(h.Dop0) + "/" + std::to_string(h.Dop1) + " least " +
           std::to_string(h.GridMinimum);
}

} // namespace

TEST(LogPageHeightsTest, PanelsKeepALineAndTheLogItsRowsWhereThePageHasRoom) {
    struct Case {
        const char* what;
        Input input;
        bool fits;
        Heights heights; // grid, panel area, lower place, the grid's least
    };
    const Case cases[] = {
        {"no panel: the grid takes the page", Page(245, false, false), true, {245, 0, 0, 134}},
        {"no panel on a page lower than the rows", Page(100, false, false), false, {100, 0, 0, 100}},
        // A first start: the grid its wanted rows, the panel the rest up to its wish.
        {"previous contacts on a page of 245", Page(245, true, false), true, {191, 54, 0, 134}},
        {"previous contacts on a high page", Page(600, true, false), true, {408, 192, 0, 134}},
        {"both on a high page share by their wishes", Page(700, true, true), true, {239, 461, 266, 134}},
        // Panels that need more room than the rows leave them: their lines, the grid the rest.
        {"both on a page of 245", Page(245, true, true), false, {84, 161, 104, 74}},
        {"the cluster on a page of 197", Page(197, false, true), false, {93, 104, 104, 74}},
        {"both on a page too low for rows", Page(150, true, true), false, {0, 150, 104, 0}},
        // The operator's heights are kept within the limits.
        {"dragged up", Page(245, true, false, 120), true, {134, 111, 0, 134}},
        {"dragged down", Page(245, true, false, 20), true, {191, 54, 0, 134}},
        {"dragged between", Page(245, true, false, 80), true, {165, 80, 0, 134}},
        {"the lower place dragged up", Page(700, true, true, 300, 280), true, {400, 300, 243, 134}},
        {"the lower place dragged down", Page(700, true, true, 300, 10), true, {400, 300, 104, 134}},
        {"dragged up beside panels that need room", Page(245, true, true, 300), false, {74, 171, 104, 74}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogPageHeights::Fits(c.input), c.fits) << c.what;
        const Heights got = LogPageHeights::Share(c.input);
        EXPECT_EQ(got, c.heights) << c.what << ": " << Text(got) << ", expected " << Text(c.heights);
    }
}
