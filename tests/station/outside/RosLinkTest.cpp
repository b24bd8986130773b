#include "station/outside/RosLink.h"

#include <QProcess>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

namespace {

struct FakeEntry {
    QString mode = "SSB";
    QString saved;
    bool button = false;
    int refreshes = 0;

    RosLink::Entry Parts() {
        return {[this] { return mode; }, [this](const QString& m) { mode = m; },
                [this](const QString& m) { saved = m; }, [this](bool down) { button = down; },
                [this] { ++refreshes; }};
    }
};

} // namespace

TEST(RosLink, RunningRosSetsItsModeOnceAndTheModeStaysWhenItEnds) {
    FakeEntry entry;
    QStringList asked;
    bool running = true;
    RosLink link(entry.Parts(), [&](const QString& name) {
        asked << name;
        return running;
    });
    link.PollRos("C:\\Program Files\\ROS\\ROS.exe");
    EXPECT_EQ(asked, QStringList{"ROS.exe"});
    EXPECT_EQ(entry.mode, "ROS");
    EXPECT_EQ(entry.saved, "SSB");
    EXPECT_TRUE(entry.button);

    entry.saved.clear();
    entry.mode = " ros ";
    link.PollRos("/home/op/.wine/drive_c/ROS/ROS.exe");
    EXPECT_EQ(entry.saved, "") << "a mode already ROS is not saved again";
    EXPECT_EQ(asked.last(), "ROS.exe");

    running = false;
    link.PollRos("C:\\ROS\\ROS.exe");
    EXPECT_EQ(entry.mode, " ros ");
    EXPECT_FALSE(entry.button);
    EXPECT_EQ(entry.refreshes, 1);
}

// ROS under Wine: the process's executable is Wine's loader, its command line names ROS.
TEST(RosLink, FindsRosRunningUnderWine) {
    FakeEntry entry;
    RosLink link(entry.Parts());
    link.PollRos("C:\\ROS\\RosModem.exe");
    EXPECT_FALSE(entry.button);
    QProcess loader;
    loader.start("bash", {"-c", "exec -a 'C:\\ROS\\RosModem.exe' sleep 60"});
    ASSERT_TRUE(loader.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            link.PollRos("C:\\ROS\\RosModem.exe");
            return entry.button;
        },
        10000));
    EXPECT_EQ(entry.mode, "ROS");
    loader.kill();
    loader.waitForFinished();
}
