/*
 * Builds raw rig commands as hex text and decodes the FT-767's status reply. Icom commands wrap a
 * body in a common frame, while the FT-767 ones are ordered lists in which each command carries
 * the reply length to expect. One mode table serves both setting and decoding, so a change to a
 * row affects both directions.
 */
#include "station/rig/RigCustomCommands.h"

#include "station/rig/OmniRigParams.h"

#include <array>

namespace RigCustomCommands {

namespace {

using namespace OmniRigParam;

const QString kReset = QStringLiteral("0000000000");
const QString kUpdate = QStringLiteral("0000000100");

// The FT-767 mode codes: reply code (index) and the mode command's code.
struct Ft767Mode {
    int Code;
    int Bit;
    // A second mode bit sent with the same code, 0 for none. Decoding gives only Bit, so CW_L goes
    // out as code 2 and reads back as CW_U.
    int AlsoBit;
};
const std::array<Ft767Mode, 6> kFt767Modes = {{
    {0, LSB, 0},
    {1, USB, 0},
    {2, CW_U, CW_L},
    {3, AM, 0},
    {4, FM, 0},
    {5, DIG_U, DIG_L},
}};

} // namespace

QString IcomFrame(const QString& civAddress, const QString& body) {
    return QStringLiteral("FEFE") + civAddress.toUpper() + QStringLiteral("E0") + body + QStringLiteral("FD");
}

QString IcomMemoryToVfo(const QString& civAddress) {
    return IcomFrame(civAddress, QStringLiteral("0A"));
}

QString IcomVfoToMemory(const QString& civAddress) {
    return IcomFrame(civAddress, QStringLiteral("09"));
}

QString IcomPower(const QString& civAddress, int power) {
    // The decimal digits stand in the hex text as they are: power 128 becomes "0128" and goes out
    // as the bytes 01 28.
    return IcomFrame(civAddress,
                     QStringLiteral("140A") + QString::number(power).rightJustified(4, QLatin1Char('0')));
}

QList<Command> Ft767ModeSequence(int modeBit) {
    for (const Ft767Mode& mode : kFt767Modes) {
        // AlsoBit 0 is tested by itself; otherwise a modeBit of 0 would match the rows without a
        // second bit.
        if (mode.Bit != modeBit && (mode.AlsoBit == 0 || mode.AlsoBit != modeBit))
            continue;
        // Five bytes: USB has code 1 and gives "000000110A".
        const QString command = QStringLiteral("0000001%1").arg(mode.Code) + QStringLiteral("0A");
        return {{kReset, 5},  {Ft767StatusRequest, 86}, {command, 5}, {Ft767StatusRequest, 8},
                {kUpdate, 5}, {Ft767StatusRequest, 86}};
    }
    return {};
}

QList<Command> Ft767FrequencySequence(int hz) {
    // Eight decimal digits of 10 Hz, least significant pair first, then the instruction 08.
    const QString d = QString::number(std::max(hz, 0) / 10).rightJustified(8, QLatin1Char('0')).right(8);
    const QString command = d.mid(6, 2) + d.mid(4, 2) + d.mid(2, 2) + d.mid(0, 2) + QStringLiteral("08");
    return {{kReset, 5},  {Ft767StatusRequest, 86}, {command, 5}, {Ft767StatusRequest, 5},
            {kUpdate, 5}, {Ft767StatusRequest, 86}};
}

QList<Command> Ft767PollSequence() {
    return {{kReset, 5}, {Ft767StatusRequest, 86}, {kUpdate, 5}, {Ft767StatusRequest, 86}};
}

bool DecodeFt767Status(const QString& replyHex, int& hz, int& modeBit) {
    if (replyHex.size() != 172)
        return false;
    // 1-based hex positions: bytes 85..82 hold the digits, most significant first.
    const QString digits =
        replyHex.mid(168, 2) + replyHex.mid(166, 2) + replyHex.mid(164, 2) + replyHex.mid(162, 2);
    bool ok = false;
    // A hex digit A to F among these makes the conversion fail: hz is then 0, though the function
    // still returns true.
    const int tens = digits.toInt(&ok, 10);
    hz = ok ? tens * 10 : 0;
    // Only the low three bits choose the mode: 0x0A gives code 2 and so CW_U. Codes 6 and 7 have
    // no row and leave modeBit 0.
    const int code = replyHex.mid(158, 2).toInt(&ok, 16);
    modeBit = 0;
    if (ok)
        for (const Ft767Mode& mode : kFt767Modes)
            if (mode.Code == (code & 7))
                modeBit = mode.Bit;
    return true;
}

QByteArray HexToBytes(const QString& hex) {
    QByteArray bytes;
    // A last digit without a partner is dropped.
    for (qsizetype i = 0; i + 1 < hex.size(); i += 2)
        bytes.append(static_cast<char>(hex.mid(i, 2).toInt(nullptr, 16)));
    return bytes;
}

QString BytesToHex(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex()).toUpper();
}

} // namespace RigCustomCommands
