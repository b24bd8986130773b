#include "AdmLogFixture.h"
#include "FakeLines.h"
#include "RigctldServer.h"
#include "core/FrequencyConversion.h"
#include "station/rig/BandMemories.h"
#include "station/rig/HamlibModelList.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/RigBandControl.h"
#include "station/rig/RigPanelReading.h"
#include "station/rig/TOmniRigX.h"
#include "station/rig/TfmOmniRig.h"
#include "widgets/FormStorage.h"

#include <QCheckBox>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QToolButton>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace OmniRigParam;

namespace {

constexpr int kWaitMs = 10000;
constexpr int kLongWaitMs = 120000;

QString KhzText(const QString& mhz) {
    return FrequencyToKhzText(mhz);
}

RigSnapshot Online(int freq, int mode) {
    RigSnapshot s;
    s.Status = RigStatus::Online;
    s.RigType = QStringLiteral("Dummy");
    s.ReadableParams = FREQ | AllModes | RX | TX | AllVfos;
    s.Freq = freq;
    s.Mode = mode;
    s.Tx = RX;
    s.Vfo = VFOAA;
    return s;
}

} // namespace

TEST(RigPanelReading, OneRefreshFromASnapshot) {
    struct Case {
        const char* what;
        RigSnapshot rig;
        bool valid;
        int freq;
        int band;
        QString modeLabel;
        QString entryMode;
    };
    RigSnapshot onlyA = Online(0, USB);
    onlyA.ReadableParams = (onlyA.ReadableParams & ~FREQ) | FREQA;
    onlyA.FreqA = 14074000;
    RigSnapshot away = Online(7074000, USB);
    away.Status = RigStatus::NotResponding;
    const Case cases[] = {
        {"7 MHz presses the 7 MHz band", Online(7074000, LSB), true, 7074000, 3, "LSB", "SSB"},
        {"5.357 MHz is no band key", Online(5357000, USB), true, 5357000, 0, "USB", "SSB"},
        {"DIG_U gives the FSK conversion", Online(14080000, DIG_U), true, 14080000, 5, "DIG_U", "RTTY"},
        {"CW_L is CW", Online(3510000, CW_L), true, 3510000, 2, "CW_L", "CW"},
        {"FREQA stands in for FREQ", onlyA, true, 14074000, 5, "USB", "SSB"},
        {"an unknown mode keeps the entry's", Online(21074000, 0), true, 21074000, 7, "Mode", ""},
        {"a rig away gives nothing", away, false, 0, 0, "Mode", ""},
        {"zero is no frequency", Online(0, USB), false, 0, 0, "Mode", ""},
    };
    for (const Case& c : cases) {
        const RigPanelReading r = RigPanelReading::Read(c.rig, RigRefreshOptions{}, KhzText);
        EXPECT_EQ(r.Valid, c.valid) << c.what;
        EXPECT_EQ(r.RigFreq, c.freq) << c.what;
        EXPECT_EQ(r.BandNumber, c.band) << c.what;
        EXPECT_EQ(r.ModeLabel, c.modeLabel) << c.what;
        EXPECT_EQ(r.EntryMode, c.entryMode) << c.what;
    }
    // The log frequency rounds halves to even, in units of 100 Hz.
    EXPECT_EQ(RigPanelReading::Read(Online(7074050, USB), {}, KhzText).LogFrequency, 70740);
    EXPECT_EQ(RigPanelReading::Read(Online(7074150, USB), {}, KhzText).LogFrequency, 70742);
    // An outside program linked keeps the entry's mode, unless it is CW Skimmer.
    RigRefreshOptions linked;
    linked.OutsideProgramLinked = true;
    EXPECT_TRUE(RigPanelReading::Read(Online(7074000, USB), linked, KhzText).EntryMode.isEmpty());
    linked.CwSkimmerLinked = true;
    EXPECT_EQ(RigPanelReading::Read(Online(7074000, USB), linked, KhzText).EntryMode, "SSB");
    // Values decoded from the rig's own reply replace the snapshot's, even while it is away.
    RigRefreshOptions given;
    given.UseGiven = true;
    given.GivenHz = 7074000;
    given.GivenMode = USB;
    const RigPanelReading fromReply = RigPanelReading::Read(away, given, KhzText);
    EXPECT_TRUE(fromReply.Valid);
    EXPECT_EQ(fromReply.RigFreq, 7074000);
}

TEST(BandMemories, KeysAndDefaults) {
    TestEnvironment env;
    FormStorage storage;
    BandMemories memories(storage);
    EXPECT_EQ(BandMemories::NumberOfKey("14000"), 5);
    EXPECT_EQ(BandMemories::NumberOfKey("1200000"), 14);
    EXPECT_EQ(BandMemories::NumberOfKey("0"), 0);
    EXPECT_EQ(BandMemories::NumberOfKey("5357"), 0);
    EXPECT_EQ(memories.Memory(5), 14070000);
    EXPECT_EQ(memories.Memory(4), 10100000);
    memories.Store(5, 14025000);
    EXPECT_EQ(BandMemories(storage).Memory(5), 14025000);
    memories.Store(5, 0);
    EXPECT_EQ(memories.Memory(5), 14025000) << "zero never overwrites a memory";
}

namespace {

// The panel over two rigs with the real data module: Rig1 as the test sets it up.
class RigPanelTest : public ::testing::Test {
protected:
    void Connect(const RigSettings& rig1) {
        rig1.Save(storage_, 1);
        panel_.CatWanted = [this] { return catWanted_; };
        panel_.KhzTextOfMhz = KhzText;
        panel_.ConnectRig();
    }
    bool WaitOnline() {
        return QTest::qWaitFor([&] { return panel_.SelectedRig().Status() == int(RigStatus::Online); },
                               kWaitMs);
    }
    // The panel says the rig is away: the status itself or, shown first for a
    // while, a command the breaking link failed (one still under way when the
    // rig went).
    bool WaitNotResponding() {
        return QTest::qWaitFor(
            [&] {
                const QString text = panel_.Status.text();
                return panel_.SelectedRig().Status() == int(RigStatus::NotResponding) &&
                       (text == "Rig is not responding" || text.startsWith("Rig command dropped: "));
            },
            kWaitMs);
    }

    // The panel's virtual port as a fake whose opens and closes go to portLog_.
    FakeModemInputLines& UseFakePort(TfmOmniRig& panel) {
        auto port = std::make_unique<FakeModemInputLines>(portLog_);
        FakeModemInputLines& fake = *port;
        panel.UseVirtualPortLines(std::move(port));
        return fake;
    }

    AdmLogFixture adm_;
    FormStorage storage_;
    QStringList portLog_;
    TOmniRigX omniRig_;
    TfmOmniRig panel_{omniRig_, storage_, adm_.Module()};
    bool catWanted_ = true;
};

RigSettings Dummy() {
    RigSettings s;
    s.Model = DummyRigModel();
    s.PollIntervalMs = 100;
    return s;
}

// Hamlib waits one poll interval for each answer: a second leaves room for a
// busy machine, so a slow answer is not taken for a rig gone away.
RigSettings Net(const RigctldServer& server) {
    RigSettings s;
    s.Model = NetRigctlModel();
    s.Port = server.Address();
    s.PollIntervalMs = 1000;
    return s;
}

} // namespace

TEST_F(RigPanelTest, DummyRigFillsTheSharedStateAndFollowsCommands) {
    QSignalSpy handed(&panel_, &TfmOmniRig::FrequencyChanged);
    QSignalSpy modes(&panel_, &TfmOmniRig::EntryModeChanged);
    Connect(Dummy());
    ASSERT_TRUE(adm_.Module().CatActive);
    ASSERT_TRUE(WaitOnline());
    ASSERT_TRUE(QTest::qWaitFor([&] { return adm_.Module().RigFrequency > 0; }, kWaitMs));
    EXPECT_EQ(panel_.windowTitle(), "Dummy");
    EXPECT_EQ(panel_.Status.text(), "On-line");

    panel_.SetRigFrequency(FREQ, 7074000);
    panel_.SetRigMode("  usb ");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return adm_.Module().RigFrequency == 7074000 && adm_.Module().RigMode == USB; }, kWaitMs));
    EXPECT_EQ(adm_.Module().LogFrequency, 70740);
    EXPECT_EQ(handed.last().at(0).toInt(), 7074000);
    EXPECT_EQ(modes.last().at(0).toString(), "SSB");
    EXPECT_EQ(panel_.Mode.text(), "USB");
    // Nine digits, 1 GHz to 10 Hz: dark above 1 MHz, then 7 0 7 4 0 0.
    QString shown;
    for (QLabel* digit : panel_.Digits)
        shown += digit->text();
    EXPECT_EQ(shown, "   707400");
    EXPECT_TRUE(panel_.BandButtons[2]->isChecked());
    EXPECT_EQ(panel_.Memories().Memory(3), 7074000);
    for (const QList<QVariant>& hz : handed)
        EXPECT_GT(hz.at(0).toInt(), 0) << "zero is never handed to the entry";

    // Held 1 kHz button from 14,074,560: snaps to whole kHz, then steps.
    panel_.SetRigFrequency(FREQ, 14074560);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.RigFreq() == 14074560; }, kWaitMs));
    panel_.StartFrequencyStep(1000);
    panel_.FrerqTimer.stop();
    panel_.FrerqTimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.SelectedRig().Freq() == 14075000; }, kWaitMs));
    panel_.FrerqTimerTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.SelectedRig().Freq() == 14076000; }, kWaitMs));

    // The band button tunes to its memory.
    panel_.BandButtonClick(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return adm_.Module().RigFrequency == 7074000; }, kWaitMs));

    // A mode the rig already has is not sent again; a name of no mode sends nothing.
    EXPECT_EQ(panel_.ModeParamByName("RTTY"), 0);
    EXPECT_EQ(panel_.ModeParamByName("cw_u"), CW_U);

    // CAT off: nothing changes, the Rig1/Rig2 box shows the caption of a link that is off.
    catWanted_ = false;
    panel_.ConnectRig();
    EXPECT_FALSE(adm_.Module().CatActive);
    EXPECT_EQ(panel_.ModeParamByName("USB"), 0);
    const int count = handed.count();
    panel_.RefreshRig(0, 0, 0);
    EXPECT_EQ(handed.count(), count);
    panel_.cbRig.toggle();
    EXPECT_EQ(panel_.windowTitle(), "Omni Rig OFF");
}

// "+1k" clicked (pressed and released at once) tunes one step; held, it
// repeats every tick until released.
TEST_F(RigPanelTest, AStepButtonClickedTunesOneStepAndHeldRepeats) {
    Connect(Dummy());
    ASSERT_TRUE(WaitOnline());
    panel_.SetRigFrequency(FREQ, 14074560);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.RigFreq() == 14074560; }, kWaitMs));
    QToolButton* up1k = panel_.findChild<QToolButton*>("sbFreqUp1000");
    ASSERT_NE(up1k, nullptr);
    QTest::mouseClick(up1k, Qt::LeftButton);
    EXPECT_FALSE(panel_.FrerqTimer.isActive());
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.RigFreq() == 14075000; }, kWaitMs));

    QTest::mousePress(up1k, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.SelectedRig().Freq() >= 14077000; }, kWaitMs));
    QTest::mouseRelease(up1k, Qt::LeftButton);
    EXPECT_FALSE(panel_.FrerqTimer.isActive());
    const int held = panel_.SelectedRig().Freq();
    EXPECT_EQ(held % 1000, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.RigFreq() == held; }, kWaitMs));
}

// A rig that takes the connection and never answers, from the start: the
// panel tells why once, for the main window to show, and says it is not responding.
TEST_F(RigPanelTest, ARigSilentFromTheStartIsNamedWithTheReason) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket*> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket* socket = silent.nextPendingConnection())
            held << socket; // read nothing, answer nothing
    });
    RigSettings s;
    s.Model = NetRigctlModel();
    s.Port = QStringLiteral("127.0.0.1:%1").arg(silent.serverPort());
    s.PollIntervalMs = 500;
    QSignalSpy trouble(&panel_, &TfmOmniRig::RigTrouble);
    Connect(s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !trouble.isEmpty(); }, kLongWaitMs));
    const QString message = trouble.first().at(0).toString();
    EXPECT_EQ(trouble.first().at(1).toInt(), 0) << "shown until the rig answers";
    EXPECT_TRUE(message.startsWith("Rig 1 not reached: open: ")) << message.toStdString();
    EXPECT_EQ(panel_.Status.text(), message);
    EXPECT_NE(panel_.SelectedRig().Status(), int(RigStatus::Online));
    // Told when the reason changes, not at every poll.
    const int polls = int(held.size());
    ASSERT_TRUE(QTest::qWaitFor([&] { return held.size() >= polls + 4; }, kLongWaitMs));
    EXPECT_LT(trouble.size(), held.size() - 1);
}

TEST_F(RigPanelTest, RigctldGoneKeepsTheLastGoodValuesAndComesBack) {
    RigctldServer server;
    ASSERT_TRUE(server.Start());
    QSignalSpy handed(&panel_, &TfmOmniRig::FrequencyChanged);
    Connect(Net(server));
    ASSERT_TRUE(WaitOnline());
    panel_.SetRigFrequency(FREQ, 18100000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return adm_.Module().RigFrequency == 18100000; }, kWaitMs));

    server.Kill();
    ASSERT_TRUE(WaitNotResponding());
    const int count = handed.count();
    // Commands and refreshes while the rig is away change none of the values.
    panel_.SetRigFrequency(FREQ, 3573000);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return panel_.Status.text() == "Rig command dropped: the rig is not responding"; }, kWaitMs));
    panel_.RefreshRig(0, 0, 0);
    EXPECT_EQ(adm_.Module().RigFrequency, 18100000);
    EXPECT_EQ(adm_.Module().LogFrequency, 181000);
    EXPECT_EQ(panel_.RigFreq(), 18100000);
    EXPECT_EQ(handed.count(), count) << "nothing reaches the entry while the rig is away";
    EXPECT_FALSE(panel_.Digits[3]->isEnabled()) << "the digits are greyed";

    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(WaitOnline());
    // The new rigctld's rig is what counts from now on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return adm_.Module().RigFrequency != 18100000; }, kWaitMs));
    EXPECT_GT(adm_.Module().RigFrequency, 0);
    EXPECT_TRUE(panel_.Digits[3]->isEnabled());
}

// The one-second refresh of a rig that stays away restyles nothing: the
// status is red once, not set again at every tick.
TEST_F(RigPanelTest, ARigAwayIsShownOnceNotRestyledAtEveryRefresh) {
    RigctldServer server;
    ASSERT_TRUE(server.Start());
    Connect(Net(server));
    ASSERT_TRUE(WaitOnline());
    server.Kill();
    ASSERT_TRUE(WaitNotResponding());
    panel_.RefreshRig(0, 0, 0);
    ASSERT_FALSE(panel_.Status.styleSheet().isEmpty()) << "shown in red";

    struct StyleChanges : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::StyleChange;
            return false;
        }
    } changes;
    panel_.Status.installEventFilter(&changes);
    for (int tick = 0; tick < 3; ++tick)
        panel_.RefreshRig(0, 0, 0);
    panel_.Status.removeEventFilter(&changes);
    EXPECT_EQ(changes.count, 0);
}

// A band picked while the rig hangs is not kept for when it answers again:
// the rig may have been tuned by hand meanwhile. The command is dropped, the
// panel says so, and the rig stays where it was.
TEST_F(RigPanelTest, ABandPickedWhileTheRigHangsIsDroppedNotSentLate) {
    RigctldServer server;
    ASSERT_TRUE(server.Start());
    Connect(Net(server));
    ASSERT_TRUE(WaitOnline());
    panel_.SetRigFrequency(FREQ, 18100000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return adm_.Module().RigFrequency == 18100000; }, kWaitMs));
    QSignalSpy handed(&panel_, &TfmOmniRig::FrequencyChanged);

    server.Freeze();
    ASSERT_TRUE(WaitNotResponding());
    const int picked = panel_.Memories().Memory(5);
    QSignalSpy dropped(&panel_.SelectedRig(), &RigX::CommandDropped);
    panel_.BandButtonClick(5);
    // Reconnecting to the hung server may itself hang (its queue of connections
    // is full): the command is then dropped as too late rather than as unanswered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dropped.isEmpty(); }, kLongWaitMs));
    const QString message = dropped.first().at(1).toString();
    EXPECT_TRUE(message == "Rig command dropped: the rig is not responding" ||
                message == "Rig command dropped: not delivered in time")
        << message.toStdString();
    EXPECT_EQ(panel_.Status.text(), dropped.last().at(1).toString());

    server.Thaw();
    // A connection attempt waiting on the full queue is retried by the system
    // at growing intervals.
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.SelectedRig().Status() == int(RigStatus::Online); },
                                kLongWaitMs));
    // Commands reach the rig in order: one kept from before would arrive ahead of this one.
    panel_.SetRigFrequency(FREQ, 10136000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return adm_.Module().RigFrequency == 10136000; }, kWaitMs));
    for (const QList<QVariant>& hz : handed)
        EXPECT_NE(hz.at(0).toInt(), picked) << "the band picked while the rig hung reached it";
    EXPECT_EQ(panel_.SelectedRig().Freq(), 10136000);
}

TEST_F(RigPanelTest, APickedBandTunesTheRigToItsMemory) {
    Connect(Dummy());
    ASSERT_TRUE(WaitOnline());
    RigBandControl bands(panel_, adm_.Module(), storage_);
    bands.KhzTextOfMhz = KhzText;
    struct Case {
        const char* band;
        int hz;
    };
    // 14 MHz tunes to its memory's default; "20M" names the same band.
    for (const Case& c : {Case{"14", 14070000}, Case{"7", 7000000}, Case{"20M", 14070000}})
        EXPECT_EQ(bands.TargetHz(c.band), c.hz) << c.band;
    EXPECT_EQ(bands.TargetHz("no band"), 0);

    bands.BandClick("14");
    ASSERT_TRUE(QTest::qWaitFor([&] { return adm_.Module().RigFrequency == 14070000; }, kWaitMs));
    // A text that is no band sends nothing.
    bands.BandClick("no band");
    QTest::qWait(500);
    EXPECT_EQ(panel_.SelectedRig().Freq(), 14070000);
}

namespace {

bool Lit(const QLabel& lamp) {
    return !lamp.styleSheet().contains("#505050");
}

} // namespace

// A line raised on the virtual port's other end lights its lamp and keys the
// rig while its box is checked, and lowered sends the rig back to receive;
// with the box clear the line is only remembered. Closing the port while a
// line is up lets the rig go back to receive.
TEST_F(RigPanelTest, VirtualPortLinesKeyTheRig) {
    RigctldServer server({"-P", "RIG"});
    ASSERT_TRUE(server.Start());
    FakeModemInputLines& port = UseFakePort(panel_);
    panel_.cbPort.setEditText("/dev/ttyUSB1");
    panel_.USEVirtualport.setChecked(true);
    Connect(Net(server));
    ASSERT_TRUE(WaitOnline());
    ASSERT_TRUE(port.IsOpen());

    struct LineCase {
        const char* name;
        void (ModemInputLines::*change)(bool);
        QCheckBox& box;
        QLabel& lamp;
        QTimer& timer;
    };
    for (const LineCase& line :
         {LineCase{"CTS", &ModemInputLines::CtsChanged, panel_.RSTCheckBox, panel_.ImageCTS, panel_.RtsTimer},
          LineCase{"DSR", &ModemInputLines::DsrChanged, panel_.DTRCheckBox, panel_.ImageDSR, panel_.DtrTimer}}) {
        SCOPED_TRACE(line.name);
        line.box.setChecked(false);
        emit(port.*line.change)(true);
        EXPECT_FALSE(Lit(line.lamp));
        EXPECT_FALSE(line.timer.isActive()) << "keyed with the box clear";
        emit(port.*line.change)(false);

        line.box.setChecked(true);
        emit(port.*line.change)(true);
        EXPECT_TRUE(Lit(line.lamp));
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.SelectedRig().Tx() == TX; }, kWaitMs));
        EXPECT_EQ(server.Ptt(), "1");
        emit(port.*line.change)(false);
        EXPECT_FALSE(Lit(line.lamp));
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.SelectedRig().Tx() == RX; }, kWaitMs));
        EXPECT_EQ(server.Ptt(), "0");
    }

    emit port.CtsChanged(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.SelectedRig().Tx() == TX; }, kWaitMs));
    panel_.USEVirtualport.setChecked(false);
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(Lit(panel_.ImageCTS));
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel_.SelectedRig().Tx() == RX; }, kWaitMs));
    EXPECT_EQ(portLog_, (QStringList{"open /dev/ttyUSB1", "close", "open /dev/ttyUSB1", "close"}))
        << "the box and the connect each open the port once";
}

// The port follows the box and the name chosen, a port that does not open is
// named in the panel, and the choice is kept for the next start, whose
// connect opens it again.
TEST_F(RigPanelTest, VirtualPortFollowsTheBoxAndTheChosenName) {
    FakeModemInputLines& port = UseFakePort(panel_);
    EXPECT_EQ(panel_.cbPort.currentText(), "COM5");
    EXPECT_FALSE(panel_.USEVirtualport.isChecked());
    Connect(Dummy());
    EXPECT_TRUE(portLog_.isEmpty()) << "opened while not chosen";

    panel_.cbPort.setEditText("/dev/ttyUSB0");
    panel_.USEVirtualport.setChecked(true);
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(panel_.VirtualPortStatus.isHidden());

    panel_.cbPort.setEditText("/dev/missing");
    emit panel_.cbPort.lineEdit()->editingFinished();
    EXPECT_FALSE(port.IsOpen());
    EXPECT_FALSE(panel_.VirtualPortStatus.isHidden());
    EXPECT_EQ(panel_.VirtualPortStatus.text(), "/dev/missing: No such file or directory");
    // The edit merely left again: the same name is not opened again.
    emit panel_.cbPort.lineEdit()->editingFinished();
    EXPECT_EQ(portLog_, (QStringList{"open /dev/ttyUSB0", "close", "open /dev/missing"}));

    panel_.cbPort.setEditText("/dev/ttyUSB0");
    emit panel_.cbPort.lineEdit()->editingFinished();
    EXPECT_TRUE(port.IsOpen());
    EXPECT_TRUE(panel_.VirtualPortStatus.isHidden());
    panel_.RSTCheckBox.setChecked(true);

    QStringList nextLog;
    TOmniRigX nextRigs;
    TfmOmniRig next(nextRigs, storage_, adm_.Module());
    auto nextPort = std::make_unique<FakeModemInputLines>(nextLog);
    FakeModemInputLines& reopened = *nextPort;
    next.UseVirtualPortLines(std::move(nextPort));
    EXPECT_TRUE(next.USEVirtualport.isChecked());
    EXPECT_TRUE(next.RSTCheckBox.isChecked());
    EXPECT_FALSE(next.DTRCheckBox.isChecked());
    EXPECT_EQ(next.cbPort.currentText(), "/dev/ttyUSB0");
    EXPECT_FALSE(reopened.IsOpen()) << "opened before the rig link starts";
    next.CatWanted = [] { return true; };
    next.ConnectRig();
    EXPECT_TRUE(reopened.IsOpen());
    EXPECT_EQ(nextLog, QStringList{"open /dev/ttyUSB0"});
    nextRigs.Disconnect();
}

// However the virtual port stops keying a rig, that rig goes back to receive,
// whatever the boxes, the link or the selected rig became meanwhile: a
// transmitter left keyed is the worst fault a station program can have.
TEST_F(RigPanelTest, EveryWayTheVirtualPortStopsKeyingGivesTheRigReceive) {
    RigctldServer server({"-P", "RIG"});
    ASSERT_TRUE(server.Start());
    FakeModemInputLines& port = UseFakePort(panel_);
    panel_.cbPort.setEditText("/dev/ttyUSB1");
    panel_.RSTCheckBox.setChecked(true);
    panel_.USEVirtualport.setChecked(true);
    Connect(Net(server));
    ASSERT_TRUE(WaitOnline());

    const auto catOff = [&] {
        catWanted_ = false;
        panel_.ConnectRig();
    };
    const auto catOn = [&] {
        catWanted_ = true;
        panel_.ConnectRig();
    };
    const struct {
        const char* what;
        std::function<void()> out;
    } ways[] = {
        {"the line falls", [&] { emit port.CtsChanged(false); }},
        {"RTS unchecked, then the line falls",
         [&] {
             panel_.RSTCheckBox.setChecked(false);
             emit port.CtsChanged(false);
         }},
        {"RTS unchecked, then Virtual Port unchecked",
         [&] {
             panel_.RSTCheckBox.setChecked(false);
             panel_.USEVirtualport.setChecked(false);
         }},
        {"Virtual Port unchecked", [&] { panel_.USEVirtualport.setChecked(false); }},
        {"another port chosen",
         [&] {
             panel_.cbPort.setEditText("/dev/ttyUSB2");
             emit panel_.cbPort.lineEdit()->editingFinished();
         }},
        {"the port lost", [&] { emit port.Lost("/dev/ttyUSB1: Input/output error"); }},
        {"control switched off", catOff},
        {"control switched off, the line falls, control on again",
         [&] {
             catOff();
             emit port.CtsChanged(false);
             catOn();
         }},
        {"control switched off and on while the line is up",
         [&] {
             catOff();
             catOn();
         }},
        {"Rig2 chosen", [&] { panel_.cbRig.toggle(); }},
        {"Rig2 chosen, then the line falls",
         [&] {
             panel_.cbRig.toggle();
             emit port.CtsChanged(false);
         }},
        {"the window closed", [&] { panel_.close(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        if (!catWanted_)
            catOn();
        panel_.cbRig.setChecked(true);
        ASSERT_TRUE(WaitOnline());
        // Each way starts from a rig in receive that the port then keys.
        panel_.SetRigParam(RX);
        ASSERT_TRUE(server.WaitPtt("0"));
        panel_.RSTCheckBox.setChecked(true);
        panel_.cbPort.setEditText("/dev/ttyUSB1");
        panel_.USEVirtualport.setChecked(true);
        panel_.OpenVirtualPort();
        ASSERT_TRUE(port.IsOpen());
        emit port.CtsChanged(true);
        ASSERT_TRUE(server.WaitPtt("1"));

        way.out();
        EXPECT_TRUE(server.WaitPtt("0"));
    }
}

// The panel's end (the program's end) lets the rig its port keyed go back to receive.
TEST_F(RigPanelTest, ThePanelsEndGivesTheRigItsPortKeyedReceive) {
    RigctldServer server({"-P", "RIG"});
    ASSERT_TRUE(server.Start());
    Net(server).Save(storage_, 1);
    TOmniRigX rigs;
    auto panel = std::make_unique<TfmOmniRig>(rigs, storage_, adm_.Module());
    FakeModemInputLines& port = UseFakePort(*panel);
    panel->cbPort.setEditText("/dev/ttyUSB1");
    panel->RSTCheckBox.setChecked(true);
    panel->USEVirtualport.setChecked(true);
    panel->CatWanted = [] { return true; };
    panel->ConnectRig();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rigs.Rig1.Status() == int(RigStatus::Online); }, kWaitMs));
    emit port.CtsChanged(true);
    ASSERT_TRUE(server.WaitPtt("1"));

    panel.reset();
    EXPECT_TRUE(server.WaitPtt("0"));
}
