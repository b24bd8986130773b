#include "digimode/dsp/SymbolShaper.h"

#include <cmath>
#include <numbers>

SymbolShaper::SymbolShaper(double sampleRate, double carrierHz, double baud)
    : sampleRate_(sampleRate), carrier_(carrierHz), baud_(baud)
{
}

void SymbolShaper::Emit(std::complex<double> value, std::vector<float>& out)
{
    const std::complex<double> osc = std::polar(1.0, phase_);
    out.push_back(float(0.8 * (value * osc).real()));
    phase_ += 2 * std::numbers::pi * carrier_ / sampleRate_;
    if (phase_ > 2 * std::numbers::pi)
        phase_ -= 2 * std::numbers::pi;
}

void SymbolShaper::Push(std::complex<double> target, std::vector<float>& out)
{
    const double length = sampleRate_ / baud_;
    const std::complex<double> from = current_;
    clock_ += length;
    double t = 0;
    for (; clock_ >= 1.0; clock_ -= 1.0, t += 1.0) {
        const double w = 0.5 * (1 - std::cos(std::numbers::pi * std::min(1.0, t / length)));
        Emit(from * (1 - w) + target * w, out);
    }
    current_ = target;
}

void SymbolShaper::PushKeyed(bool down, double seconds, std::vector<float>& out)
{
    const double length = seconds * sampleRate_;
    // 4 ms edges keep the keyed carrier narrow.
    const double edge = std::min(length / 2, 0.004 * sampleRate_);
    const double from = std::abs(current_);
    const double to = down ? 1.0 : 0.0;
    clock_ += length;
    double t = 0;
    for (; clock_ >= 1.0; clock_ -= 1.0, t += 1.0) {
        const double w = t >= edge ? 1.0 : 0.5 * (1 - std::cos(std::numbers::pi * t / edge));
        Emit(from * (1 - w) + to * w, out);
    }
    current_ = to;
}
