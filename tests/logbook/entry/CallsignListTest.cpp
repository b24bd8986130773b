// The call-sign list: which row a station heard goes to.
#include "logbook/entry/CallsignList.h"

#include <gtest/gtest.h>

namespace {

CallsignList::Station Heard(const QString& call, const QString& name = {}) {
    CallsignList::Station station;
    station.Call = call;
    station.Utc = "14:05:00";
    station.Mode = "CW";
    station.Name = name;
    station.States = {"MO", "", "", "", "D4"};
    return station;
}

TEST(CallsignListTest, AStationGoesToTheRowOfItsFrequencyElseOfItsCallAndTheListStaysSortedByFrequency) {
    CallsignList list;
    struct Step {
        const char* call;
        qint64 hz;
        bool force;
        int row; // where it went, -1 when locked out
        int rows;
    };
    const Step steps[] = {
        {"QQ1QQ", 14070500, false, 0, 1},
        // A lower frequency goes before it.
        {"QQ2QQ", 7020000, false, 0, 2},
        // The same frequency, whatever call the row held.
        {"QQ3QQ", 14070500, false, 1, 2},
        // Without a rig the row is found by the beginning of its call, and moves to frequency 0.
        {"QQ2", 0, false, 0, 2},
        {"QQ4QQ", 0, false, 1, 3},
        // A frequency that is the beginning of a row's frequency finds that row.
        {"QQ5QQ", 140705, false, 2, 3},
        // A forced row is locked against later unforced notes, not against forced ones.
        {"QQ6QQ", 21025000, true, 3, 4},
        {"QQ7QQ", 21025000, false, -1, 4},
        {"QQ7QQ", 21025000, true, 3, 4},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(list.AddToCallsignList(Heard(step.call), {step.hz, "2"}, step.force), step.row)
            << step.call;
        EXPECT_EQ(list.rowCount(), step.rows) << step.call;
    }
    const QStringList calls = {"QQ2", "QQ4QQ", "QQ5QQ", "QQ7QQ"};
    const QStringList freqs = {"0", "0", "14070", "2102500"};
    for (int row = 0; row < list.rowCount(); ++row) {
        EXPECT_EQ(list.Value(row, CallsignList::Call), calls[row]);
        EXPECT_EQ(list.Value(row, CallsignList::Freq), freqs[row]);
    }
    EXPECT_EQ(list.Value(3, CallsignList::noEdit), "1");
    EXPECT_EQ(list.Value(1, CallsignList::noEdit), "0");
    EXPECT_EQ(list.Value(3, CallsignList::dwFreqHz), "21025000");
}

TEST(CallsignListTest, ARowHoldsWhatThePanelKnewOfTheStation) {
    CallsignList list;
    list.AddToCallsignList(Heard("QQ1QQ", "Ivan"), {3512340, "8"}, false);
    // The order of the texts in Callign_list.dat.
    const QStringList expected = {"QQ1QQ", "351234", "14:05:00", "CW", "0",  "3512340", "0", "8", "Ivan", "",
                                  "0",     "",       "",         "",   "MO", "",        "",  "",  "D4"};
    for (int column = 0; column < CallsignList::ColumnCount; ++column)
        EXPECT_EQ(list.Value(0, CallsignList::Column(column)), expected[column])
            << CallsignList::ColumnName(CallsignList::Column(column)).toStdString();
}

// The digital-mode window notes the engine's carrier and speed at the log frequency, and
// the name only for the call being worked; a click brings them back with the rig.
TEST(CallsignListTest, ADigitalRowKeepsCarrierAndSpeedAndGivesThemBack) {
    CallsignList list;
    CallsignList::Tuning tuning;
    tuning.TenHz = 1407150; // dial 14.070 MHz + 1500 Hz carrier
    tuning.DialHz = 14070000;
    tuning.Carrier = "1500";
    tuning.Speed = "31.25";
    tuning.RigMode = "134217728";
    CallsignList::Station station = Heard("QQ1QQ", "Ivan");
    station.Mode = "bpsk";
    ASSERT_EQ(list.AddHeard(station, tuning, false), 0);
    EXPECT_EQ(list.Value(0, CallsignList::Freq), "1407150");
    EXPECT_EQ(list.Value(0, CallsignList::Carrier), "1500");
    EXPECT_EQ(list.Value(0, CallsignList::Speed), "31.25");
    EXPECT_EQ(list.Value(0, CallsignList::dwFreqHz), "14070000");
    EXPECT_EQ(list.Value(0, CallsignList::OMName), "Ivan");
    // Another call heard on the same frequency, not the one being worked: the name stays.
    CallsignList::Station other = Heard("QQ2QQ", "Petr");
    other.Mode = "bpsk";
    other.WithDetails = false;
    tuning.Speed = "62.5";
    ASSERT_EQ(list.AddHeard(other, tuning, false), 0) << "found by its frequency";
    EXPECT_EQ(list.Value(0, CallsignList::Call), "QQ2QQ");
    EXPECT_EQ(list.Value(0, CallsignList::OMName), "Ivan");
    EXPECT_EQ(list.Value(0, CallsignList::State), "MO");

    struct Case {
        const char* what;
        bool fskOnDigitalRig;
        const char* dwFreqHz; // written over the row's
        qint64 windowDial;
        qint64 rigHz;
    };
    const Case cases[] = {
        {"the dial the row noted", false, "14070000", 7000000, 14070000},
        {"FSK on a DIG rig: the log frequency", true, "14070000", 7000000, 14071500},
        {"a dial that is no number: the window's", false, "x", 7035000, 7035000},
        {"no dial at all: the rig stays", false, "x", 0, 0},
    };
    for (const Case& c : cases) {
        CallsignListFile::Record record = list.Records().front();
        record.Texts[CallsignList::dwFreqHz] = c.dwFreqHz;
        list.SetRecords({record});
        const CallsignList::DigitalRecall recall = list.RecallDigital(0, c.fskOnDigitalRig, c.windowDial);
        EXPECT_EQ(recall.RigHz, c.rigHz) << c.what;
        EXPECT_EQ(recall.Mode, "bpsk") << c.what;
        EXPECT_EQ(recall.Speed, 62.5) << c.what;
        EXPECT_EQ(recall.Carrier, 1500) << c.what;
        EXPECT_EQ(recall.RigMode, 134217728) << c.what;
    }
    // A rig mode's row has no carrier or speed to give back.
    list.AddToCallsignList(Heard("QQ3QQ"), {3512340, "x"}, false);
    const int rigRow = list.FindRow("QQ3QQ", 0);
    const CallsignList::DigitalRecall recall = list.RecallDigital(rigRow, false, 0);
    EXPECT_EQ(recall.RigHz, 3512340);
    EXPECT_FALSE(recall.Speed);
    EXPECT_FALSE(recall.Carrier);
    EXPECT_FALSE(recall.RigMode);
}

} // namespace
