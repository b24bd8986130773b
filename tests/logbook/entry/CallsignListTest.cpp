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

TEST(CallsignListTest, AStationGoesToTheRowOfItsFrequencyElseOfItsCall) {
    CallsignList list;
    struct Step {
        const char* call;
        qint64 hz;
        bool force;
        int row; // where it went, -1 when locked out
        int rows;
    };
    const Step steps[] = {
        {"QQ1QQ", 7070500, false, 0, 1},
        // 707050 Hz is "70705" in 10 Hz: not the row of 7 070 500 Hz.
        {"QQ2QQ", 707050, false, 1, 2},
        // The same frequency, whatever call the row held.
        {"QQ3QQ", 7070500, false, 0, 2},
        // Without a rig the row is found by the call.
        {"QQ2QQ", 0, false, 1, 2},
        {"QQ4QQ", 0, false, 2, 3},
        // A forced row is locked against later unforced notes, not against forced ones.
        {"QQ5QQ", 14025000, true, 3, 4},
        {"QQ6QQ", 14025000, false, -1, 4},
        {"QQ6QQ", 14025000, true, 3, 4},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(list.AddToCallsignList(Heard(step.call), {step.hz, "2"}, step.force), step.row)
            << step.call;
        EXPECT_EQ(list.rowCount(), step.rows) << step.call;
    }
    EXPECT_EQ(list.Value(0, CallsignList::Call), "QQ3QQ");
    EXPECT_EQ(list.Value(0, CallsignList::Freq), "707050");
    EXPECT_EQ(list.Value(0, CallsignList::dwFreqHz), "7070500");
    EXPECT_EQ(list.Value(1, CallsignList::Freq), "0");
    EXPECT_EQ(list.Value(3, CallsignList::Call), "QQ6QQ");
    EXPECT_EQ(list.Value(3, CallsignList::noEdit), "1");
    EXPECT_EQ(list.Value(2, CallsignList::noEdit), "0");
}

TEST(CallsignListTest, ARowHoldsWhatThePanelKnewOfTheStation) {
    CallsignList list;
    list.AddToCallsignList(Heard("QQ1QQ", "Ivan"), {3512340, "8"}, false);
    const QStringList expected = {"QQ1QQ", "351234", "14:05:00", "CW", "0",  "3512340", "0", "8", "0", "Ivan",
                                  "",      "",       "",         "",   "MO", "",        "",  "",  "D4"};
    for (int column = 0; column < CallsignList::ColumnCount; ++column)
        EXPECT_EQ(list.Value(0, CallsignList::Column(column)), expected[column])
            << CallsignList::ColumnName(CallsignList::Column(column)).toStdString();
}

} // namespace
