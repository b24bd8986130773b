#pragma once

#include <cmath>
#include <numbers>
#include <vector>

// Writes frequency-shift keyed audio: each tone starts at the phase the last
// one ended with, and a symbol's fraction of a sample carries into the next.
class ToneWriter {
public:
    explicit ToneWriter(double sampleRate) : sampleRate_(sampleRate) {}

    void SetSampleRate(double hz) { sampleRate_ = hz; }
    void Push(double hz, double seconds, std::vector<float>& out)
    {
        clock_ += seconds * sampleRate_;
        for (; clock_ >= 1.0; clock_ -= 1.0) {
            out.push_back(float(0.8 * std::sin(phase_)));
            phase_ = std::fmod(phase_ + 2 * std::numbers::pi * hz / sampleRate_, 2 * std::numbers::pi);
        }
    }

private:
    double sampleRate_;
    double phase_ = 0;
    double clock_ = 0;
};
