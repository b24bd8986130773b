#pragma once

#include <QtGlobal>

// The station's lines on a printer port's data register. Each is stored as
// 0 (none) or 1..8 for D0..D7 (connector pins 2..9).
struct LptLines {
    int Ptt = 0;
    int Key = 0;
    int Power1 = 0;
    int Power2 = 0;
    bool Prax = false; // a PRAX interface also keys through the control register

    bool operator==(const LptLines&) const = default;
};

namespace LptLineBits {

// The data bit of a stored line; 0 for none or a value outside 1..8.
quint8 Bit(int stored);
// Every data bit the lines use (PTT, key and both power lines).
quint8 UsedBits(const LptLines& lines);
// The data register with PTT on or off; the power lines stay on either way.
quint8 PttData(quint8 current, bool on, const LptLines& lines);
// The data register with the key down or up; the power lines stay on.
quint8 KeyData(quint8 current, bool down, const LptLines& lines);
// A PRAX interface's control register: lines 3 and 0 cleared, line 2 on for
// transmit and off for receive; the other bits as they were.
quint8 PraxControl(quint8 current, bool on);

} // namespace LptLineBits
