// The digital-mode window's last-contact line: its cells, column widths and
// what a double-click takes back into the entry panel.
#include "digimode/window/LastQsoGrid.h"

#include <gtest/gtest.h>

namespace {

// Ten pixels a character, so widths read as lengths.
int TenPerCharacter(const QString& text) {
    return int(text.size()) * 10;
}

// The expected widths follow one rule: trimmed length times ten, plus ten pixels of padding.
// "Q1ABC" gives 5 * 10 + 10 = 60. The ninth column, the QTH, gets the window width less the first
// eight, which add up to 500 here, so 1000 leaves 500 and 300 leaves 0, not a negative width. The
// tenth column has width 0.
TEST(LastQsoGridTest, ColumnsAreAsWideAsTheirFieldsAndTheQthTakesTheRest) {
    const QString line = "Q1ABC|14.070|BPSK31|15.12.2026|12:34|599|579|Ivan|Tula|";
    struct Case {
        const char* what;
        QStringList lines;
        int windowWidth;
        QList<int> widths;
    };
    const Case cases[] = {
        {"a contact", {line}, 1000, {60, 70, 70, 110, 60, 40, 40, 50, 500, 0}},
        // Padded fields are measured trimmed.
        {"blanks around", {" Q1ABC |14.070|BPSK31|15.12.2026|12:34|599|579| Ivan |Tula|"}, 1000,
         {60, 70, 70, 110, 60, 40, 40, 50, 500, 0}},
        {"a narrow window leaves the QTH nothing", {line}, 300, {60, 70, 70, 110, 60, 40, 40, 50, 0, 0}},
        {"no contact yet: padding only", {}, 200, {10, 10, 10, 10, 10, 10, 10, 10, 120, 0}},
        {"a contact without a name", {"Q1ABC|14.070|BPSK31|15.12.2026|12:34|599|579||Tula|"}, 1000,
         {60, 70, 70, 110, 60, 40, 40, 10, 540, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LastQsoGrid::ColumnWidths(c.lines, TenPerCharacter, c.windowWidth), c.widths) << c.what;
    // The line ends in a separator, so splitting it yields a tenth, empty cell.
    EXPECT_EQ(LastQsoGrid::Cells({line}),
              (QStringList{"Q1ABC", "14.070", "BPSK31", "15.12.2026", "12:34", "599", "579", "Ivan", "Tula", ""}));
    // Without a contact the row still has its ten cells, all empty.
    EXPECT_EQ(LastQsoGrid::Cells({}), QStringList(10, QString()));
}

TEST(LastQsoGridTest, ADoubleClickTakesCallReportsNameAndQth) {
    // The two reports differ here, 589 and 579, so sent and received swapped by mistake would fail
    // the test.
    const auto fields = LastQsoGrid::ForEntry({"Q1ABC|14.070|BPSK31|15.12.2026|12:34|589|579||Tula|"});
    // Has to be an ASSERT: the lines below dereference the optional.
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->Calling, "Q1ABC");
    EXPECT_EQ(fields->Reportsent, "589");
    EXPECT_EQ(fields->Reportrcvd, "579");
    EXPECT_EQ(fields->Name, "") << "a contact without a name empties the name";
    EXPECT_EQ(fields->QTH, "Tula");
    EXPECT_FALSE(LastQsoGrid::ForEntry({})) << "nothing saved yet";
}

} // namespace
