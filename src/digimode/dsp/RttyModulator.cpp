#include "digimode/dsp/RttyModulator.h"

#include "digimode/dsp/RttyDemodulator.h"

RttyModulator::RttyModulator(double sampleRate, double carrierHz, double baud, bool lowerSideBand)
    : tones_(sampleRate), carrier_(carrierHz), baud_(baud), lowerSideBand_(lowerSideBand)
{
}

void RttyModulator::PushBit(bool mark, double bits, std::vector<float>& out)
{
    const double half = RttyDemodulator::kShift / 2;
    const double hz = carrier_ + ((mark != lowerSideBand_) ? half : -half);
    tones_.Push(hz, bits / baud_, out);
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
