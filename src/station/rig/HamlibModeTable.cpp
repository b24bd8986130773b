#include "station/rig/HamlibModeTable.h"

#include "station/rig/OmniRigParams.h"

#include <array>

namespace HamlibModeTable {

namespace {

using namespace OmniRigParam;

// A bit's first row is the mode written when the rig offers it.
const std::array<Row, 17> kRows = {{
    {CW_U, RIG_MODE_CW},
    {CW_L, RIG_MODE_CWR},
    {USB, RIG_MODE_USB},
    {LSB, RIG_MODE_LSB},
    {DIG_U, RIG_MODE_PKTUSB},
    {DIG_U, RIG_MODE_RTTYR},
    {DIG_L, RIG_MODE_PKTLSB},
    {DIG_L, RIG_MODE_RTTY},
    {AM, RIG_MODE_AM},
    {AM, RIG_MODE_SAM},
    {AM, RIG_MODE_AMS},
    {AM, RIG_MODE_PKTAM},
    {FM, RIG_MODE_FM},
    {FM, RIG_MODE_PKTFM},
    {FM, RIG_MODE_WFM},
    {FM, RIG_MODE_FMN},
    {FM, RIG_MODE_C4FM},
}};

} // namespace

std::span<const Row> Rows() {
    return kRows;
}

int BitOf(rmode_t mode) {
    for (const Row& row : kRows)
        if (row.Mode == mode)
            return row.Bit;
    return 0;
}

rmode_t ModeFor(int bit, rmode_t offered) {
    for (const Row& row : kRows)
        if (row.Bit == bit && (row.Mode & offered))
            return row.Mode;
    return RIG_MODE_NONE;
}

int WriteableBits(rmode_t offered) {
    int bits = 0;
    for (const Row& row : kRows)
        if (row.Mode & offered)
            bits |= row.Bit;
    return bits;
}

} // namespace HamlibModeTable
