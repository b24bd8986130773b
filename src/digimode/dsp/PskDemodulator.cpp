#include "digimode/dsp/PskDemodulator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

PskDemodulator::PskDemodulator(double sampleRate, double baud, bool qpsk, bool lowerSideBand, double widthInBaud)
    : sampleRate_(sampleRate), baud_(baud), qpsk_(qpsk), lowerSideBand_(lowerSideBand),
      // Passes the main lobe (up to the baud rate off the carrier) at 16 samples a symbol.
      lowPass_(std::make_unique<LiquidLowPass>(65, widthInBaud / kPerSymbol))
{
}

void PskDemodulator::Process(const float* samples, size_t count, const std::function<void(char)>& out)
{
    const double step = 2 * std::numbers::pi / sampleRate_;
    const double perDecimated = sampleRate_ / (baud_ * (1 + appliedPpm_ * 1e-6) * kPerSymbol);
    for (size_t i = 0; i < count; ++i) {
        sum_ += double(samples[i]) * std::polar(1.0, -phase_);
        ++summed_;
        phase_ += step * carrier_;
        if (phase_ > 2 * std::numbers::pi)
            phase_ -= 2 * std::numbers::pi;
        decimateClock_ += 1.0;
        if (decimateClock_ >= perDecimated) {
            decimateClock_ -= perDecimated;
            const std::complex<double> mean = sum_ / double(summed_);
            sum_ = 0;
            summed_ = 0;
            Decimated(std::complex<float>(mean), out);
        }
    }
}

void PskDemodulator::Decimated(std::complex<float> z, const std::function<void(char)>& out)
{
    const std::complex<float> y = lowPass_->Filter(z);
    double& env = envelope_[slot_];
    env = 0.98 * env + 0.02 * std::abs(y);
    // The symbol instant is the circular centre of the averaged envelope: it
    // moves smoothly as the clocks drift, where the single strongest slot jumps.
    std::complex<double> centre{0, 0};
    for (int k = 0; k < kPerSymbol; ++k)
        centre += envelope_[k] * std::polar(1.0, 2 * std::numbers::pi * k / kPerSymbol);
    const int best =
        int(std::lround(std::arg(centre) / (2 * std::numbers::pi) * kPerSymbol + kPerSymbol)) % kPerSymbol;
    ++sinceSymbol_;
    if ((slot_ == best && sinceSymbol_ >= kPerSymbol / 2) || sinceSymbol_ >= kPerSymbol + kPerSymbol / 2) {
        sinceSymbol_ = 0;
        MeasureTiming(std::arg(centre));
        Symbol(y, out);
    }
    slot_ = (slot_ + 1) % kPerSymbol;
}

void PskDemodulator::MeasureTiming(double instant)
{
    // A fast sender's symbols come earlier on our slots each time: the instant
    // moves back by the offset's share of a symbol.
    const double step = std::remainder(instant - lastInstant_, 2 * std::numbers::pi);
    lastInstant_ = instant;
    if (quality_ < 0.5)
        return;
    measuredPpm_ += 0.005 * (-step / (2 * std::numbers::pi) * 1e6 - measuredPpm_);
    if (correcting_) {
        const double move = 0.01 * measuredPpm_;
        appliedPpm_ = std::clamp(appliedPpm_ + move, -5000.0, 5000.0);
        measuredPpm_ -= move;
    }
}

void PskDemodulator::Symbol(std::complex<float> z, const std::function<void(char)>& out)
{
    const std::complex<float> d = z * std::conj(previous_);
    previous_ = z;
    const double magnitude = std::abs(d);
    if (magnitude <= 0)
        return;
    double angle = std::arg(d);
    if (lowerSideBand_)
        angle = -angle;
    // The modulation removed: twice the angle for two phases, four times for four.
    const double order = qpsk_ ? 4 : 2;
    const double residual = std::remainder(angle * order, 2 * std::numbers::pi) / order;
    quality_ = 0.95 * quality_ + 0.05 * std::cos(residual * order);
    if (tracking_) {
        // The residual is the carrier's drift per symbol; turn it into Hz
        // slowly, more slowly while no signal is held, so noise only wanders.
        const double errorHz = residual * baud_ / (2 * std::numbers::pi);
        carrier_ += (lowerSideBand_ ? -1 : 1) * (quality_ > 0.3 ? 0.08 : 0.03) * errorHz;
    }
    if (!qpsk_) {
        // The bit is read against a reference that also holds the earlier
        // symbols (each turned by its decided phase change): less noise than
        // the single previous symbol.
        const int bit = (z * std::conj(reference_)).real() > 0 ? 1 : 0;
        reference_ = z + kReferenceMemory * reference_ * (bit ? 1.0f : -1.0f);
        Bit(bit, out);
        return;
    }
    // Cost of each symbol: distance of the phase change from its phase.
    std::array<double, 4> cost;
    for (int s = 0; s < 4; ++s)
        cost[s] = 1.0 - std::cos(angle - QpskPhaseShift(s));
    if (const auto bit = viterbi_.Push(cost))
        Bit(*bit, out);
}

void PskDemodulator::Bit(int bit, const std::function<void(char)>& out)
{
    if (const auto c = varicode_.PushBit(bit); c && quality_ >= squelch_)
        out(*c);
}
