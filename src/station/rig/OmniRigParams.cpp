/*
 * Turns a rig parameter bit into its row of a fixed name table, and a mode name back into its bit.
 * Names and families are found through the bit's position, so the rows must stay in bit order: a
 * row out of place would give its bit another's name.
 */
#include "station/rig/OmniRigParams.h"

#include <bit>

namespace OmniRigParam {

const std::array<Row, 31>& Table() {
    static const std::array<Row, 31> table = {{
        {UNKNOWN, "UNKNOWN", "UNKNOWN"},
        {FREQ, "FREQ", "FREQ"},
        {FREQA, "FREQA", "FREQA"},
        {FREQB, "FREQB", "FREQB"},
        {PITCH, "PITCH", "PITCH"},
        {RITOFFSET, "RITOFFSET", "RITOFFSET"},
        {RIT0, "RIT0", "RIT0"},
        {VFOAA, "VFOAA", "VFOAA"},
        {VFOAB, "VFOAB", "VFOAB"},
        {VFOBA, "VFOBA", "VFOBA"},
        {VFOBB, "VFOBB", "VFOBB"},
        {VFOA, "VFOA", "VFOA"},
        {VFOB, "VFOB", "VFOB"},
        {VFOEQUAL, "VFOEQUAL", "VFOEQUAL"},
        {VFOSWAP, "VFOSWAP", "VFOSWAP"},
        {SPLITON, "SPLITON", "SPLITON"},
        {SPLITOFF, "SPLITOFF", "SPLITOFF"},
        {RITON, "RITON", "RITON"},
        {RITOFF, "RITOFF", "RITOFF"},
        {XITON, "XITON", "XITON"},
        {XITOFF, "XITOFF", "XITOFF"},
        {RX, "RX", "RX"},
        {TX, "TX", "TX"},
        {CW_U, "CW_U", "CW"},
        {CW_L, "CW_L", "CW"},
        {USB, "USB", "SSB"},
        {LSB, "LSB", "SSB"},
        {DIG_U, "DIG_U", "FSK"},
        {DIG_L, "DIG_L", "FSK"},
        {AM, "AM", "AM"},
        {FM, "FM", "FM"},
    }};
    return table;
}

int IndexOf(int param) {
    if (param <= 0)
        return -1;
    // The width counts up to the highest set bit: USB, 0x02000000, has width 26 and so row 25. A
    // value with several bits takes the row of its highest one. A positive int has at most 31
    // bits, so the index stays inside the 31 rows.
    return std::bit_width(static_cast<unsigned>(param)) - 1;
}

QString NameOf(int param) {
    const int index = IndexOf(param);
    return index < 0 ? QString() : QString::fromLatin1(Table()[index].Name);
}

QString GroupOf(int param) {
    const int index = IndexOf(param);
    return index < 0 ? QString() : QString::fromLatin1(Table()[index].Group);
}

bool SameModeGroup(int paramA, int paramB) {
    // Without this test two zeros would match, as both have an empty family.
    if (paramA <= 0 || paramB <= 0)
        return false;
    return GroupOf(paramA) == GroupOf(paramB);
}

const std::array<int, 8>& Modes() {
    static const std::array<int, 8> modes = {CW_U, CW_L, USB, LSB, DIG_U, DIG_L, AM, FM};
    return modes;
}

// Compares with the row's name, not its family: " usb " gives USB, while "SSB" or "CW" gives 0.
int ModeByName(const QString& modeName) {
    const QString name = modeName.trimmed().toUpper();
    for (int mode : Modes())
        if (NameOf(mode) == name)
            return mode;
    return 0;
}

} // namespace OmniRigParam
