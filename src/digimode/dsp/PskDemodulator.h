#pragma once

#include "digimode/dsp/ConvolutionalCode.h"
#include "digimode/dsp/LiquidFilter.h"
#include "digimode/dsp/Varicode.h"

#include <array>
#include <complex>
#include <functional>
#include <memory>

// Receives BPSK (differential, one bit per symbol: no change is 1) or QPSK
// (the convolutional code's symbol as the phase change) at one carrier:
// mixes to base band, sums down to 16 samples a symbol, low-pass filters,
// picks the symbol instant from the averaged envelope and tracks the carrier
// from the phase drift between symbols.
class PskDemodulator {
public:
    // widthInBaud: the low-pass's cut-off in multiples of the baud rate.
    PskDemodulator(double sampleRate, double baud, bool qpsk, bool lowerSideBand, double widthInBaud = 0.85);

    void SetCarrier(double hz) { carrier_ = hz; }
    double Carrier() const { return carrier_; }
    void SetTracking(bool on) { tracking_ = on; }
    // 0..1: how well the symbols sit on their phases (1 clean, about 0 noise).
    double Quality() const { return quality_; }
    // Characters are printed only above this quality.
    void SetSquelch(double quality) { squelch_ = quality; }
    // The sender's symbol clock against ours, in parts per million (positive:
    // the sender's is fast), measured from the drift of the symbol instant.
    double TimingPpm() const { return appliedPpm_ + measuredPpm_; }
    // Timing correction: the receiver's symbol clock follows the measured offset.
    void SetTimingCorrection(bool on) { correcting_ = on; }
    void Process(const float* samples, size_t count, const std::function<void(char)>& out);

private:
    static constexpr int kPerSymbol = 16;
    void Decimated(std::complex<float> z, const std::function<void(char)>& out);
    void Symbol(std::complex<float> z, const std::function<void(char)>& out);
    void MeasureTiming(double instant);
    void Bit(int bit, const std::function<void(char)>& out);

    double sampleRate_;
    double baud_;
    bool qpsk_;
    bool lowerSideBand_;
    double carrier_ = 1000;
    bool tracking_ = true;
    double squelch_ = 0.1;
    double phase_ = 0;
    double decimateClock_ = 0;
    std::complex<double> sum_{0, 0};
    int summed_ = 0;
    std::unique_ptr<LiquidLowPass> lowPass_;
    std::array<double, kPerSymbol> envelope_{};
    int slot_ = 0;
    int sinceSymbol_ = 0;
    std::complex<float> previous_{0, 0};
    // BPSK's decision reference: this share of the earlier reference is kept.
    static constexpr float kReferenceMemory = 0.5f;
    std::complex<float> reference_{0, 0};
    double quality_ = 0;
    double lastInstant_ = 0;
    double measuredPpm_ = 0;
    double appliedPpm_ = 0;
    bool correcting_ = false;
    VaricodeDecoder varicode_;
    ViterbiDecoder viterbi_;
};
