#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The raw commands for rig functions without a rig parameter: Icom CI-V
// frames (memory transfer, RF power) and the Yaesu FT-767's command blocks
// and status reply. Commands are hex text, two upper-case digits a byte.
namespace RigCustomCommands {

// One command and the number of reply bytes to wait for.
struct Command {
    QString Hex;
    int ReplyLength = 0;
    bool operator==(const Command&) const = default;
};

// "FEFE" + address + "E0" + body + "FD".
QString IcomFrame(const QString& civAddress, const QString& body);
QString IcomMemoryToVfo(const QString& civAddress); // "M->V"
QString IcomVfoToMemory(const QString& civAddress); // "V->M"
// RF power 0..255 as four decimal digits ("0005"; longer texts stay as they are).
QString IcomPower(const QString& civAddress, int power);

// The FT-767 status request, whose 86-byte reply carries frequency and mode.
inline const QString Ft767StatusRequest = QStringLiteral("000000000B");
// The FT-767 sequence that sets the mode (a mode bit); empty for another bit.
QList<Command> Ft767ModeSequence(int modeBit);
// The FT-767 sequence that sets the frequency in Hz.
QList<Command> Ft767FrequencySequence(int hz);
// The sequence each tick of the custom-command timer sends.
QList<Command> Ft767PollSequence();

// The frequency (Hz) and mode bit of an FT-767 status reply given as hex text
// (172 digits); false for a reply of another length.
bool DecodeFt767Status(const QString& replyHex, int& hz, int& modeBit);

// Bytes of hex text ("FEFE" gives FE FE); pairs that are no hex give 0.
QByteArray HexToBytes(const QString& hex);
// Two upper-case hex digits per byte.
QString BytesToHex(const QByteArray& bytes);

} // namespace RigCustomCommands
