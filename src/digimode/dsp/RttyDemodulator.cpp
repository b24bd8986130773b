#include "digimode/dsp/RttyDemodulator.h"

#include <cmath>
#include <numbers>

RttyDemodulator::RttyDemodulator(double sampleRate, double baud, bool lowerSideBand)
    : sampleRate_(sampleRate), baud_(baud), lowerSideBand_(lowerSideBand),
      bitLength_(std::max<size_t>(4, size_t(std::lround(sampleRate / baud))))
{
    mark_.ring.assign(bitLength_, {0, 0});
    space_.ring.assign(bitLength_, {0, 0});
}

double RttyDemodulator::Tone::Push(double sample, double hz, double sampleRate, size_t at)
{
    const std::complex<double> z = sample * std::polar(1.0, -phase);
    phase += 2 * std::numbers::pi * hz / sampleRate;
    if (phase > 2 * std::numbers::pi)
        phase -= 2 * std::numbers::pi;
    sum += z - ring[at];
    ring[at] = z;
    return std::norm(sum);
}

void RttyDemodulator::Process(const float* samples, size_t count, const std::function<void(QChar)>& out)
{
    // On lower side band the mark is the lower audio tone.
    const double markHz = carrier_ + (lowerSideBand_ ? -kShift / 2 : kShift / 2);
    const double spaceHz = carrier_ + (lowerSideBand_ ? kShift / 2 : -kShift / 2);
    for (size_t i = 0; i < count; ++i) {
        const double m = mark_.Push(samples[i], markHz, sampleRate_, at_);
        const double s = space_.Push(samples[i], spaceHz, sampleRate_, at_);
        at_ = (at_ + 1) % bitLength_;
        const double total = m + s;
        if (total > 0) {
            quality_ = 0.999 * quality_ + 0.001 * std::abs(m - s) / total;
            Line((m - s) / total, out);
        }
    }
}

void RttyDemodulator::Line(double decision, const std::function<void(QChar)>& out)
{
    const bool mark = decision > 0;
    const double bit = sampleRate_ / baud_;
    if (sinceStart_ < 0) {
        // The bit sums cross zero half a bit after the line's edge.
        if (lastMark_ && !mark)
            sinceStart_ = bit / 2;
        lastMark_ = mark;
        return;
    }
    lastMark_ = mark;
    sinceStart_ += 1;
    // Each bit is read where its sum is fullest: a whole bit after its edge.
    const double due = bit * (bits_ + 1);
    if (sinceStart_ < due)
        return;
    if (bits_ == 0) {
        // The start bit must still be space, or the edge was noise.
        if (mark) {
            sinceStart_ = -1;
            return;
        }
    } else if (bits_ <= 5) {
        code_ |= (mark ? 1 : 0) << (bits_ - 1);
    } else {
        // Stop bit: a space here is a framing error and the character is dropped.
        if (mark)
            if (const auto c = baudot_.Decode(code_))
                out(*c);
        sinceStart_ = -1;
        bits_ = 0;
        code_ = 0;
        lastMark_ = mark;
        return;
    }
    ++bits_;
}
