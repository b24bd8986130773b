// The waiting list's order, step by step as the operator queues and works calls.
#include "logbook/entry/WaitingList.h"

#include <gtest/gtest.h>

namespace {

struct Step {
    const char* action; // "add", "next", "update", "select", "move"
    QString argument;
    QStringList members; // after the step
    int selected;
    QString returned; // what "next" hands to the call field
};

TEST(WaitingListTest, QueuesWorksAndCorrectsCallsInOrder) {
    const Step steps[] = {
        // A queue begun without a selection gets a free slot after the call.
        {"add", "QQ1QQ", {"QQ1QQ", ""}, 1, {}},
        // The next call typed goes into the free slot as it is typed.
        {"update", "QQ2QQ", {"QQ1QQ", "QQ2QQ"}, 1, {}},
        // Queued: it stays, and the emptied call field leaves a free slot after it.
        {"add", "QQ2QQ", {"QQ1QQ", "QQ2QQ", "QQ2QQ"}, 2, {}},
        {"update", "", {"QQ1QQ", "QQ2QQ", ""}, 2, {}},
        {"add", "   ", {"QQ1QQ", "QQ2QQ", ""}, 2, {}},
        // The selected free slot takes a call.
        {"add", "QQ3QQ", {"QQ1QQ", "QQ2QQ", "QQ3QQ"}, 2, {}},
        {"select", "0", {"QQ1QQ", "QQ2QQ", "QQ3QQ"}, 0, {}},
        // A correction in the call field reaches the selected row.
        {"update", "QQ1QR", {"QQ1QR", "QQ2QQ", "QQ3QQ"}, 0, {}},
        // The worked call goes; the first one left comes up.
        {"next", {}, {"QQ2QQ", "QQ3QQ"}, 0, "QQ2QQ"},
        {"move", "1", {"QQ2QQ", "QQ3QQ"}, 1, {}},
        {"move", "5", {"QQ2QQ", "QQ3QQ"}, 1, {}},
        {"move", "-1", {"QQ2QQ", "QQ3QQ"}, 0, {}},
        {"update", "", {"", "QQ3QQ"}, 0, {}},
        // A selected call leaves the first free slot to a new one.
        {"select", "1", {"", "QQ3QQ"}, 1, {}},
        {"add", "QQ4QQ", {"QQ4QQ", "QQ3QQ"}, 1, {}},
        {"next", {}, {"QQ4QQ"}, 0, "QQ4QQ"},
        {"next", {}, {}, -1, ""},
        {"next", {}, {}, -1, ""},
    };
    WaitingList list;
    int number = 0;
    for (const Step& step : steps) {
        const QString action = QLatin1String(step.action);
        QString returned;
        if (action == "add")
            list.AddMember(step.argument);
        else if (action == "next")
            returned = list.NextMember();
        else if (action == "update")
            list.UpdateCurrentMember(step.argument);
        else if (action == "select")
            list.Select(step.argument.toInt());
        else if (action == "move")
            list.Move(step.argument.toInt());
        ++number;
        EXPECT_EQ(list.Members(), step.members) << "step " << number;
        EXPECT_EQ(list.Selected(), step.selected) << "step " << number;
        EXPECT_EQ(list.rowCount(), step.members.size()) << "step " << number;
        if (action == "next") {
            EXPECT_EQ(returned, step.returned) << "step " << number;
        }
    }
}

TEST(WaitingListTest, AFreeSlotAnywhereTakesTheNextCall) {
    WaitingList list;
    list.AddMember("QQ1QQ"); // QQ1QQ and a free slot
    list.Select(0);
    list.AddMember("QQ2QQ");
    EXPECT_EQ(list.Members(), QStringList({"QQ1QQ", "QQ2QQ"}));
    EXPECT_EQ(list.Selected(), 1);
    // Nothing selected when the list was emptied: a new queue begins.
    list.Clear();
    list.AddMember("QQ3QQ");
    EXPECT_EQ(list.Members(), QStringList({"QQ3QQ", ""}));
}

} // namespace
