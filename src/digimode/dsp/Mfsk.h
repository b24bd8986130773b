#pragma once

#include "digimode/dsp/ConvolutionalCode.h"
#include "digimode/dsp/LiquidFilter.h"
#include "digimode/dsp/MfskVaricode.h"
#include "digimode/dsp/TextModem.h"
#include "digimode/dsp/ToneWriter.h"

#include <array>
#include <complex>
#include <deque>
#include <memory>

// Amateur MFSK16 (15.625 baud) and MFSK32 (31.25 baud): 16 tones spaced by
// the baud rate around the carrier, four coded bits a tone (the first bit
// highest; the bits of the n-th tone from the bottom are n's Gray code), the K=7 rate-1/2 code over the MFSK varicode, and a
// diagonal interleaver that delays the n-th bit of a tone by 10 n tones
// (the receiver by 10 (3 - n)). Lower side band reverses the tone order.
namespace Mfsk {

constexpr int kTones = 16;
constexpr int kBitsPerTone = 4;
constexpr int kInterleaveDepth = 10;
// The receiver works at this rate, where one symbol is 512 (MFSK16) or 256
// (MFSK32) samples and the tones fall on the bins of a symbol-long DFT.
constexpr double kWorkRate = 8000;

int GrayEncode(int symbol);
int GrayDecode(int gray);

// The interleaver's delay lines; values are bits (sender) or soft bits
// (receiver, 0 unknown).
class Interleaver {
public:
    explicit Interleaver(bool sender);
    void Push(std::array<double, kBitsPerTone>& bits);

private:
    std::array<std::deque<double>, kBitsPerTone> lines_;
};

} // namespace Mfsk

class MfskModulator : public TextModulator {
public:
    MfskModulator(double sampleRate, double carrierHz, double baud, bool lowerSideBand);

    void SetCarrier(double hz) override { carrier_ = hz; }
    void PushStart(std::vector<float>& out) override;
    void PushChar(QChar c, std::vector<float>& out) override;
    void PushIdle(std::vector<float>& out) override;
    void PushEnd(std::vector<float>& out) override;

private:
    void PushBit(int bit, std::vector<float>& out);
    void PushTone(int symbol, std::vector<float>& out);

    ToneWriter tones_;
    double carrier_;
    double baud_;
    bool lowerSideBand_;
    ConvolutionalEncoder encoder_{kMfskCode};
    Mfsk::Interleaver interleaver_{true};
    std::array<double, Mfsk::kBitsPerTone> bits_{};
    int bitCount_ = 0;
};

// Receives MFSK: resamples to the work rate, mixes the carrier to 0 Hz, keeps
// a sliding DFT at the 16 tones, finds the symbol instant where one tone
// stands clearest, and decodes soft bits through the de-interleaver and the
// Viterbi decoder into varicode.
class MfskDemodulator : public TextDemodulator {
public:
    MfskDemodulator(double sampleRate, double baud, bool lowerSideBand);
    ~MfskDemodulator() override;

    void SetCarrier(double hz) override { carrier_ = hz; }
    double Carrier() const override { return carrier_; }
    // The carrier follows the strongest tone's offset from its bin, up to
    // half a tone spacing a symbol.
    void SetTracking(bool on) override { tracking_ = on; }
    void Process(const float* samples, size_t count, const std::function<void(QChar)>& out) override;
    // 0..1: how clearly one tone stands out at the symbol instant.
    double Quality() const { return quality_; }

private:
    void Sample(float x, const std::function<void(QChar)>& out);
    void Symbol(const std::function<void(QChar)>& out);
    void Track(int tone);

    bool lowerSideBand_;
    bool tracking_ = false;
    double carrier_ = 1000;
    double spacing_;
    int symbolLength_;
    std::unique_ptr<LiquidResampler> resampler_;
    std::vector<float> work_;
    LiquidLowPass lowPass_;
    double mixPhase_ = 0;
    // Sliding DFT: each tone's oscillator, the last symbol's products and their sums.
    std::array<std::complex<double>, Mfsk::kTones> oscillator_;
    std::array<std::complex<double>, Mfsk::kTones> step_;
    std::vector<std::array<std::complex<float>, Mfsk::kTones>> ring_;
    std::array<std::complex<double>, Mfsk::kTones> sum_{};
    std::array<std::complex<double>, Mfsk::kTones> previousSum_{};
    size_t at_ = 0;
    // Per position within the symbol: how clearly one tone stood out, averaged.
    std::vector<double> clarity_;
    size_t instant_ = 0;
    size_t sinceSymbol_ = 0;
    double quality_ = 0;
    Mfsk::Interleaver deinterleaver_{false};
    ViterbiDecoder viterbi_{kMfskCode, 45};
    MfskVaricodeDecoder varicode_;
};
