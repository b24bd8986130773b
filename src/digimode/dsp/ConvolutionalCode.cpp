#include "digimode/dsp/ConvolutionalCode.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numbers>

namespace {

constexpr uint32_t kPolyA = 0x19;
constexpr uint32_t kPolyB = 0x17;

} // namespace

int ConvolutionalSymbol(uint32_t state, int bit)
{
    const uint32_t reg = (state << 1 | uint32_t(bit != 0)) & 0x1F;
    const int a = std::popcount(reg & kPolyA) & 1;
    const int b = std::popcount(reg & kPolyB) & 1;
    return a << 1 | b;
}

double QpskPhaseShift(int symbol)
{
    static constexpr double kShift[4] = {std::numbers::pi, -std::numbers::pi / 2, 0, std::numbers::pi / 2};
    return kShift[symbol & 3];
}

int ConvolutionalEncoder::Encode(int bit)
{
    const int symbol = ConvolutionalSymbol(state_, bit);
    state_ = (state_ << 1 | uint32_t(bit != 0)) & 0xF;
    return symbol;
}

ViterbiDecoder::ViterbiDecoder() : history_(kDepth)
{
    metric_.fill(1e9);
    metric_[0] = 0;
}

std::optional<int> ViterbiDecoder::Push(const std::array<double, 4>& symbolCost)
{
    std::array<double, kStates> next;
    next.fill(std::numeric_limits<double>::max());
    std::array<uint8_t, kStates>& from = history_[steps_ % kDepth];
    for (uint32_t s = 0; s < kStates; ++s) {
        for (int bit = 0; bit < 2; ++bit) {
            const uint32_t to = (s << 1 | uint32_t(bit)) & 0xF;
            const double m = metric_[s] + symbolCost[ConvolutionalSymbol(s, bit)];
            if (m < next[to]) {
                next[to] = m;
                from[to] = uint8_t(s);
            }
        }
    }
    const double best = *std::min_element(next.begin(), next.end());
    for (double& m : next)
        m -= best;
    metric_ = next;
    ++steps_;
    if (steps_ < kDepth)
        return std::nullopt;
    // Trace back from the best state to the oldest step still held.
    uint32_t state = uint32_t(std::min_element(metric_.begin(), metric_.end()) - metric_.begin());
    for (int k = 0; k < kDepth - 1; ++k)
        state = history_[(steps_ - 1 - k) % kDepth][state];
    return int(state & 1);
}
