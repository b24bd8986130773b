#include "TestEnvironment.h"
#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString Program = QStringLiteral(VORNIK_BINARY_DIR "/src/app/vornik");

bool WaitUntil(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(15000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

} // namespace

class ProgramStart : public ::testing::Test {
protected:
    void TearDown() override { QLocalServer::removeServer(SingleInstance().ServerName()); }

    TestEnvironment env_;
};

TEST_F(ProgramStart, SecondStartEndsAndLeavesTheFirstRunning) {
    QProcess first;
    first.start(Program, {});
    ASSERT_TRUE(first.waitForStarted());
    // Once it listens, the first instance holds the lock.
    ASSERT_TRUE(WaitUntil([] {
        QLocalSocket probe;
        probe.connectToServer(SingleInstance().ServerName());
        return probe.waitForConnected(100);
    }));

    QProcess second;
    second.start(Program, {});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
}

TEST_F(ProgramStart, RegistrationRunEndsBeforeTheDataModuleExists) {
    for (const QString& registration : {QStringLiteral("/REGSERVER"), QStringLiteral("-unregserver")}) {
        ASSERT_TRUE(QDir(env_.Home()).removeRecursively());
        QProcess run;
        run.start(Program, {registration});
        ASSERT_TRUE(run.waitForFinished(15000)) << registration.toStdString();
        EXPECT_EQ(run.exitCode(), 0);
        EXPECT_FALSE(QDir(env_.Home()).exists()) << registration.toStdString();
    }
}
