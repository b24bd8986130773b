#include "digimode/dsp/ConvolutionalCode.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <numbers>

int ConvolutionalSymbol(const ConvolutionalCode& code, uint32_t state, int bit)
{
    const uint32_t reg = (state << 1 | uint32_t(bit != 0)) & ((1u << code.constraint) - 1);
    const int a = std::popcount(reg & code.first) & 1;
    const int b = std::popcount(reg & code.second) & 1;
    return a << 1 | b;
}

double QpskPhaseShift(int symbol)
{
    static constexpr double kShift[4] = {std::numbers::pi, -std::numbers::pi / 2, 0, std::numbers::pi / 2};
    return kShift[symbol & 3];
}

int ConvolutionalEncoder::Encode(int bit)
{
    const int symbol = ConvolutionalSymbol(code_, state_, bit);
    state_ = (state_ << 1 | uint32_t(bit != 0)) & ((1u << (code_.constraint - 1)) - 1);
    return symbol;
}

ViterbiDecoder::ViterbiDecoder(ConvolutionalCode code, int depth)
    : code_(code), depth_(std::max(2, depth)), states_(1u << (code.constraint - 1)), metric_(states_, 1e9),
      next_(states_), history_(size_t(depth_) * states_)
{
    metric_[0] = 0;
}

std::optional<int> ViterbiDecoder::Push(const std::array<double, 4>& symbolCost)
{
    std::fill(next_.begin(), next_.end(), std::numeric_limits<double>::max());
    uint8_t* from = &history_[size_t(steps_ % depth_) * states_];
    const uint32_t mask = states_ - 1;
    for (uint32_t s = 0; s < states_; ++s) {
        for (int bit = 0; bit < 2; ++bit) {
            const uint32_t to = (s << 1 | uint32_t(bit)) & mask;
            const double m = metric_[s] + symbolCost[ConvolutionalSymbol(code_, s, bit)];
            if (m < next_[to]) {
                next_[to] = m;
                from[to] = uint8_t(s);
            }
        }
    }
    const double best = *std::min_element(next_.begin(), next_.end());
    for (double& m : next_)
        m -= best;
    metric_.swap(next_);
    ++steps_;
    if (steps_ < depth_)
        return std::nullopt;
    // Trace back from the best state to the oldest step still held.
    uint32_t state = uint32_t(std::min_element(metric_.begin(), metric_.end()) - metric_.begin());
    for (int k = 0; k < depth_ - 1; ++k)
        state = history_[size_t((steps_ - 1 - k) % depth_) * states_ + state];
    return int(state & 1);
}
