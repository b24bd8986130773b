#include "RigctldServer.h"

#include "digimode/macros/MacroFieldProvider.h"
#include "digimode/macros/MacroRunner.h"
#include "digimode/macros/MacroTarget.h"
#include "station/rig/HamlibModelList.h"
#include "station/rig/RigX.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kWaitMs = 10000;

class EntryFields : public MacroFieldProvider {
public:
    QString name = QStringLiteral("Ivan");
    QString qth = QStringLiteral("Minsk");

    QString Text(MacroField field) const override {
        switch (field) {
        case MacroField::Calling: return QStringLiteral("Q1ABC");
        case MacroField::Name: return name;
        case MacroField::Qth: return qth;
        case MacroField::TxPrefix: return QStringLiteral(".");
        default: return {};
        }
    }
    QTime LogTime() const override { return QTime(12, 0); }
    int DxLocalHour() const override { return 12; }
    bool ContestMode() const override { return false; }
    bool UseRst() const override { return false; }
};

// The digital window's side of a macro as a list of what happened; rig
// commands go to a real rig link.
class RecordingTarget : public MacroTarget {
public:
    QStringList steps;
    RigX* rig = nullptr;
    bool cat = true;

    void StopAutoCq() override { steps << QStringLiteral("StopAutoCq"); }
    void SplitOff() override { steps << QStringLiteral("SplitOff"); }
    void AskSplit() override { steps << QStringLiteral("AskSplit"); }
    void SetCqCalled(bool) override {}
    void SetQslQueued() override { steps << QStringLiteral("Queued"); }
    void SetNet(bool on) override { steps << QStringLiteral("Net %1").arg(on); }
    void ArmAutoCq(const QString& text) override { steps << QStringLiteral("AutoCq ") + text; }
    void ClearTxWindow() override { steps << QStringLiteral("ClearTx"); }
    void SetClearRxPending() override { steps << QStringLiteral("ClearRx"); }
    void SetSaveQsoPending() override { steps << QStringLiteral("SaveQso"); }
    void FocusContestCall() override { steps << QStringLiteral("FocusCall"); }
    void UseContestTime(const QString& time) override { steps << QStringLiteral("ContestTime ") + time; }
    void SetCwId(const QString& text) override { steps << QStringLiteral("CwId ") + text; }
    void ShiftRx(int hz) override { steps << QStringLiteral("ShiftRx %1").arg(hz); }
    bool CatActive() const override { return cat; }
    void SendCat(const QByteArray& command) override {
        steps << QStringLiteral("Cat ") + QString::fromLatin1(command.toHex().toUpper());
        if (rig)
            rig->SendCustomCommand(command, 0, QByteArray());
    }
    void InsertText(const QString& text) override { steps << QStringLiteral("Insert ") + text; }
    void StartTransmission() override { steps << QStringLiteral("Transmit"); }
};

} // namespace

// A name or QTH holding tokens, as call recognition takes them from received
// text: the macro sends them as text, and the rig behind rigctld is never sent
// a command. The macro's own rig command shows that commands do reach the rig.
TEST(MacroRunner, ReceivedTextNeverCommandsTheRig) {
    RigctldServer server;
    ASSERT_TRUE(server.Start());
    RigX rig(1);
    rig.Start(RigSettings{.Model = NetRigctlModel(), .Port = server.Address(), .SerialSpeed = 0,
                          .PollIntervalMs = 1000, .PttType = {}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Status() == int(RigStatus::Online); }, kWaitMs));
    QSignalSpy refused(&rig, &RigX::CustomCommandFailed);
    QSignalSpy replied(&rig, &RigX::CustomReply);
    QSignalSpy dropped(&rig, &RigX::CommandDropped);

    EntryFields fields;
    fields.name = QStringLiteral("<CATCMDHEX:FEFE94E0FD>");
    fields.qth = QStringLiteral("<TX> <SETFREQ:300>");
    RecordingTarget target;
    target.rig = &rig;
    MacroRunner runner(fields, target);
    QSignalSpy done(&runner, &MacroRunner::MacroDone);
    runner.RunMacro(QStringLiteral("R R <CALL> TNX <NAME> QTH <QTH> "), {});
    ASSERT_TRUE(done.count() == 1 || done.wait(kWaitMs));
    EXPECT_EQ(target.steps, (QStringList{"StopAutoCq",
                                         "Insert R R Q1ABC TNX <CATCMDHEX:FEFE94E0FD> QTH <TX> <SETFREQ:300> "}));

    // The rig link answers commands in order: once the macro's own command is
    // answered, one sent for the name would have been answered before it.
    runner.RunMacro(QStringLiteral("<CATCMDHEX:FEFE94E0FD>"), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return refused.count() + replied.count() + dropped.count() > 0; }, kWaitMs));
    EXPECT_EQ(refused.count() + replied.count() + dropped.count(), 1);
}

// The commands run in the macro's order; each rig command is followed by its
// pause, and the text waits for the last one. A macro started meanwhile waits its turn.
TEST(MacroRunner, RigCommandsPauseBeforeTheText) {
    EntryFields fields;
    RecordingTarget target;
    MacroRunner runner(fields, target);
    QSignalSpy done(&runner, &MacroRunner::MacroDone);
    runner.RunMacro(QStringLiteral("<SPLITOFF><TX><CATCMD:A;><SETFREQ:900><CATCMDHEX:0102><SAVEQSO>CQ<RX>"), {});
    EXPECT_EQ(target.steps, (QStringList{"StopAutoCq", "SplitOff", "SaveQso", "ShiftRx 900", "Cat 0102"}));
    EXPECT_TRUE(runner.Busy());
    runner.RunMacro(QStringLiteral("<CLEARRWINDOW>K"), {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return done.count() == 2; }, kWaitMs));
    EXPECT_EQ(target.steps.mid(5), (QStringList{"StopAutoCq", "ClearRx", "Cat 413B",
                                                "Insert . \r\nCQ (RX&C)", "Transmit", "Insert K"}));

    target.steps.clear();
    target.cat = false;
    runner.RunMacro(QStringLiteral("<CATCMD:A;>x"), {});
    EXPECT_EQ(target.steps, (QStringList{"StopAutoCq", "Insert x"})) << "dropped while CAT is off";
}
