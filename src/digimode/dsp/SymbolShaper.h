#pragma once

#include <complex>
#include <vector>

// Renders phase symbols as audio: from one symbol's complex value to the next
// along a raised cosine, so a reversal passes through zero amplitude in the
// middle of the symbol and a steady symbol is a plain carrier.
class SymbolShaper {
public:
    SymbolShaper(double sampleRate, double carrierHz, double baud);

    void SetCarrier(double hz) { carrier_ = hz; }
    void SetBaud(double baud) { baud_ = baud; }
    void SetSampleRate(double hz) { sampleRate_ = hz; }
    std::complex<double> Current() const { return current_; }
    // Appends one symbol's samples that moves to target (|target| <= 1).
    void Push(std::complex<double> target, std::vector<float>& out);
    // Appends one symbol of a keyed tone (CW), rising or falling at its edges.
    void PushKeyed(bool down, double seconds, std::vector<float>& out);

private:
    void Emit(std::complex<double> value, std::vector<float>& out);

    double sampleRate_;
    double carrier_;
    double baud_;
    double phase_ = 0;
    // Time of the next symbol's start, in samples from the last emitted one.
    double clock_ = 0;
    std::complex<double> current_{0, 0};
};
