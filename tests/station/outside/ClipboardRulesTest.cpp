#include "station/outside/RosClipboardRecord.h"
#include "station/outside/jt65/Jt65DecodeLine.h"

#include <gtest/gtest.h>

TEST(RosClipboardRecord, ReadsTheItemsAfterRos) {
    const auto record = ReadRosClipboardRecord(
        "ROS:<CALL:6>DL1ABC<name:4>Hans<QTH:6>Berlin<GRIDSQUARE:4>JO62<RST_SENT:3>-12<RST_RCVD:3>-08"
        "<FREQ:6>14.101<SAVE:1>Y");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Call, "DL1ABC");
    EXPECT_TRUE(record->Values.contains("NAME=Hans")) << record->Values.join('|').toStdString();
    for (const char* value : {"CALL=DL1ABC", "QTH=Berlin", "GRIDSQUARE=JO62", "RST_SENT=-12", "RST_RCVD=-08",
                              "FREQ=14.101", "SAVE=Y"})
        EXPECT_TRUE(record->Values.contains(value)) << value;
}

TEST(RosClipboardRecord, OtherTextsAndRecordsWithoutACall) {
    EXPECT_FALSE(ReadRosClipboardRecord("<CALL:6>DL1ABC"));
    EXPECT_FALSE(ReadRosClipboardRecord(" ROS:<CALL:6>DL1ABC"));
    EXPECT_FALSE(ReadRosClipboardRecord("DL1ABC"));
    const auto noCall = ReadRosClipboardRecord("ROS:<NAME:4>Hans");
    ASSERT_TRUE(noCall);
    EXPECT_EQ(noCall->Call, "");
    EXPECT_EQ(noCall->Values, QStringList{"NAME=Hans"});
}

TEST(Jt65DecodeLine, NineWordLines) {
    struct Case {
        const char* line;
        bool read;
        const char* call;
        const char* grid;
        const char* report;
    };
    const Case cases[] = {
        {"1 2 3 4 5 6 CQ DL1ABC JO62", true, "DL1ABC", "JO62", ""},
        {"1 2 3 4 5 6 CQ DL1ABC DX", true, "DL1ABC", "", ""},
        {"1 2 3 4 5 6 UA3AAA DL1ABC KO85", true, "DL1ABC", "KO85", ""},
        {"1 2 3 4 5 6 UA3AAA DL1ABC R-12", true, "DL1ABC", "", "-12"},
        {"1 2 3 4 5 6 UA3AAA DL1ABC -08", true, "DL1ABC", "", "-08"},
        {"1 2 3 4 5 6 UA3AAA DL1ABC R+05", true, "DL1ABC", "", "+05"},
        {"1 2 3 4 5 6 UA3AAA DL1ABC RRR", true, "DL1ABC", "", ""},
        {"1  2 3 4 5 6 UA3AAA   DL1ABC -15", true, "DL1ABC", "", "-15"},
        // "73" anywhere, in any word, leaves the line alone.
        {"1 2 3 4 5 6 UA3AAA DL1ABC 73", false, "", "", ""},
        {"2173 2 3 4 5 6 UA3AAA DL1ABC -15", false, "", "", ""},
        {"1 2 3 4 5 6 UA3AAA DL1ABC RR73", false, "", "", ""},
        {"1 2 3 4 5 UA3AAA DL1ABC -15", false, "", "", ""},
        {"1 2 3 4 5 6 7 UA3AAA DL1ABC -15", false, "", "", ""},
        {"", false, "", "", ""},
    };
    for (const Case& c : cases) {
        const auto line = ReadJt65DecodeLine(QString::fromLatin1(c.line));
        ASSERT_EQ(line.has_value(), c.read) << c.line;
        if (!line)
            continue;
        EXPECT_EQ(line->Call, c.call) << c.line;
        EXPECT_EQ(line->Grid, c.grid) << c.line;
        EXPECT_EQ(line->Report, c.report) << c.line;
    }
}
