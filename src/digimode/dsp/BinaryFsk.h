#pragma once

#include "digimode/dsp/TextModem.h"
#include "digimode/dsp/Varicode.h"

#include <complex>
#include <memory>
#include <vector>

// The engine's two-tone keyboard modes, modulated and demodulated by
// liquid-dsp. No published description fixes their framing; ours is PSK31's:
// each character's varicode followed by "00", sent NRZI (a 0 bit changes
// the tone, a 1 keeps it), so the idle string of zeros alternates the tones
// and gives the receiver its symbol clock.
//   GMSK:  Gaussian minimum-shift keying, BT 0.5 (shift half the baud rate).
//   FSK:   continuous-phase FSK, shift equal to the baud rate.
//   FSK-W: the same with twice the shift.
enum class BinaryFskKind { Gmsk, Fsk, FskWide };

class BinaryFskModulator : public TextModulator {
public:
    BinaryFskModulator(BinaryFskKind kind, double sampleRate, double carrierHz, double baud);
    ~BinaryFskModulator() override;

    void SetCarrier(double hz) override { carrier_ = hz; }
    void PushStart(std::vector<float>& out) override;
    void PushChar(QChar c, std::vector<float>& out) override;
    void PushIdle(std::vector<float>& out) override;
    void PushEnd(std::vector<float>& out) override;

private:
    struct Impl;
    void PushBit(int bit, std::vector<float>& out);

    std::unique_ptr<Impl> impl_;
    double sampleRate_;
    double carrier_;
    double phase_ = 0;
    unsigned symbol_ = 0;
};

// Mixes the carrier to 0 Hz, resamples to a fixed number of samples a
// symbol, follows a small carrier offset, picks the symbol instant where the frequency discriminator's sum
// over a symbol is largest, and hands symbol-long blocks there to liquid's
// demodulator.
class BinaryFskDemodulator : public TextDemodulator {
public:
    BinaryFskDemodulator(BinaryFskKind kind, double sampleRate, double baud);
    ~BinaryFskDemodulator() override;

    void SetCarrier(double hz) override;
    // The set carrier and the offset the receiver follows while tracking
    // (up to a quarter of the baud rate).
    double Carrier() const override;
    void SetTracking(bool on) override { tracking_ = on; }
    void Process(const float* samples, size_t count, const std::function<void(QChar)>& out) override;

private:
    struct Impl;
    void Sample(std::complex<float> z, const std::function<void(QChar)>& out);

    std::unique_ptr<Impl> impl_;
    double sampleRate_;
    double carrier_ = 1000;
    bool tracking_ = false;
    double mixPhase_ = 0;
    VaricodeDecoder varicode_;
};
