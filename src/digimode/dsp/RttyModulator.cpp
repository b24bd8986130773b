#include "digimode/dsp/RttyModulator.h"

#include "digimode/dsp/RttyDemodulator.h"

#include <cmath>
#include <numbers>

RttyModulator::RttyModulator(double sampleRate, double carrierHz, double baud, bool lowerSideBand)
    : sampleRate_(sampleRate), carrier_(carrierHz), baud_(baud), lowerSideBand_(lowerSideBand)
{
}

void RttyModulator::PushBit(bool mark, double bits, std::vector<float>& out)
{
    const double half = RttyDemodulator::kShift / 2;
    const double hz = carrier_ + ((mark != lowerSideBand_) ? half : -half);
    clock_ += bits * sampleRate_ / baud_;
    for (; clock_ >= 1.0; clock_ -= 1.0) {
        out.push_back(float(0.8 * std::sin(phase_)));
        phase_ += 2 * std::numbers::pi * hz / sampleRate_;
        if (phase_ > 2 * std::numbers::pi)
            phase_ -= 2 * std::numbers::pi;
    }
}

void RttyModulator::PushCode(int code, std::vector<float>& out)
{
    PushBit(false, 1, out);
    for (int i = 0; i < 5; ++i)
        PushBit((code >> i) & 1, 1, out);
    PushBit(true, 1.5, out);
}

void RttyModulator::PushChar(QChar c, std::vector<float>& out)
{
    for (int code : baudot_.Encode(c))
        PushCode(code, out);
}

void RttyModulator::PushIdle(double bits, std::vector<float>& out) { PushBit(true, bits, out); }
