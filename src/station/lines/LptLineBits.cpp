#include "station/lines/LptLineBits.h"

namespace LptLineBits {

quint8 Bit(int stored) {
    return stored >= 1 && stored <= 8 ? quint8(1u << (stored - 1)) : quint8(0);
}

quint8 UsedBits(const LptLines& lines) {
    return Bit(lines.Ptt) | Bit(lines.Key) | Bit(lines.Power1) | Bit(lines.Power2);
}

namespace {
quint8 Switch(quint8 current, quint8 bit, bool on, const LptLines& lines) {
    const quint8 power = Bit(lines.Power1) | Bit(lines.Power2);
    return quint8((on ? current | bit : current & ~bit) | power);
}
} // namespace

quint8 PttData(quint8 current, bool on, const LptLines& lines) {
    return Switch(current, Bit(lines.Ptt), on, lines);
}

quint8 KeyData(quint8 current, bool down, const LptLines& lines) {
    return Switch(current, Bit(lines.Key), down, lines);
}

quint8 PraxControl(quint8 current, bool on) {
    const quint8 cleared = current & quint8(~0x09);
    return on ? quint8(cleared | 0x04) : quint8(cleared & ~0x04);
}

} // namespace LptLineBits
