// The beacon schedule in the running program: the window follows the beacon
// on the chosen frequency, keeps the rig on it in CW and gives the rig back
// its frequency and mode when it closes.
#include "ProgramFixture.h"
#include "RigctldServer.h"
#include "app/BeaconCommands.h"
#include "app/MainWindowArranger.h"
#include "cluster/TfmMap.h"
#include "cluster/WorldMapWidget.h"
#include "cluster/beacons/BeaconSchedule.h"
#include "cluster/beacons/TfmBeacon.h"
#include "platform/TerminationSignals.h"
#include "app/TerminationClose.h"
#include "station/StationModule.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/RigX.h"
#include "station/rig/TfmOmniRig.h"

#include <QTcpSocket>
#include <QTest>

#include <csignal>

namespace {

class BeaconProgramTest : public ProgramFixture {
protected:
    // The program with rig 1 online and tuned by the operator to hz in USB.
    RigX& StartWithTheRigAt(RigctldServer& server, int hz) {
        StartProgramWithRigOnline(server.Address());
        RigX& rig = Rig1();
        TfmOmniRig& panel = program_->Station()->Panel();
        panel.SetRigMode(QStringLiteral("USB"));
        panel.SetRigFrequency(OmniRigParam::FREQ, hz);
        EXPECT_TRUE(QTest::qWaitFor([&] { return adm_->RigFrequency == hz && rig.Mode() == OmniRigParam::USB; }, 10000));
        return rig;
    }
};

TEST_F(BeaconProgramTest, TheRigFollowsTheChosenFrequencyInCwAndIsGivenBackOnClose) {
    RigctldServer server;
    ASSERT_TRUE(server.Start());
    RigX& rig = StartWithTheRigAt(server, 7074000);
    ASSERT_FALSE(HasFailure());

    window_->FormStorage1().SaveValue("TfmBeacon", "cbTranceiver_Checked", true);
    QAction* item = MenuItem("Beason");
    ASSERT_NE(item, nullptr);
    item->trigger();
    auto* commands = window_->findChild<BeaconCommands*>();
    ASSERT_NE(commands, nullptr);
    TfmBeacon* beacons = commands->Window();
    ASSERT_NE(beacons, nullptr);
    EXPECT_TRUE(beacons->cbTranceiver.isChecked());
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Freq() == 14100000; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Mode() == OmniRigParam::CW_L; }, 10000));
    const QString shown = beacons->Labels[0]->text();
    EXPECT_NE(std::find(BeaconSchedule::Calls.begin(), BeaconSchedule::Calls.end(), shown.toStdString()),
              BeaconSchedule::Calls.end());

    // The followed beacon is on the map.
    ASSERT_GE(beacons->Followed(), 0);
    EXPECT_EQ(window_->Arranger().Map().Globe->DxLabel(),
              BeaconSchedule::Calls[size_t(beacons->Followed())]);

    beacons->SpeedButtons[2]->click();
    EXPECT_EQ(beacons->Band(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Freq() == 21150000; }, 10000));

    beacons->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Freq() == 7074000; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Mode() == OmniRigParam::USB; }, 10000));
}

// What rigctld's rig is set to, asked directly ("f" and "m"): after the
// program ended no link of it is left to ask.
QStringList RigctldAnswers(const RigctldServer& server, const QByteArray& commands) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(server.Port()));
    if (!socket.waitForConnected(kEventWaitMs))
        return {};
    socket.write(commands);
    QByteArray answer;
    while (answer.count('\n') < 3 && socket.waitForReadyRead(kEventWaitMs))
        answer += socket.readAll();
    return QString::fromLatin1(answer).split('\n', Qt::SkipEmptyParts);
}

// However the program ends, the rig the window took over gets its frequency and mode back.
TEST_F(BeaconProgramTest, TheRigIsGivenBackWhenTheProgramEnds) {
    const struct {
        const char* What;
        std::function<void()> End;
    } endings[] = {
        {"Exit", [this] { window_->close(); }},
        {"SIGTERM",
         [this] {
             TerminationSignals termination;
             TerminationClose close(termination, *window_, *window_);
             std::raise(SIGTERM);
             EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->isVisible(); }, 10000));
         }},
    };
    for (const auto& ending : endings) {
        SCOPED_TRACE(ending.What);
        RigctldServer server;
        ASSERT_TRUE(server.Start());
        RigX& rig = StartWithTheRigAt(server, 7012000);
        ASSERT_FALSE(HasFailure());
        window_->FormStorage1().SaveValue("TfmBeacon", "cbTranceiver_Checked", true);
        MenuItem("Beason")->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Freq() == 14100000 && rig.Mode() == OmniRigParam::CW_L; }, 10000));

        ending.End();
        EXPECT_FALSE(window_->isVisible());
        StopProgram();
        const QStringList answers = RigctldAnswers(server, "f\nm\n");
        ASSERT_GE(answers.size(), 2) << answers.join('|').toStdString();
        EXPECT_EQ(answers[0], "7012000");
        EXPECT_EQ(answers[1], "USB");
    }
}

} // namespace
