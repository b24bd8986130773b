#include "digimode/dsp/RttyDemodulator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

RttyDemodulator::RttyDemodulator(double sampleRate, double baud, bool lowerSideBand)
    : sampleRate_(sampleRate), baud_(baud), lowerSideBand_(lowerSideBand),
      bitLength_(std::max<size_t>(4, size_t(std::lround(sampleRate / baud))))
{
    mark_.ring.assign(bitLength_, {0, 0});
    space_.ring.assign(bitLength_, {0, 0});
    // A character's seven and a half bits and one more.
    decisions_.assign(size_t(std::ceil(8.5 * sampleRate / baud)) + 2, 0.0f);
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
            // Amplitudes, not powers: the line decision then moves in step
            // with the share of the bit's sum on each tone, as the timing
            // search of a character needs.
            const double a = std::sqrt(m);
            const double b = std::sqrt(s);
            Line((a - b) / (a + b), out);
        }
    }
}

double RttyDemodulator::Decision(double t) const
{
    const size_t back = std::min(decisions_.size() - 1, size_t(std::max(0L, std::lround(t))));
    return decisions_[(decisionAt_ + decisions_.size() - 1 - back) % decisions_.size()];
}

void RttyDemodulator::Line(double decision, const std::function<void(QChar)>& out)
{
    decisions_[decisionAt_] = float(decision);
    decisionAt_ = (decisionAt_ + 1) % decisions_.size();
    const bool mark = decision > 0;
    const double bit = sampleRate_ / baud_;
    if (sinceStart_ < 0) {
        // The bit sums cross zero half a bit after the line's edge.
        if (lastMark_ && !mark) {
            sinceStart_ = bit / 2;
            startLeast_ = 1;
        }
        lastMark_ = mark;
        return;
    }
    sinceStart_ += 1;
    // The start bit must read space somewhere within half a bit of where the
    // edge puts its end, or the edge was noise on a steady mark.
    if (sinceStart_ >= bit / 2 && sinceStart_ <= 1.5 * bit)
        startLeast_ = std::min(startLeast_, decision);
    if (std::abs(sinceStart_ - 1.5 * bit) < 0.5 && startLeast_ > 0) {
        sinceStart_ = -1;
        lastMark_ = mark;
        return;
    }
    // The character is read once its stop bit's sum is in, half a bit later
    // than the edge found: the edge may have come that much late.
    if (sinceStart_ < 7.5 * bit)
        return;
    ReadFrame(out);
    sinceStart_ = -1;
    // A start edge right after the shortest stop bit is not missed.
    lastMark_ = true;
}

void RttyDemodulator::ReadFrame(const std::function<void(QChar)>& out)
{
    // Each bit reads where its sum is fullest: a whole bit after its edge.
    // Noise moves the zero crossing the edge was found by; the start edge is
    // taken where the mark before it, start, data and stop bits together
    // stand clearest.
    const double bit = sampleRate_ / baud_;
    const auto value = [&](double edge, int k) { return double(Decision(sinceStart_ - edge - (k + 1) * bit)); };
    double bestEdge = 0;
    double bestScore = -1e9;
    const int reach = int(bit / 2);
    for (int shift = -reach; shift <= reach; ++shift) {
        // The bit before the start edge is mark (the last stop bit or idle):
        // it keeps a start followed by spaces from being read a bit late.
        double score = value(shift, -1) + value(shift, 6) - value(shift, 0);
        for (int k = 1; k <= 5; ++k)
            score += std::abs(value(shift, k));
        if (score > bestScore) {
            bestScore = score;
            bestEdge = shift;
        }
    }
    if (value(bestEdge, 0) > 0 || value(bestEdge, 6) <= 0)
        return; // No space start bit or no mark stop bit: a framing error, dropped.
    int code = 0;
    for (int k = 1; k <= 5; ++k)
        code |= (value(bestEdge, k) > 0 ? 1 : 0) << (k - 1);
    if (const auto c = baudot_.Decode(code))
        out(*c);
}
