/*
 * Starts real programs such as touch, sh and sleep, and checks how they are launched, found in the
 * process list and followed through stop and end; one test asks a local UDP server for the time.
 * Exit codes arrive through callbacks that need a running event loop, so the tests wait with
 * QTest::qWaitFor instead of looking once. Programs that would sleep for a minute are killed and
 * waited for, because an ended process stays in the process table until its parent has reaped it.
 */
#include "platform/ProcessHelpers.h"
#include "TestEnvironment.h"
#include "platform/ClockSync.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkDatagram>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QUdpSocket>
#include <QtEndian>

#include <gtest/gtest.h>

#include <optional>

#include <csignal>

TEST(ProcessHelpers, RunProgramStartsWithoutShell) {
    TestEnvironment env;
    // One legal file name made of characters a shell acts on.
    const QString marker = env.Home() + "ran; touch injected $(touch injected2)";
    QString error;
    std::optional<int> exitCode;
    // The quotes keep the name with its blanks together as a single argument.
    ASSERT_TRUE(RunProgram("touch \"" + marker + "\"", &error, [&](int code) { exitCode = code; }))
        << error.toStdString();
    EXPECT_FALSE(exitCode.has_value()) << "the caller goes on while the program runs";
    ASSERT_TRUE(QTest::qWaitFor([&] { return exitCode.has_value(); }, 10000));
    EXPECT_EQ(*exitCode, 0);
    EXPECT_TRUE(QFile::exists(marker));
    // Inside double quotes a shell would still expand $( ) and create injected2; given the text
    // without the quotes, it would also run the part after the semicolon and create injected.
    EXPECT_FALSE(QFile::exists("injected"));
    EXPECT_FALSE(QFile::exists("injected2"));

    EXPECT_FALSE(RunProgram(env.Home() + "no-such-program", &error, [](int) {}));
    EXPECT_FALSE(error.isEmpty());
    // A command of blanks holds no program to start.
    EXPECT_FALSE(RunProgram("   ", &error));
}

TEST(ProcessHelpers, ShellExecuteAndWaitGivesTheExitCode) {
    // -1 marks that the callback has not run; 3 differs from that and from the usual 0 and 1.
    int exitCode = -1;
    EXPECT_TRUE(ShellExecuteAndWait("sh", "-c \"exit 3\"", [&](int code) { exitCode = code; }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return exitCode != -1; }, 10000));
    EXPECT_EQ(exitCode, 3);
    // A program that cannot start gives false and never an exit code.
    exitCode = -1;
    EXPECT_FALSE(ShellExecuteAndWait("/no/such/program", "", [&](int code) { exitCode = code; }));
    // Gives a wrongly queued callback the chance to run; without this the next check could pass
    // just because nothing had been delivered yet.
    QCoreApplication::processEvents();
    EXPECT_EQ(exitCode, -1);
}

TEST(ProcessHelpers, OwnProcessIsListed) {
    const QString ownName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    bool found = false;
    for (const RunningProcess& process : ListRunningProcesses()) {
        // Matched by process id, as other processes may carry the same name.
        if (process.Pid == QCoreApplication::applicationPid()) {
            found = true;
            EXPECT_EQ(process.ExeName, ownName);
        }
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(IsProgramRunning(ownName.toUpper()));
    EXPECT_FALSE(IsProgramRunning("no-such-program"));
}

TEST(ClockSync, SntpAnswerFromALocalServer) {
    QUdpSocket server;
    // Port 0 lets the system pick a free port, which the query below reads from localPort().
    ASSERT_TRUE(server.bind(QHostAddress::LocalHost, 0));
    const QDateTime serverTime(QDate(2026, 3, 1), QTime(12, 30, 15, 500), Qt::UTC);
    QObject::connect(&server, &QUdpSocket::readyRead, [&] {
        // One readyRead may stand for several datagrams, so the queue is emptied.
        while (server.hasPendingDatagrams()) {
            const QNetworkDatagram request = server.receiveDatagram();
            QByteArray answer(48, '\0');
            answer[0] = 0x1C; // version 3, server mode
            const qint64 ms = serverTime.toMSecsSinceEpoch();
            // SNTP counts seconds from 1900, which is 2208988800 seconds before the Unix epoch.
            // The transmit time sits at byte 40: four bytes of seconds, then four of fraction,
            // both big-endian.
            qToBigEndian<quint32>(quint32(ms / 1000 + 2208988800LL), answer.data() + 40);
            // The fraction counts in units of 1/2^32 second: 500 ms gives 500 * 4294967296 / 1000
            // = 2147483648, exactly half the range. The product needs 64 bits.
            qToBigEndian<quint32>(quint32((ms % 1000) * 4294967296LL / 1000), answer.data() + 44);
            server.writeDatagram(request.makeReply(answer));
        }
    });
    // The answer is handled while the client waits, so serve from a second thread's loop.
    QThread thread;
    // An object can be moved only from the thread it lives in, so this comes before the other loop
    // starts. The lambda then runs in that thread.
    server.moveToThread(&thread);
    thread.start();
    const std::optional<QDateTime> time = QuerySntpTime("127.0.0.1", server.localPort(), 2000);
    // The thread has to end before the ASSERT below can leave the test: the lambda uses locals by
    // reference, and a QThread must not be destroyed while it runs.
    thread.quit();
    thread.wait();
    ASSERT_TRUE(time.has_value());
    EXPECT_LE(std::abs(time->msecsTo(serverTime)), 50);

    // Bound but never read, so the request reaches an open port and gets no answer; the 200 ms
    // limit has to end the wait.
    QUdpSocket silent;
    ASSERT_TRUE(silent.bind(QHostAddress::LocalHost, 0));
    EXPECT_FALSE(QuerySntpTime("127.0.0.1", silent.localPort(), 200).has_value());
    EXPECT_FALSE(QuerySntpTime("", 123, 200).has_value());
}

// A Windows program under Wine runs Wine's loader; only its command line names it.
TEST(ProcessHelpers, ProgramUnderWineIsFoundByItsCommandName) {
    // The name starts after the last separator of either kind, as a path under Wine may mix both.
    EXPECT_EQ(CommandProgramName("C:\\Program Files\\ROS\\ROS.exe"), "ROS.exe");
    EXPECT_EQ(CommandProgramName("/opt/wine/bin/wine-preloader"), "wine-preloader");
    EXPECT_EQ(CommandProgramName("Z:\\home/op/ROS.exe"), "ROS.exe");
    EXPECT_EQ(CommandProgramName("ROS.exe"), "ROS.exe");

    QProcess loader;
    // exec -a gives sleep a false command name, so its executable and its command line disagree as
    // they do under Wine. As exec replaces bash, kill() below hits the sleeping process itself.
    loader.start("bash", {"-c", "exec -a 'C:\\Program Files\\ROS\\ROS.exe' sleep 60"});
    ASSERT_TRUE(loader.waitForStarted());
    // waitForStarted may return while bash is still there, before the exec, hence the polling.
    EXPECT_TRUE(QTest::qWaitFor([] { return IsProgramRunning("ros.exe"); }, 10000));
    // The whole file name has to match, extension included.
    EXPECT_FALSE(IsProgramRunning("ROS"));
    loader.kill();
    loader.waitForFinished();
    EXPECT_FALSE(IsProgramRunning("ros.exe"));
}

// A script runs as its interpreter ("/bin/sh <path>"): only its own path in
// the command line tells that it runs; another file of the same name does not.
TEST(ProcessHelpers, AScriptIsFoundByItsOwnPathInItsInterpretersCommandLine) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir(folder.path()).mkdir("other"));
    const QString script = folder.filePath("tool.sh");
    const QString namesake = folder.filePath("other/tool.sh");
    for (const QString& path : {script, namesake}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\nsleep 60\n");
        // Linux refuses to execute a file that is still open for writing, and closing also flushes
        // the text.
        file.close();
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    }
    EXPECT_FALSE(IsProgramFileRunning(script));
    QProcess running;
    running.setWorkingDirectory(folder.path());
    running.start(script, {});
    ASSERT_TRUE(running.waitForStarted());
    EXPECT_TRUE(QTest::qWaitFor([&] { return IsProgramFileRunning(script); }, 10000));
    EXPECT_FALSE(IsProgramRunning("tool.sh")) << "its executable is the interpreter";
    // Same file name in another folder, so a match by name alone would fail here.
    EXPECT_FALSE(IsProgramFileRunning(namesake));
    running.kill();
    running.waitForFinished();
    EXPECT_FALSE(IsProgramFileRunning(script));
}

// A process that sleeps runs; SIGSTOP stops it until SIGCONT; once ended and
// reaped it is gone.
TEST(ProcessHelpers, StateOfAProcessFollowsStopContinueAndEnd) {
    QProcess sleeper;
    sleeper.start("sleep", {"60"});
    ASSERT_TRUE(sleeper.waitForStarted());
    const qint64 pid = sleeper.processId();
    EXPECT_EQ(StateOfProcess(pid), ProcessRunState::Running);
    ASSERT_EQ(::kill(pid_t(pid), SIGSTOP), 0);
    // kill() returns before the signal has necessarily taken effect, so the state is polled.
    EXPECT_TRUE(QTest::qWaitFor([pid] { return StateOfProcess(pid) == ProcessRunState::Stopped; }, 10000));
    ASSERT_EQ(::kill(pid_t(pid), SIGCONT), 0);
    EXPECT_TRUE(QTest::qWaitFor([pid] { return StateOfProcess(pid) == ProcessRunState::Running; }, 10000));
    sleeper.kill();
    // This reaps the process; until then its id would still be listed as a zombie.
    ASSERT_TRUE(sleeper.waitForFinished());
    EXPECT_EQ(StateOfProcess(pid), ProcessRunState::Gone);
}

// The state letter follows the last ")": a command name may hold ") " itself.
TEST(ProcessHelpers, StateOfAProcessIsReadAfterItsWholeCommandName) {
    struct Case {
        const char* stat;
        ProcessRunState state;
    };
    // In "42 (a) T (b) R" the command name is "a) T (b". Reading after the first ")" would give T
    // and thus Stopped; after the last it gives R. A small t, stopped by a tracer, counts as
    // Stopped, while a zombie or a line with no closing bracket counts as Gone.
    const Case cases[] = {
        {"42 (vornik) S 1 42 42 0 -1", ProcessRunState::Running},
        {"42 (a) T (b) R 1 42", ProcessRunState::Running},
        {"42 (a) R (b) T 1 42", ProcessRunState::Stopped},
        {"42 (gdb target) t 1 42", ProcessRunState::Stopped},
        {"42 (vornik) Z 1 42", ProcessRunState::Gone},
        {"42 (vornik", ProcessRunState::Gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stat);
        // Stands in for /proc, with one folder for process 42 and none for 43.
        QTemporaryDir proc;
        ASSERT_TRUE(QDir(proc.path()).mkdir("42"));
        QFile stat(proc.path() + "/42/stat");
        ASSERT_TRUE(stat.open(QIODevice::WriteOnly));
        stat.write(c.stat);
        stat.close();
        EXPECT_EQ(StateOfProcess(42, proc.path()), c.state);
        EXPECT_EQ(StateOfProcess(43, proc.path()), ProcessRunState::Gone);
    }
}
