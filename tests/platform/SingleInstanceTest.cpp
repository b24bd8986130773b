#include "platform/SingleInstance.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLockFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Reads the helper's output until `line` shows up or the process stops talking.
bool WaitForLine(QProcess& process, const QByteArray& line) {
    QByteArray seen;
    while (!seen.contains(line)) {
        if (!process.waitForReadyRead(10000))
            return false;
        seen += process.readAllStandardOutput();
    }
    return true;
}

std::unique_ptr<QProcess> StartHelper() {
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral(SINGLE_INSTANCE_HELPER));
    process->start();
    process->waitForStarted();
    return process;
}

struct RunToEnd {
    int exitCode;
    QByteArray output;
};

RunToEnd RunHelperToEnd() {
    auto process = StartHelper();
    process->waitForFinished(15000);
    return {process->exitCode(), process->readAllStandardOutput()};
}

} // namespace

class SingleInstanceProcesses : public ::testing::Test {
protected:
    // Killed helpers leave their socket behind; do not litter the temp folder.
    void TearDown() override { QLocalServer::removeServer(SingleInstance().ServerName()); }

    TestEnvironment env_;
};

TEST_F(SingleInstanceProcesses, SecondStartHandsOverAndEnds) {
    auto first = StartHelper();
    ASSERT_TRUE(WaitForLine(*first, "first"));

    const RunToEnd second = RunHelperToEnd();
    EXPECT_EQ(second.exitCode, 3);
    EXPECT_TRUE(second.output.contains("already running"));
    EXPECT_TRUE(WaitForLine(*first, "restore"));

    first->kill();
    first->waitForFinished();
}

TEST_F(SingleInstanceProcesses, LockOfAKilledRunDoesNotBlockTheNextStart) {
    auto crashed = StartHelper();
    ASSERT_TRUE(WaitForLine(*crashed, "first"));
    crashed->kill(); // SIGKILL: no clean-up of the lock file or the socket
    crashed->waitForFinished();
    ASSERT_TRUE(QFile::exists(SingleInstance().LockFilePath()));

    auto next = StartHelper();
    ASSERT_TRUE(WaitForLine(*next, "first"));
    // The new first instance listens again where the dead socket was.
    EXPECT_EQ(RunHelperToEnd().exitCode, 3);
    EXPECT_TRUE(WaitForLine(*next, "restore"));

    next->kill();
    next->waitForFinished();
}

TEST_F(SingleInstanceProcesses, AfterACleanEndTheNextStartIsFirstAgain) {
    {
        SingleInstance instance;
        ASSERT_FALSE(instance.CheckSingleInstance());
    }
    auto next = StartHelper();
    EXPECT_TRUE(WaitForLine(*next, "first"));
    next->kill();
    next->waitForFinished();
}

TEST(SingleInstance, HungFirstInstanceDoesNotHangTheSecond) {
    TestEnvironment env;
    SingleInstance probe;
    // A first instance that holds the lock and a listening socket but never
    // answers: no event loop runs here while the second start waits.
    QLockFile lock(probe.LockFilePath());
    QDir().mkpath(QFileInfo(probe.LockFilePath()).path());
    ASSERT_TRUE(lock.tryLock(0));
    QLocalServer hung;
    ASSERT_TRUE(hung.listen(probe.ServerName()));

    SingleInstance second;
    EXPECT_TRUE(second.CheckSingleInstance(300));
}

TEST(SingleInstance, ProfilesInOtherSettingsFoldersDoNotMeet) {
    TestEnvironment a;
    SingleInstance first;
    const QString firstServer = first.ServerName();
    ASSERT_FALSE(first.CheckSingleInstance());

    TestEnvironment b;
    SingleInstance other;
    EXPECT_NE(other.ServerName(), firstServer);
    EXPECT_FALSE(other.CheckSingleInstance());
}
