#pragma once

#include <QString>

#include <array>

// The rig parameter bits: one bit per readable or writeable value of a rig.
// A rig's mode is one of the eight mode bits; its VFO, split, RIT, XIT and
// transmit state are each one of their pair (or group) of bits.
namespace OmniRigParam {

inline constexpr int UNKNOWN = 0x00000001;
inline constexpr int FREQ = 0x00000002;
inline constexpr int FREQA = 0x00000004;
inline constexpr int FREQB = 0x00000008;
inline constexpr int PITCH = 0x00000010;
inline constexpr int RITOFFSET = 0x00000020;
inline constexpr int RIT0 = 0x00000040;
inline constexpr int VFOAA = 0x00000080;
inline constexpr int VFOAB = 0x00000100;
inline constexpr int VFOBA = 0x00000200;
inline constexpr int VFOBB = 0x00000400;
inline constexpr int VFOA = 0x00000800;
inline constexpr int VFOB = 0x00001000;
inline constexpr int VFOEQUAL = 0x00002000;
inline constexpr int VFOSWAP = 0x00004000;
inline constexpr int SPLITON = 0x00008000;
inline constexpr int SPLITOFF = 0x00010000;
inline constexpr int RITON = 0x00020000;
inline constexpr int RITOFF = 0x00040000;
inline constexpr int XITON = 0x00080000;
inline constexpr int XITOFF = 0x00100000;
inline constexpr int RX = 0x00200000;
inline constexpr int TX = 0x00400000;
inline constexpr int CW_U = 0x00800000;
inline constexpr int CW_L = 0x01000000;
inline constexpr int USB = 0x02000000;
inline constexpr int LSB = 0x04000000;
inline constexpr int DIG_U = 0x08000000;
inline constexpr int DIG_L = 0x10000000;
inline constexpr int AM = 0x20000000;
inline constexpr int FM = 0x40000000;

inline constexpr int AllModes = CW_U | CW_L | USB | LSB | DIG_U | DIG_L | AM | FM;
inline constexpr int AllVfos = VFOAA | VFOAB | VFOBA | VFOBB | VFOA | VFOB;
// Every bit of the table.
inline constexpr int All = 0x7FFFFFFF;

// One row of the table: the bit, its name and its family.
struct Row {
    int Bit;
    const char* Name;
    const char* Group;
};

// The 31 rows in bit order; a bit's row index is its base-2 logarithm.
const std::array<Row, 31>& Table();

// The row index of a value: its base-2 logarithm, truncated; -1 for 0 or less.
int IndexOf(int param);
// The name of a value's row ("USB"); empty for 0 or less.
QString NameOf(int param);
// The family of a value's row ("SSB" for USB and LSB); empty for 0 or less.
QString GroupOf(int param);
// True when both values are of one family; false when either is 0.
bool SameModeGroup(int paramA, int paramB);
// The mode bit of one of the eight mode names (blanks trimmed, case ignored); 0 for any other text.
int ModeByName(const QString& modeName);
// The eight mode bits in table order.
const std::array<int, 8>& Modes();

} // namespace OmniRigParam
