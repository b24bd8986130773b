#include "TestEnvironment.h"
#include "platform/OutsideMessageServer.h"
#include "platform/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>

namespace {

const QString Program = QStringLiteral(VORNIK_BINARY_DIR "/src/app/vornik");

bool WaitUntil(const std::function<bool()>& condition) {
    // A start on a loaded machine may take long: the wait ends on the event, the limit only on a hang.
    const QDeadlineTimer deadline(60000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Every folder and file under root that other users may enter or read, with its mode.
QStringList OpenToOthers(const QString& root) {
    QStringList open;
    QDirIterator entries(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
    while (entries.hasNext()) {
        const QString path = entries.next();
        struct stat info {};
        if (::lstat(QFile::encodeName(path).constData(), &info) == 0 && !S_ISLNK(info.st_mode) &&
            (info.st_mode & 077) != 0)
            open << QStringLiteral("%1 %2").arg(path).arg(info.st_mode & 0777, 3, 8, QLatin1Char('0'));
    }
    return open;
}

// The main window exists once the outside-program socket listens.
bool MainWindowUp() {
    return WaitUntil([] {
        QLocalSocket probe;
        probe.connectToServer(OutsideMessageServer::DefaultName());
        return probe.waitForConnected(100);
    });
}

// Once it listens on its single-instance socket, a start holds the lock.
bool HoldsTheLock() {
    return WaitUntil([] {
        QLocalSocket probe;
        probe.connectToServer(SingleInstance().ServerName());
        return probe.waitForConnected(100);
    });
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
    ASSERT_TRUE(HoldsTheLock());

    QProcess second;
    second.start(Program, {});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();
}

// Two starts at the same moment, on a new data folder and on one in use: the
// one that does not get the lock waits for the other's start-up, hands over
// and ends; no box says that a healthy instance does not answer.
TEST_F(ProgramStart, TwoStartsAtOnceLeaveOneProgramAndNoBox) {
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        QProcess starts[2];
        for (QProcess& start : starts)
            start.start(Program, {});
        for (QProcess& start : starts)
            ASSERT_TRUE(start.waitForStarted());
        int ended = -1;
        ASSERT_TRUE(WaitUntil([&] {
            for (int i = 0; i < 2; ++i)
                if (starts[i].waitForFinished(20))
                    ended = i;
            return ended >= 0;
        }));
        QProcess& second = starts[ended];
        QProcess& first = starts[1 - ended];
        const QByteArray said = second.readAllStandardError();
        EXPECT_EQ(second.exitCode(), 0) << said.toStdString();
        EXPECT_FALSE(said.contains("does not answer")) << said.toStdString();
        EXPECT_TRUE(MainWindowUp());
        EXPECT_EQ(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }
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

TEST_F(ProgramStart, ATerminationSignalClosesAsExitDoesAndWhatTheProgramMadeIsPrivate) {
    QProcess program;
    program.start(Program, {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(MainWindowUp());
    ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // The close query ran: the entry fields are kept for outside programs
    // (the settings files take their names' case as found, ".INI" when new).
    EXPECT_EQ(QDir(env_.Home()).entryList({QStringLiteral("vovov.ini")}, QDir::Files).size(), 1);
    EXPECT_EQ(OpenToOthers(env_.Home()), QStringList());
    EXPECT_EQ(OpenToOthers(env_.Config()), QStringList());
}

// A normal start writes no step timings, notes or ALSA messages to the terminal; the logging rule brings them back.
TEST_F(ProgramStart, ANormalStartIsQuietAndTheLoggingRuleShowsTheStepTimings) {
    struct Case {
        const char* rules; // QT_LOGGING_RULES, unset when null
        bool timings;
    };
    const Case cases[] = {{nullptr, false}, {"vornik.*=true", true}};
    for (const Case& c : cases) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("QT_LOGGING_RULES"));
        if (c.rules)
            environment.insert(QStringLiteral("QT_LOGGING_RULES"), QString::fromLatin1(c.rules));
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(Program, {});
        ASSERT_TRUE(program.waitForStarted());
        ASSERT_TRUE(MainWindowUp());
        ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
        ASSERT_TRUE(program.waitForFinished(60000));
        const QByteArray said = program.readAllStandardError();
        const QRegularExpression timing(QStringLiteral(R"(vornik\.app: Step "[^"]*": \d+ ms)"));
        EXPECT_EQ(QString::fromUtf8(said).contains(timing), c.timings) << said.toStdString();
        if (!c.timings) {
            EXPECT_FALSE(said.contains("ALSA")) << said.toStdString();
        }
    }
}

TEST_F(ProgramStart, ASecondStartWhileTheFirstIsStoppedSaysAnotherInstanceHoldsTheLog) {
    QProcess first;
    first.start(Program, {});
    ASSERT_TRUE(first.waitForStarted());
    ASSERT_TRUE(HoldsTheLock());
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);

    QProcess second;
    second.start(Program, {});
    ASSERT_TRUE(second.waitForStarted());
    QByteArray said;
    ASSERT_TRUE(WaitUntil([&] {
        second.waitForReadyRead(50);
        said += second.readAllStandardError();
        return said.contains("Another instance of the program (process " +
                             QByteArray::number(first.processId()) + ") holds the log but does not answer");
    })) << said.toStdString();
    // Its box waits for the operator; the first instance goes on untouched.
    EXPECT_EQ(second.state(), QProcess::Running);
    second.kill();
    second.waitForFinished();
    ::kill(pid_t(first.processId()), SIGCONT);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

TEST_F(ProgramStart, ABoxRaisedWhileATerminationSignalClosesTheProgramDoesNotWaitForAPerson) {
    QProcess program;
    program.start(Program, {});
    ASSERT_TRUE(program.waitForStarted());
    ASSERT_TRUE(MainWindowUp());
    // The main settings file cannot be written any more: the close raises a box.
    const QStringList settings = QDir(env_.Home()).entryList({QStringLiteral("vornik.ini")}, QDir::Files);
    ASSERT_EQ(settings.size(), 1);
    ASSERT_TRUE(QFile::remove(env_.Home() + settings.first()));
    ASSERT_TRUE(QDir(env_.Home()).mkdir(settings.first()));
    ASSERT_EQ(::kill(pid_t(program.processId()), SIGTERM), 0);
    ASSERT_TRUE(program.waitForFinished(60000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    const QByteArray log = program.readAllStandardError();
    EXPECT_TRUE(log.contains("Dismissed at the end of the session: Settings were not saved."))
        << log.toStdString();
}
