#include "core/QslMarks.h"
#include "widgets/ColorRef.h"

#include <gtest/gtest.h>

TEST(QslMarks, ReceivedAndSentMarks) {
    struct Case {
        bool card, lotw, eqsl;
        const char* received;
    };
    for (const Case& c : {Case{false, false, false, "   "}, Case{true, false, true, "P E"},
                          Case{false, true, false, " L "}, Case{true, true, true, "PLE"}})
        EXPECT_EQ(QslMarks::Received(c.card, c.lotw, c.eqsl), QString(c.received)) << c.received;

    EXPECT_EQ(QslMarks::Sent("T", false), "P ");
    EXPECT_EQ(QslMarks::Sent("P", true), " L");
    EXPECT_EQ(QslMarks::Sent("", false), "  ");
}

TEST(ColorRef, IsBlueGreenRed) {
    EXPECT_EQ(ColorFromColorRef(255), QColor(255, 0, 0));
    EXPECT_EQ(ColorFromColorRef(16711680), QColor(0, 0, 255));
    EXPECT_EQ(ColorFromColorRef(32768), QColor(0, 128, 0));
    EXPECT_EQ(ColorRefFromColor(QColor(0, 255, 255)), 16776960);
    EXPECT_EQ(ColorRefFromColor(ColorFromColorRef(0x123456)), 0x123456);
}
