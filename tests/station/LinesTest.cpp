#include "FakeLines.h"
#include "RigctldServer.h"
#include "station/lines/LptLineBits.h"
#include "station/lines/PpdevPort.h"
#include "station/lines/PttSwitch.h"
#include "station/lines/SerialInputLines.h"
#include "station/lines/SerialLineDriver.h"
#include "station/ptt/TfmPTTsetup.h"
#include "station/rig/HamlibModelList.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/RigSettings.h"
#include "station/rig/RigX.h"
#include "widgets/FormStorage.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

struct PttByteCase {
    LptLines lines;
    quint8 before;
    bool on;
    quint8 after;
};

PttSettings LptSettings(const QString& port, const LptLines& lines) {
    PttSettings settings;
    settings.Port = port;
    settings.Lpt = lines;
    return settings;
}

PttSettings SerialSettings(const QString& port, int pttLine, int keyLine) {
    PttSettings settings;
    settings.Port = port;
    settings.CwPttLines = pttLine;
    settings.CwKey = keyLine;
    return settings;
}

} // namespace

// The data register for transmit and receive: PTT is switched, power lines
// stay on, and no other line of the port changes.
TEST(LptLines, PttDataBytes) {
    const std::vector<PttByteCase> cases = {
        {{.Ptt = 1, .Power1 = 3}, 0x00, true, 0x05},
        {{.Ptt = 1, .Power1 = 3}, 0x05, false, 0x04},
        {{.Ptt = 1, .Power1 = 3}, 0x00, false, 0x04},
        {{.Ptt = 8, .Power1 = 1, .Power2 = 2}, 0x80, true, 0x83},
        {{.Ptt = 8}, 0x81, false, 0x01},
        // no PTT line: both directions leave the register's bits alone
        {{}, 0x40, true, 0x40},
        {{}, 0x40, false, 0x40},
        // a line value outside 1..8 from a damaged setting keys nothing
        {{.Ptt = 9}, 0x00, true, 0x00},
    };
    for (const PttByteCase& c : cases)
        EXPECT_EQ(LptLineBits::PttData(c.before, c.on, c.lines), c.after)
            << int(c.before) << (c.on ? " on" : " off") << " PTT " << c.lines.Ptt;
}

// A PRAX interface: lines 3 and 0 end cleared whatever they were, line 2
// follows PTT, the upper lines are kept (no borrowing from them).
TEST(LptLines, PraxControlBytes) {
    const std::vector<std::tuple<quint8, bool, quint8>> cases = {
        {0x00, true, 0x04}, {0x00, false, 0x00}, {0x0F, true, 0x06}, {0x0F, false, 0x02},
        {0xF0, true, 0xF4}, {0xF0, false, 0xF0}, {0x09, true, 0x04}, {0xC4, false, 0xC0},
    };
    for (const auto& [before, on, after] : cases)
        EXPECT_EQ(LptLineBits::PraxControl(before, on), after) << int(before) << (on ? " on" : " off");
}

// Ports are never probed with test patterns on the data lines; only a port
// in use stays claimed (a printer may use another); absent ones are not
// present, and pair codes reach their register.
TEST(LptPortConnection, OpensWithoutWritingAndAddressesPairs) {
    FakeLptPorts fake;
    const auto lpt = fake.Connect({"fake0", "", "fake2"});
    EXPECT_TRUE(lpt->IsOpened());
    EXPECT_TRUE(lpt->PortPresent(0x10));
    EXPECT_FALSE(lpt->PortPresent(0x20));
    EXPECT_TRUE(lpt->PortPresent(0x30));
    for (const FakeLptRegisters& port : fake.Ports) {
        EXPECT_TRUE(port.Writes.empty());
        EXPECT_EQ(port.Claims, 0);
    }
    EXPECT_FALSE(lpt->WritePort(0x20, 0, 0x01));

    fake.Ports[2].Value[1] = 0x78;
    EXPECT_TRUE(lpt->WritePort(0x30, LptPort::Control, 0x03));
    EXPECT_EQ(fake.Ports[2].Value[2], 0x03);
    std::array<LptPair, 2> reads{{{0x31, 0}, {0x32, 0}}};
    EXPECT_TRUE(lpt->ReadPorts(reads));
    EXPECT_EQ(reads[0].Value, 0x78);
    EXPECT_EQ(reads[1].Value, 0x03);
    EXPECT_EQ(fake.Ports[2].Claims, 1);
    EXPECT_EQ(fake.Ports[0].Claims, 0);
    EXPECT_EQ(TLptPortConnection::PortCode("LPT1"), 0x10);
    EXPECT_EQ(TLptPortConnection::PortCode("LPT2"), 0x20);
    EXPECT_EQ(TLptPortConnection::PortCode("LPT3"), 0x30);
}

// Without a printer port the object says why, and every write is refused.
TEST(LptPortConnection, MissingDevicesGiveTheReason) {
    const QString missing = QDir::temp().filePath("no-such-parport-device");
    TLptPortConnection lpt({missing, missing, missing});
    EXPECT_FALSE(lpt.IsOpened());
    EXPECT_TRUE(lpt.OpenError().contains("There is no printer port")) << lpt.OpenError().toStdString();
    EXPECT_FALSE(lpt.WritePort(0x10, 0, 0xFF));
    QString error;
    EXPECT_EQ(PpdevPort::Open("/dev/null", &error), nullptr);
    EXPECT_TRUE(error.contains("/dev/null")) << error.toStdString();
}

// PTT on a printer port keeps the key and antenna lines of the same register.
TEST(PttSwitch, PrinterPortPttKeepsOtherLines) {
    FakeLptPorts fake;
    const auto lpt = fake.Connect();
    PttSwitch ptt(*lpt);
    ptt.Apply(LptSettings("LPT2", {.Ptt = 1, .Key = 2, .Power1 = 3, .Prax = true}));
    fake.Ports[1].Value[0] = 0x80; // an antenna line
    fake.Ports[1].Value[2] = 0x0B;
    ptt.SetPtt(true);
    EXPECT_EQ(fake.Ports[1].Value[0], 0x85);
    EXPECT_EQ(fake.Ports[1].Value[2], 0x06);
    ptt.SetKey(true);
    EXPECT_EQ(fake.Ports[1].Value[0], 0x87);
    ptt.SetKey(false);
    ptt.SetPtt(false);
    EXPECT_EQ(fake.Ports[1].Value[0], 0x84);
    EXPECT_EQ(fake.Ports[1].Value[2], 0x02);
    EXPECT_TRUE(fake.Ports[0].Writes.empty());

    // The end of the program releases a PTT left on, and only then writes.
    const size_t writes = fake.Ports[1].Writes.size();
    ptt.Release();
    EXPECT_EQ(fake.Ports[1].Writes.size(), writes);
    ptt.SetPtt(true);
    ptt.Release();
    EXPECT_EQ(fake.Ports[1].Value[0], 0x84);
}

// A serial port is opened once, with both lines off, and the chosen line
// carries PTT and the other the key; "NONE" touches nothing.
TEST(PttSwitch, SerialLinesFollowTheSettings) {
    FakeLptPorts fake;
    const auto lpt = fake.Connect();
    FakeSerialLog log;
    PttSwitch ptt(*lpt, [&log](const QString& device, QString*) -> std::unique_ptr<SerialLines> {
        return std::make_unique<FakeSerialLines>(device, log);
    });
    ptt.SetPtt(true);
    EXPECT_TRUE(log.Events.isEmpty());

    ptt.Apply(SerialSettings("/dev/ttyUSB0", PttSettings::RtsLine, PttSettings::DtrLine));
    ptt.SetPtt(true);
    ptt.SetKey(true);
    ptt.SetKey(false);
    ptt.SetPtt(false);
    ptt.Apply(SerialSettings("COM3", PttSettings::DtrLine, PttSettings::NoLine));
    ptt.SetPtt(true);
    ptt.SetKey(true);
    EXPECT_EQ(log.Events, (QStringList{"open /dev/ttyUSB0", "RTS on", "DTR on", "DTR off", "RTS off",
                                       "open /dev/ttyS2", "DTR on"}));
    for (const FakeLptRegisters& port : fake.Ports)
        EXPECT_TRUE(port.Writes.empty());
}

// The modem's PTT and the switch share one descriptor of a port: the port is
// opened once while either holds it, never a second time beside the first.
// Release at the program's end lets go of PTT and the key.
TEST(PttSwitch, OnePortOneDescriptorAndReleaseDropsBoth) {
    FakeLptPorts fake;
    const auto lpt = fake.Connect();
    FakeSerialLog log;
    PttSwitch ptt(*lpt, [&log](const QString& device, QString*) -> std::unique_ptr<SerialLines> {
        return std::make_unique<FakeSerialLines>(device, log);
    });
    ptt.Apply(SerialSettings("/dev/ttyUSB0", PttSettings::DtrLine, PttSettings::RtsLine));
    QString error;
    std::unique_ptr<SerialLines> modem = ptt.ShareSerial("/dev/ttyUSB0", &error);
    ASSERT_NE(modem, nullptr) << error.toStdString();
    modem->SetLine(SerialLines::Dtr, true);
    // The engine's PTT lets the switch's port go; the key still finds the one open.
    ptt.CloseSerial();
    ptt.SetKey(true);
    ptt.SetKey(false);
    modem->SetLine(SerialLines::Dtr, false);
    modem.reset();
    ptt.CloseSerial();
    ptt.SetPtt(true);
    ptt.SetKey(true);
    EXPECT_TRUE(ptt.Transmitting());
    EXPECT_TRUE(ptt.KeyDown());
    ptt.Release();
    EXPECT_FALSE(ptt.Transmitting());
    EXPECT_FALSE(ptt.KeyDown());
    EXPECT_EQ(log.Events, (QStringList{"open /dev/ttyUSB0", "DTR on", "RTS on", "RTS off", "DTR off",
                                       "open /dev/ttyUSB0", "DTR on", "RTS on", "RTS off", "DTR off"}));
}

// "Omni-rig Rig1" keys the rig itself: through rigctld the rig's PTT reads back
// as transmitting; with CAT off nothing is sent.
TEST(PttSwitch, RigPttThroughRigctld) {
    RigctldServer server({"-P", "RIG"});
    ASSERT_TRUE(server.Start());
    RigX rig(1);
    rig.Start(RigSettings{.Model = NetRigctlModel(), .Port = server.Address(), .SerialSpeed = 0,
                          .PollIntervalMs = 200, .PttType = {}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Status() == int(RigStatus::Online); }, 10000));
    FakeLptPorts fake;
    const auto lpt = fake.Connect();
    PttSwitch ptt(*lpt);
    bool cat = false;
    int sent = 0;
    ptt.RigCatActive = [&] { return cat; };
    ptt.RigPtt = [&](bool on) {
        ++sent;
        rig.SetTx(on ? OmniRigParam::TX : OmniRigParam::RX);
    };
    ptt.Apply(SerialSettings(PttSettings::RigPort, PttSettings::NoLine, PttSettings::NoLine));
    ptt.SetPtt(true);
    EXPECT_EQ(sent, 0);
    cat = true;
    ptt.SetPtt(true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Tx() == OmniRigParam::TX; }, 10000));
    EXPECT_EQ(server.Ptt(), QByteArray("1"));
    ptt.SetPtt(false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.Tx() == OmniRigParam::RX; }, 10000));
    rig.Stop();
}

// A device that has no modem lines is refused with its name.
TEST(SerialLineDriver, RefusesDevicesWithoutModemLines) {
    QString error;
    EXPECT_EQ(SerialLineDriver::Open("/dev/null", &error), nullptr);
    EXPECT_TRUE(error.startsWith("/dev/null")) << error.toStdString();
}

// The virtual port's reader: a pseudo terminal opens as a serial port but has
// no CTS and DSR to read, so it is refused and left closed; a missing device is
// named with the reason.
TEST(SerialInputLines, RefusesPortsWithoutLinesAndNamesMissingOnes) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString pty = QString::fromLocal8Bit(ptsname(master));
    struct Case {
        QString device;
        QString error;
    };
    for (const Case& c : {Case{pty, pty + ": no CTS and DSR lines"},
                          Case{"/dev/vornik-no-such-tty", "/dev/vornik-no-such-tty: No such file or directory"}}) {
        SerialInputLines lines;
        QString error;
        EXPECT_FALSE(lines.Open(c.device, &error));
        EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
        EXPECT_FALSE(lines.IsOpen());
    }
    close(master);
}

// The setup dialog: the printer-port group only for a printer port, the key
// line only without the outside keyer, and OK's settings as shown.
TEST(PttSetup, EnablesGroupsAndReturnsTheSettings) {
    PttSettings stored = SerialSettings("/dev/ttyUSB1", PttSettings::DtrLine, PttSettings::RtsLine);
    stored.IfCwType = true;
    TfmPTTsetup dialog(stored, {"/dev/ttyS0", "LPT2"});
    EXPECT_EQ(dialog.PTTport.currentText(), QString("/dev/ttyUSB1"));
    EXPECT_EQ(dialog.PTTport.itemText(0), QString("NONE"));
    EXPECT_EQ(dialog.PTTport.itemText(1), QString("Omni-rig Rig1"));
    EXPECT_FALSE(dialog.gbLpt.isEnabled());
    EXPECT_TRUE(dialog.cbPTT.isEnabled());
    EXPECT_FALSE(dialog.cbKey.isEnabled());
    EXPECT_EQ(dialog.Settings(), stored);

    dialog.PTTport.setCurrentText("LPT2");
    EXPECT_TRUE(dialog.gbLpt.isEnabled());
    EXPECT_FALSE(dialog.cbPTT.isEnabled());
    dialog.LPT_PTT.setCurrentIndex(1);
    dialog.LPT_Pover1.setCurrentIndex(3);
    dialog.LPT_PRAX.setChecked(true);
    const PttSettings chosen = dialog.Settings();
    EXPECT_EQ(chosen.Port, QString("LPT2"));
    EXPECT_EQ(chosen.Lpt, (LptLines{.Ptt = 1, .Key = 0, .Power1 = 3, .Power2 = 0, .Prax = true}));
}

// The rig's own PTT with RTS or DTR chosen keys rig 1 through that line of
// its CAT port (Hamlib's PTT type); rig 2 and other ports keep the model's own.
TEST(PttSetup, RigPttLineBecomesHamlibsPttType) {
    QTemporaryDir folder;
    FormStorage storage(folder.filePath("registry.ini"));
    const std::vector<std::tuple<QString, int, QString>> cases = {
        {PttSettings::RigPort, PttSettings::RtsLine, "RTS"},
        {PttSettings::RigPort, PttSettings::DtrLine, "DTR"},
        {PttSettings::RigPort, PttSettings::NoLine, ""},
        {"/dev/ttyUSB0", PttSettings::RtsLine, ""},
    };
    for (const auto& [port, line, type] : cases) {
        SerialSettings(port, line, PttSettings::NoLine).Save(storage);
        EXPECT_EQ(RigSettings::Read(storage, 1).PttType, type) << port.toStdString() << " " << line;
        EXPECT_TRUE(RigSettings::Read(storage, 2).PttType.isEmpty());
    }
}
