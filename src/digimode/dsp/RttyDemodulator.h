#pragma once

#include "digimode/dsp/Baudot.h"

#include <complex>
#include <functional>
#include <vector>

// Receives RTTY: the energy of the mark and the space tone, each summed over
// one bit, decides the line state; a start-stop receiver reads five data bits
// (lowest first) between a space start bit and a mark stop bit, at the
// instants within half a bit of the start edge where the whole character
// reads most clearly.
class RttyDemodulator {
public:
    static constexpr double kShift = 170;

    RttyDemodulator(double sampleRate, double baud, bool lowerSideBand);

    // The carrier is the middle between the two tones.
    void SetCarrier(double hz) { carrier_ = hz; }
    double Carrier() const { return carrier_; }
    // 0..1: how clearly the tones stand apart.
    double Quality() const { return quality_; }
    void Process(const float* samples, size_t count, const std::function<void(QChar)>& out);

private:
    struct Tone {
        double phase = 0;
        std::vector<std::complex<double>> ring;
        std::complex<double> sum{0, 0};
        double Push(double sample, double hz, double sampleRate, size_t at);
    };
    void Line(double decision, const std::function<void(QChar)>& out);
    // The line decision t samples before the newest.
    double Decision(double t) const;
    void ReadFrame(const std::function<void(QChar)>& out);

    double sampleRate_;
    double baud_;
    bool lowerSideBand_;
    double carrier_ = 1000;
    size_t bitLength_;
    size_t at_ = 0;
    Tone mark_;
    Tone space_;
    double quality_ = 0;
    // The last line decisions (-1 space .. 1 mark), newest at decisionAt_ - 1.
    std::vector<float> decisions_;
    size_t decisionAt_ = 0;
    // Start-stop receiver: samples since the start edge, or -1 while idle.
    double sinceStart_ = -1;
    bool lastMark_ = true;
    // The least line decision over the start bit's possible ends.
    double startLeast_ = 1;
    BaudotDecoder baudot_;
};
