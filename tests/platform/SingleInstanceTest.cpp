#include "platform/SingleInstance.h"
#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads the helper's output until `line` shows up or the process stops talking.
bool WaitForLine(QProcess& process, const QByteArray& line) {
    // What came while the test waited on something else counts too.
    QByteArray seen = process.readAllStandardOutput();
    while (!seen.contains(line)) {
        if (!process.waitForReadyRead(kEventWaitMs))
            return false;
        seen += process.readAllStandardOutput();
    }
    return true;
}

// arguments: the reply time-out, the start-up wait and the busy start (milliseconds).
std::unique_ptr<QProcess> StartHelper(const QStringList& arguments = {}) {
    auto process = std::make_unique<QProcess>();
    process->setProgram(QStringLiteral(SINGLE_INSTANCE_HELPER));
    process->setArguments(arguments);
    process->start();
    process->waitForStarted();
    return process;
}

struct RunToEnd {
    int exitCode;
    QByteArray output;
};

RunToEnd RunHelperToEnd(const QStringList& arguments = {}) {
    auto process = StartHelper(arguments);
    process->waitForFinished(kEventWaitMs);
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

// Two starts at the same moment: the one that wins the lock is still busy with
// its start-up, serving no event, for far longer than a reply may take; the
// other waits for it, hands over and ends.
TEST_F(SingleInstanceProcesses, TwoStartsAtOnceLeaveOneInstanceThatCameForward) {
    const QStringList busyStart = {"100", "30000", "400"};
    for (int round = 1; round <= 20; ++round) {
        SCOPED_TRACE(round);
        std::unique_ptr<QProcess> starts[] = {StartHelper(busyStart), StartHelper(busyStart)};
        QProcess* first = nullptr;
        QProcess* second = nullptr;
        // The one still running after the other ended is the first.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (int i = 0; i < 2; ++i)
                    if (starts[i]->state() == QProcess::NotRunning) {
                        second = starts[i].get();
                        first = starts[1 - i].get();
                        return true;
                    }
                return false;
            },
            kEventWaitMs));
        const QByteArray said = second->readAllStandardOutput();
        EXPECT_EQ(second->exitCode(), 3) << said.toStdString();
        EXPECT_TRUE(said.contains("already running")) << said.toStdString();
        EXPECT_EQ(first->state(), QProcess::Running);
        EXPECT_TRUE(WaitForLine(*first, "restore"));
        first->kill();
        first->waitForFinished();
    }
}

// The start-up wait is for a holder that runs: a stopped one gets the reply
// time-out only and is named, and one that ends before it answered leaves
// the lock to the waiting start.
TEST_F(SingleInstanceProcesses, AHolderThatIsStoppedIsNamedAndOneThatEndsLeavesTheLock) {
    auto stopped = StartHelper();
    ASSERT_TRUE(WaitForLine(*stopped, "first"));
    ASSERT_EQ(::kill(pid_t(stopped->processId()), SIGSTOP), 0);
    // A start-up wait longer than the test may take: only the reply time-out ends this one.
    const RunToEnd second = RunHelperToEnd({"300", "600000"});
    EXPECT_EQ(second.exitCode, 4) << second.output.toStdString();
    ::kill(pid_t(stopped->processId()), SIGCONT);
    stopped->kill();
    stopped->waitForFinished();

    auto busy = StartHelper({"300", "30000", "60000"});
    ASSERT_TRUE(WaitForLine(*busy, "first"));
    auto waiting = StartHelper({"300", "30000"});
    // Still waiting well past its reply time-out, as the holder runs.
    QTest::qWait(1000);
    ASSERT_EQ(waiting->state(), QProcess::Running);
    busy->kill();
    busy->waitForFinished();
    EXPECT_TRUE(WaitForLine(*waiting, "first"));
    EXPECT_EQ(RunHelperToEnd().exitCode, 3);
    EXPECT_TRUE(WaitForLine(*waiting, "restore"));
    waiting->kill();
    waiting->waitForFinished();

    // A holder that closes before it listens takes its lock file with it.
    QLockFile closing(SingleInstance().LockFilePath());
    ASSERT_TRUE(closing.tryLock(0));
    auto next = StartHelper({"300", "600000"});
    QTest::qWait(1000);
    ASSERT_EQ(next->state(), QProcess::Running);
    closing.unlock();
    EXPECT_TRUE(WaitForLine(*next, "first"));
    next->kill();
    next->waitForFinished();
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
    EXPECT_TRUE(second.CheckSingleInstance(300, 300));
    EXPECT_FALSE(second.HandOverFailure().isEmpty());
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

namespace {

// Sets an environment variable for the life of a test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name), old_(qgetenv(name)), had_(qEnvironmentVariableIsSet(name)) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_;
};

} // namespace

TEST(SingleInstance, SocketLivesInTheUsersRuntimeFolder) {
    TestEnvironment env;
    QTemporaryDir runtime;
    {
        ScopedEnv set("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        SingleInstance first;
        ASSERT_FALSE(first.CheckSingleInstance());
        EXPECT_EQ(QFileInfo(first.ServerName()).absolutePath(), runtime.path());
        EXPECT_TRUE(QFileInfo(first.ServerName()).exists());
    }
    // Without one: a folder of this user's own that others cannot enter.
    ScopedEnv unset("XDG_RUNTIME_DIR", QByteArray());
    SingleInstance first;
    ASSERT_FALSE(first.CheckSingleInstance());
    const QString folder = QFileInfo(first.ServerName()).absolutePath();
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    struct stat info {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder).constData(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_uid, ::getuid());
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_TRUE(QFileInfo(first.ServerName()).exists());
}

TEST(SingleInstance, AConnectionThatSendsTooLittleIsClosed) {
    TestEnvironment env;
    SingleInstance first;
    first.SetConnectionTimeout(200);
    ASSERT_FALSE(first.CheckSingleInstance());
    QSignalSpy restored(&first, &SingleInstance::RestoreRequested);

    QLocalSocket silent;
    silent.connectToServer(first.ServerName());
    ASSERT_TRUE(silent.waitForConnected(kEventWaitMs));
    silent.write("VORN");
    silent.flush();
    QSignalSpy closed(&silent, &QLocalSocket::disconnected);
    EXPECT_TRUE(closed.wait(kEventWaitMs)) << "the half message holds the connection open";
    EXPECT_EQ(restored.count(), 0);

    // A whole message is still taken; the short time only ever closed the silent one.
    first.SetConnectionTimeout(kEventWaitMs);
    QLocalSocket later;
    later.connectToServer(first.ServerName());
    ASSERT_TRUE(later.waitForConnected(kEventWaitMs));
    later.write("VORNIK_LOG\n");
    later.flush();
    EXPECT_TRUE(restored.wait(kEventWaitMs));
}

TEST_F(SingleInstanceProcesses, WithoutALockFileTheRunningInstanceKeepsItsSocket) {
    // A settings "folder" that is a file: no lock file can be made there.
    const QString blocked = env_.Config() + "blocked";
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ScopedEnv config("XDG_CONFIG_HOME", blocked.toUtf8());

    auto first = StartHelper();
    ASSERT_TRUE(WaitForLine(*first, "first"));
    // The second start hands over instead of taking the first one's socket.
    const RunToEnd second = RunHelperToEnd();
    EXPECT_EQ(second.exitCode, 3) << second.output.toStdString();
    EXPECT_TRUE(WaitForLine(*first, "restore"));

    first->kill();
    first->waitForFinished();
    QLocalServer::removeServer(SingleInstance().ServerName());
}

TEST(SingleInstance, AStartOfAnotherUserIsNotHeard) {
    TestEnvironment env;
    SingleInstance first;
    ASSERT_FALSE(first.CheckSingleInstance());
    // The peer's user comes from the socket itself; here the program expects someone else.
    first.SetAllowedUid(::getuid() + 1);
    QSignalSpy restored(&first, &SingleInstance::RestoreRequested);

    QLocalSocket stranger;
    stranger.connectToServer(first.ServerName());
    ASSERT_TRUE(stranger.waitForConnected(kEventWaitMs));
    QSignalSpy closed(&stranger, &QLocalSocket::disconnected);
    stranger.write("VORNIK_LOG\n");
    stranger.flush();
    EXPECT_TRUE(closed.wait(kEventWaitMs)) << "the program closes the connection";
    EXPECT_EQ(stranger.bytesAvailable(), 0) << "and answers nothing";
    EXPECT_EQ(restored.count(), 0);
}
