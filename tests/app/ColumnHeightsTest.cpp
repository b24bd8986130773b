// How the main window's column shares a short or a tall screen's height.
#include "app/ColumnHeights.h"

#include <gtest/gtest.h>

using ColumnHeights::Heights;

namespace {

// A column as the standard interface builds it: the entry wants 370 and can do with 300, the
// previous contacts want 120 and need 45, the map area 234, the log 60 at least and 250 for its rows.
ColumnHeights::Input Column(int height, int mapArea = 234) {
    ColumnHeights::Input input;
    input.Column = height;
    input.Entry = {300, 370};
    input.Previous = {45, 120};
    input.MapArea = mapArea;
    input.Log = {60, 250};
    return input;
}

std::string Text(const Heights& h) {
    return std::to_string(h.Entry) + "/" + std::to_string(h.Previous) + "/" + std::to_string(h.MapArea) + "/" +
           std::to_string(h.Log);
}

} // namespace

TEST(ColumnHeightsTest, TheLogKeepsItsRowsBeforeTheEntryTheMapAndThePreviousContactsGrow) {
    struct Case {
        const char* what;
        ColumnHeights::Input input;
        Heights expected;
    };
    const Case cases[] = {
        {"too short for the smallest: each at its smallest", Column(300), {300, 45, 0, 60}},
        {"short: the log first", Column(500), {300, 45, 0, 155}},
        {"the log's rows, then the entry", Column(650), {355, 45, 0, 250}},
        {"entry whole, map area in part", Column(800), {370, 45, 135, 250}},
        {"map area whole, previous contacts in part", Column(950), {370, 96, 234, 250}},
        {"all whole, the log takes the rest", Column(1200), {370, 120, 234, 476}},
        {"without the map area", Column(800, 0), {370, 120, 0, 310}},
    };
    for (const Case& c : cases) {
        const Heights got = ColumnHeights::Share(c.input);
        EXPECT_EQ(Text(got), Text(c.expected)) << c.what;
        EXPECT_TRUE(c.input.Column < 405 || got.Entry + got.Previous + got.MapArea + got.Log == c.input.Column)
            << c.what << ": the whole column is used";
    }
}
