#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// QPSK's rate-1/2 code of constraint length 5 (generators 0x19 and 0x17):
// each data bit gives one of four symbols 0..3 (first generator's bit high).
class ConvolutionalEncoder {
public:
    int Encode(int bit);

private:
    uint32_t state_ = 0;
};

// Soft Viterbi decoder: each call takes the cost of the four possible symbols
// and, after a fixed delay, gives back the decided data bit.
class ViterbiDecoder {
public:
    static constexpr int kDepth = 32;

    ViterbiDecoder();
    std::optional<int> Push(const std::array<double, 4>& symbolCost);

private:
    static constexpr int kStates = 16;
    std::array<double, kStates> metric_{};
    // Per step and state: the previous state that survived.
    std::vector<std::array<uint8_t, kStates>> history_;
    int steps_ = 0;
};

// The symbol the encoder gives for data bit from a 4-bit state (older bits high).
int ConvolutionalSymbol(uint32_t state, int bit);

// The phase change, in radians on upper side band (lower side band mirrors it),
// that sends a symbol, shared by transmitter and receiver: symbol 0 (a run of
// zeros, the idle) reverses the carrier as BPSK's idle does, symbol 2 (a run
// of ones, the postamble) keeps it steady, 1 and 3 turn it a quarter back and
// forward.
double QpskPhaseShift(int symbol);
