#include "station/rig/RigCustomCommands.h"
#include "station/rig/HamlibModelList.h"
#include "station/rig/OmniRigParams.h"
#include "station/rig/RigX.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace RigCustomCommands;
using namespace OmniRigParam;

TEST(RigCustomCommands, IcomFrames) {
    struct Case {
        QString built;
        const char* hex;
    };
    for (const Case& c : {
             Case{IcomMemoryToVfo("5E"), "FEFE5EE00AFD"},
             Case{IcomVfoToMemory("94"), "FEFE94E009FD"},
             Case{IcomPower("5E", 128), "FEFE5EE0140A0128FD"},
             Case{IcomPower("5E", 5), "FEFE5EE0140A0005FD"},
             Case{IcomPower("5e", 300), "FEFE5EE0140A0300FD"},
             Case{IcomPower("A4", 12345), "FEFEA4E0140A12345FD"},
         })
        EXPECT_EQ(c.built, QString::fromLatin1(c.hex));
    // Power 128 is the bytes FE FE 5E E0 14 0A 01 28 FD on the wire.
    EXPECT_EQ(HexToBytes(IcomPower("5E", 128)), QByteArray::fromHex("FEFE5EE0140A0128FD"));
}

TEST(RigCustomCommands, Ft767Sequences) {
    const QList<Command> poll = {
        {"0000000000", 5}, {"000000000B", 86}, {"0000000100", 5}, {"000000000B", 86}};
    EXPECT_EQ(Ft767PollSequence(), poll);
    // Frequency: four BCD bytes, least significant first, then the instruction 08.
    struct Freq {
        int hz;
        const char* command;
    };
    for (const Freq& f : {Freq{7074000, "0074700008"}, Freq{14250000, "0050420108"}, Freq{0, "0000000008"},
                          Freq{29999990, "9999990208"}, Freq{1800005, "0000180008"}}) {
        const QList<Command> expected = {{"0000000000", 5}, {"000000000B", 86}, {f.command, 5},
                                         {"000000000B", 5}, {"0000000100", 5},  {"000000000B", 86}};
        EXPECT_EQ(Ft767FrequencySequence(f.hz), expected) << f.hz;
    }
    struct Mode {
        int bit;
        const char* command;
    };
    for (const Mode& m : {Mode{LSB, "000000100A"}, Mode{USB, "000000110A"}, Mode{CW_U, "000000120A"},
                          Mode{CW_L, "000000120A"}, Mode{AM, "000000130A"}, Mode{FM, "000000140A"},
                          Mode{DIG_U, "000000150A"}, Mode{DIG_L, "000000150A"}}) {
        const QList<Command> expected = {{"0000000000", 5}, {"000000000B", 86}, {m.command, 5},
                                         {"000000000B", 8}, {"0000000100", 5},  {"000000000B", 86}};
        EXPECT_EQ(Ft767ModeSequence(m.bit), expected) << NameOf(m.bit).toStdString();
    }
    EXPECT_TRUE(Ft767ModeSequence(0).isEmpty());
    EXPECT_TRUE(Ft767ModeSequence(FREQ).isEmpty());
}

TEST(RigCustomCommands, Ft767StatusReply) {
    // 86 bytes: byte 80 holds the mode, bytes 82..85 the frequency in 10 Hz, least significant first.
    const auto reply = [](quint8 mode, QByteArray frequency) {
        QByteArray bytes(86, '\0');
        bytes[79] = static_cast<char>(mode);
        for (int i = 0; i < 4; ++i)
            bytes[81 + i] = frequency[i];
        return BytesToHex(bytes);
    };
    struct Case {
        quint8 mode;
        const char* frequencyHex;
        int hz;
        int bit;
    };
    for (const Case& c : {Case{0x01, "00747000", 7074000, USB}, Case{0xF9, "00747000", 7074000, USB},
                          Case{0x00, "00204401", 14420000, LSB}, Case{0x02, "99999902", 29999990, CW_U},
                          Case{0x05, "00344001", 14034000, DIG_U}, Case{0x06, "00747000", 7074000, 0},
                          Case{0x07, "00747000", 7074000, 0}, Case{0x03, "0000A000", 0, AM}}) {
        int hz = -1;
        int bit = -1;
        ASSERT_TRUE(DecodeFt767Status(reply(c.mode, QByteArray::fromHex(c.frequencyHex)), hz, bit));
        EXPECT_EQ(hz, c.hz) << c.frequencyHex;
        EXPECT_EQ(bit, c.bit) << int(c.mode);
    }
    int hz = 0;
    int bit = 0;
    EXPECT_FALSE(DecodeFt767Status(QString(170, '0'), hz, bit));
    EXPECT_FALSE(DecodeFt767Status(QString(), hz, bit));
}

// Hamlib's raw path writes to a serial port only; a rig model without one
// reports the command as not supported instead of sending it anywhere.
TEST(RigCustomCommands, ModelsWithoutASerialPortRefuseThem) {
    RigX rig(1);
    RigSettings dummy;
    dummy.Model = DummyRigModel();
    dummy.PollIntervalMs = 100;
    rig.Start(dummy);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.Status() == int(RigStatus::Online); }, 10000));
    EXPECT_FALSE(rig.Snapshot().RawCommands);
    QSignalSpy failed(&rig, &RigX::CustomCommandFailed);
    QSignalSpy replied(&rig, &RigX::CustomReply);
    rig.SendCustomCommand(HexToBytes(IcomMemoryToVfo("5E")), 0, {});
    ASSERT_TRUE(failed.wait(10000));
    EXPECT_EQ(replied.count(), 0);
    EXPECT_TRUE(failed.first().at(2).toString().contains("not supported"));
}
