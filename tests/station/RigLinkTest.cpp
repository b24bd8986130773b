#include "RigctldServer.h"
#include "station/rig/HamlibModelList.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/RigWorker.h"
#include "station/rig/RigX.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <latch>
#include <string>
#include <thread>

using namespace OmniRigParam;

namespace {

constexpr int kWaitMs = 10000;

RigSettings Dummy() {
    return RigSettings{.Model = DummyRigModel(), .Port = {}, .SerialSpeed = 0, .PollIntervalMs = 100, .PttType = {}};
}

// Hamlib waits one poll interval for each answer: a second leaves room for a
// busy machine, so a slow answer is not taken for a rig gone away.
RigSettings Net(const RigctldServer& server) {
    return RigSettings{
        .Model = NetRigctlModel(), .Port = server.Address(), .SerialSpeed = 0, .PollIntervalMs = 1000, .PttType = {}};
}

// The rig changed by another program on the same rigctld.
bool SetOnServer(const RigctldServer& server, const QStringList& command) {
    QProcess rigctl;
    rigctl.start(QStringLiteral("rigctl"), QStringList{"-m", "2", "-r", server.Address()} + command);
    return rigctl.waitForFinished(kWaitMs) && rigctl.exitCode() == 0;
}

} // namespace

// The in-process dummy rig: connect, read, write, and the events in their order.
TEST(RigLink, DummyRigConnectsReadsAndFollowsWrites) {
    RigX rig(1);
    QStringList events;
    QObject::connect(&rig, &RigX::RigTypeChange, [&](int n) { events << QStringLiteral("type %1").arg(n); });
    QObject::connect(&rig, &RigX::StatusChange, [&](int n) { events << QStringLiteral("status %1").arg(n); });
    QObject::connect(&rig, &RigX::ParamsChange,
                     [&](int n, int) { events << QStringLiteral("params %1").arg(n); });
    rig.Start(Dummy());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Status() == int(RigStatus::Online); }, kWaitMs));
    EXPECT_EQ(events.mid(0, 3), (QStringList{"type 1", "status 1", "params 1"}));
    EXPECT_EQ(rig.RigType(), QString("Dummy"));
    EXPECT_EQ(rig.StatusStr(), QString("On-line"));
    EXPECT_GT(rig.Freq(), 0);
    EXPECT_NE(rig.Mode() & AllModes, 0);
    EXPECT_TRUE(rig.ReadableParams() & FREQ);
    EXPECT_EQ(rig.WriteableParams() & (FREQ | USB | LSB | CW_U), FREQ | USB | LSB | CW_U);

    QSignalSpy params(&rig, &RigX::ParamsChange);
    rig.SetFreq(14074000);
    rig.SetMode(DIG_U);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Freq() == 14074000 && rig.Mode() == DIG_U; }, kWaitMs));
    int changed = 0;
    for (const QList<QVariant>& p : params)
        changed |= p.at(1).toInt();
    EXPECT_EQ(changed & (FREQ | DIG_U), FREQ | DIG_U);

    rig.SetVfo(VFOB);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Vfo() == VFOBB; }, kWaitMs));
    rig.SetVfo(VFOAB);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Vfo() == VFOAB && rig.Split() == SPLITON; }, kWaitMs));

    rig.Stop();
    EXPECT_EQ(rig.Status(), int(RigStatus::NotConfigured));
    EXPECT_TRUE(rig.RigType().isEmpty());
}

TEST(RigLink, RigWithoutModelIsNotConfigured) {
    RigX rig(2);
    rig.Start(RigSettings{});
    QTest::qWait(300);
    EXPECT_EQ(rig.Status(), int(RigStatus::NotConfigured));
    EXPECT_EQ(rig.Freq(), 0);
}

// A rigctld on the network: the values follow the rig, survive the server's
// death unchanged, and come back when it is started again.
TEST(RigLink, RigctldKilledKeepsLastValuesAndReconnects) {
    RigctldServer server;
    ASSERT_TRUE(server.Start());
    RigX rig(1);
    rig.Start(Net(server));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Status() == int(RigStatus::Online); }, kWaitMs));
    EXPECT_EQ(rig.RigType(), QString("NET rigctl"));

    // Another program tunes the rig; the value arrives.
    ASSERT_TRUE(SetOnServer(server, {"F", "7074000", "M", "USB", "2400"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Freq() == 7074000 && rig.Mode() == USB; }, kWaitMs));

    // Our own write goes through the server.
    rig.SetFreq(21074000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Freq() == 21074000; }, kWaitMs));

    QSignalSpy params(&rig, &RigX::ParamsChange);
    server.Kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Status() == int(RigStatus::NotResponding); }, kWaitMs));
    EXPECT_EQ(rig.StatusStr(), QString("Rig is not responding"));
    QTest::qWait(500);
    EXPECT_EQ(rig.Status(), int(RigStatus::NotResponding));
    EXPECT_EQ(rig.Freq(), 21074000);
    EXPECT_EQ(rig.Mode(), USB);
    EXPECT_EQ(params.count(), 0) << "no value may change while the rig is away";

    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Status() == int(RigStatus::Online); }, kWaitMs));
    // The new server's rig is read afresh.
    ASSERT_TRUE(SetOnServer(server, {"F", "3573000"}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Freq() == 3573000; }, kWaitMs));
}

// What rigctld's rig is set to, asked by another program ("f" then "m").
QStringList AskServer(const RigctldServer& server) {
    QProcess rigctl;
    rigctl.start(QStringLiteral("rigctl"), QStringList{"-m", "2", "-r", server.Address(), "f", "m"});
    if (!rigctl.waitForFinished(kWaitMs))
        return {};
    return QString::fromLatin1(rigctl.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The last commands before the program ends (the rig given back its frequency
// and mode) reach the rig even when the link closes right after them.
TEST(RigLink, CommandsQueuedJustBeforeTheEndReachTheRig) {
    RigctldServer server;
    ASSERT_TRUE(server.Start());
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        const int hz = 7010000 + round * 1000;
        {
            RigX rig(1);
            rig.Start(Net(server));
            ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Status() == int(RigStatus::Online); }, kWaitMs));
            rig.SetMode(round % 2 ? LSB : USB);
            // The rig's thread is at work on the first command while the rest are queued.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            rig.SetFreq(hz);
            rig.Stop();
        }
        const QStringList answers = AskServer(server);
        ASSERT_GE(answers.size(), 2) << answers.join('|').toStdString();
        EXPECT_EQ(answers[0].toStdString(), std::to_string(hz));
        EXPECT_EQ(answers[1].toStdString(), round % 2 ? "LSB" : "USB");
    }
}

// Hamlib switches LC_NUMERIC to "C" and back around the numbers it parses,
// keeping the old name, which the switch frees unless it is "C" (the address
// sanitizer sees the freed name read). Two rigs opening at once on their own
// threads, from a numeric locale whose name lives on the heap as a user's does.
// Now and then an open over the network fails in Hamlib on a busy machine; a
// rig's worker opens again at its next poll, so each round may try again.
TEST(RigLink, TwoRigsOpeningAtOnceTakeTurnsInHamlib) {
    RigctldServer server;
    ASSERT_TRUE(server.Start());
    const std::string numeric = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "C.UTF-8"), nullptr);
    constexpr int kRounds = 25;
    std::latch ready(2);
    constexpr int kTries = 3;
    std::array<int, 2> online{};
    std::array<QString, 2> errors;
    const auto openAndRead = [&](int& count, QString& lastError) {
        HamlibRig rig;
        ready.arrive_and_wait();
        for (int i = 0; i < kRounds; ++i) {
            for (int attempt = 0; attempt < kTries; ++attempt) {
                QString error;
                RigSnapshot reading;
                reading.ReadableParams = FREQ | AllModes;
                const bool read = rig.Open(Net(server), error) == RigStatus::Online && rig.Read(reading, error);
                rig.Close();
                if (read) {
                    ++count;
                    break;
                }
                lastError = error;
            }
        }
    };
    std::thread first(openAndRead, std::ref(online[0]), std::ref(errors[0]));
    std::thread second(openAndRead, std::ref(online[1]), std::ref(errors[1]));
    first.join();
    second.join();
    std::setlocale(LC_NUMERIC, numeric.c_str());
    EXPECT_EQ(online, (std::array<int, 2>{kRounds, kRounds}))
        << errors[0].toStdString() << " / " << errors[1].toStdString();
}

// A rig without a model, or with one Hamlib lacks, is never polled: an idle
// program with no rig set up does not wake for it.
TEST(RigLink, OnlyAConfiguredRigIsPolled) {
    struct Case {
        const char* name;
        int model;
        bool polled;
    };
    for (const Case& c : {Case{"no model", 0, false}, Case{"a model Hamlib lacks", 987654, false},
                          Case{"the dummy rig", DummyRigModel(), true}}) {
        SCOPED_TRACE(c.name);
        RigWorker worker(1);
        QSignalSpy snapshots(&worker, &RigWorker::SnapshotTaken);
        RigSettings settings = Dummy();
        settings.Model = c.model;
        worker.Start(settings);
        EXPECT_EQ(worker.IsPolling(), c.polled);
        ASSERT_EQ(snapshots.count(), 1);
        const auto status = snapshots.first().at(0).value<RigSnapshot>().Status;
        EXPECT_EQ(status, c.polled ? RigStatus::Online : RigStatus::NotConfigured);
        worker.Stop();
        EXPECT_FALSE(worker.IsPolling());
    }
}
