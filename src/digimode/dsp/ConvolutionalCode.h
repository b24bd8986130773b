#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// A rate-1/2 convolutional code: each data bit gives a symbol 0..3 whose high
// bit is the first generator's parity (the bit sent first) and whose low bit
// is the second's, over the last `constraint` data bits (newest lowest).
struct ConvolutionalCode {
    int constraint;
    uint32_t first;
    uint32_t second;
};

// QPSK's code, constraint length 5.
inline constexpr ConvolutionalCode kQpskCode{5, 0x19, 0x17};
// MFSK's code, constraint length 7 (the NASA generators).
inline constexpr ConvolutionalCode kMfskCode{7, 0x6d, 0x4f};

class ConvolutionalEncoder {
public:
    explicit ConvolutionalEncoder(ConvolutionalCode code = kQpskCode) : code_(code) {}
    int Encode(int bit);

private:
    ConvolutionalCode code_;
    uint32_t state_ = 0;
};

// Soft Viterbi decoder: each call takes the cost of the four possible symbols
// and, after a fixed delay of depth steps, gives back the decided data bit.
class ViterbiDecoder {
public:
    static constexpr int kDepth = 32;

    explicit ViterbiDecoder(ConvolutionalCode code = kQpskCode, int depth = kDepth);
    std::optional<int> Push(const std::array<double, 4>& symbolCost);

private:
    ConvolutionalCode code_;
    int depth_;
    uint32_t states_;
    std::vector<double> metric_;
    std::vector<double> next_;
    // Per step and state: the previous state that survived (depth x states).
    std::vector<uint8_t> history_;
    int steps_ = 0;
};

// The symbol the encoder gives for data bit from a state of the older bits
// (constraint - 1 of them, older bits high).
int ConvolutionalSymbol(const ConvolutionalCode& code, uint32_t state, int bit);
inline int ConvolutionalSymbol(uint32_t state, int bit) { return ConvolutionalSymbol(kQpskCode, state, bit); }

// The phase change, in radians on upper side band (lower side band mirrors it),
// that sends a symbol, shared by transmitter and receiver: symbol 0 (a run of
// zeros, the idle) reverses the carrier as BPSK's idle does, symbol 2 (a run
// of ones, the postamble) keeps it steady, 1 and 3 turn it a quarter back and
// forward.
double QpskPhaseShift(int symbol);
