#pragma once

#include <hamlib/rig.h>

#include <span>

// The rig's modes as mode bits and back. Reading maps every Hamlib mode of a
// family to its bit; writing takes, for a bit, the first Hamlib mode of the
// bit's rows that the rig offers (so a rig without data modes gets RTTY for DIG).
namespace HamlibModeTable {

struct Row {
    int Bit;      // one of the eight mode bits
    rmode_t Mode; // the Hamlib mode
};

std::span<const Row> Rows();

// The mode bit of a Hamlib mode; 0 for a mode of no family.
int BitOf(rmode_t mode);
// The Hamlib mode to write for a mode bit on a rig offering the modes;
// RIG_MODE_NONE when it offers none of the bit's modes.
rmode_t ModeFor(int bit, rmode_t offered);
// The mode bits a rig offering these Hamlib modes can be set to.
int WriteableBits(rmode_t offered);

} // namespace HamlibModeTable
