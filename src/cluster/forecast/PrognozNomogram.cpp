#include "cluster/forecast/PrognozNomogram.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace {

constexpr std::array<int, 10> kFluxValues{0, 70, 80, 90, 100, 110, 120, 130, 140, 150};
constexpr std::array<int, 10> kFluxY{314, 305, 281, 248, 212, 177, 145, 112, 78, 46};
constexpr std::array<int, 10> kKIndexX{57, 79, 101, 157, 241, 400, 440, 445, 450, 455};
constexpr std::array<int, 10> kAIndexValues{0, 10, 20, 30, 40, 50, 60, 140, 240, 400};
constexpr std::array<int, 10> kAIndexX{57, 126, 192, 261, 328, 396, 438, 445, 450, 455};

// The row of the first value above `value`; the last row when none is.
std::size_t RowAbove(const std::array<int, 10>& values, int value) {
    const auto above = std::upper_bound(values.begin(), values.end(), value);
    return above == values.end() ? values.size() - 1 : std::size_t(above - values.begin());
}

// From `from` toward `to` in tenths of their distance, as many tenths as the
// value's last digit; C++ division and remainder truncate toward zero as the
// table's rule asks.
int Between(int from, int to, int value) {
    return from + ((to - from) / 10) * (value % 10);
}

} // namespace

namespace PrognozNomogram {

int FluxCentreY(int flux) {
    if (flux >= kFluxValues.back())
        return Between(kFluxY.back(), 0, flux);
    const std::size_t row = RowAbove(kFluxValues, flux);
    return Between(kFluxY[row == 0 ? 0 : row - 1], kFluxY[row], flux);
}

int KIndexCentreX(int kIndex) {
    return kKIndexX[std::size_t(std::clamp(kIndex, 0, 9))];
}

int AIndexCentreX(int aIndex) {
    const std::size_t row = RowAbove(kAIndexValues, aIndex);
    return Between(kAIndexX[row == 0 ? 0 : row - 1], kAIndexX[row], aIndex);
}

} // namespace PrognozNomogram
