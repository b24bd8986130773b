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

} // namespace
