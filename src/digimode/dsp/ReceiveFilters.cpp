#include "digimode/dsp/ReceiveFilters.h"

#include <cmath>
#include <complex>
#include <numbers>
// liquid maps its complex type onto std::complex when <complex> comes first.
#include <liquid/liquid.h>

namespace {

double Window(int kind, int n, int length, double attenuation)
{
    const double x = length > 1 ? double(n) / (length - 1) : 0.5;
    const double pi = std::numbers::pi;
    switch (kind) {
    case 1:
        return 0.35875 - 0.48829 * std::cos(2 * pi * x) + 0.14128 * std::cos(4 * pi * x) -
               0.01168 * std::cos(6 * pi * x);
    case 2:
        return 0.54 - 0.46 * std::cos(2 * pi * x);
    default:
        return liquid_kaiser(unsigned(n), unsigned(length), kaiser_beta_As(float(std::max(attenuation, 20.0))));
    }
}

} // namespace

struct BandPass::Impl {
    firfilt_rrrf filter = nullptr;
};

std::vector<float> BandPass::Design(const CustomFilter& f, double sampleRate)
{
    const int length = std::max(8, f.taps) | 1;
    std::vector<float> h(static_cast<size_t>(length));
    const double low = f.lowHz / sampleRate;
    const double high = f.highHz / sampleRate;
    const double middle = (length - 1) / 2.0;
    for (int n = 0; n < length; ++n) {
        const double t = n - middle;
        auto sinc = [t](double fc) {
            return t == 0 ? 2 * fc : std::sin(2 * std::numbers::pi * fc * t) / (std::numbers::pi * t);
        };
        h[size_t(n)] = float((sinc(high) - sinc(low)) * Window(f.kind, n, length, f.value));
    }
    return h;
}

BandPass::BandPass(const CustomFilter& filter, double sampleRate) : impl_(std::make_unique<Impl>())
{
    std::vector<float> h = Design(filter, sampleRate);
    impl_->filter = firfilt_rrrf_create(h.data(), unsigned(h.size()));
}

BandPass::~BandPass() { firfilt_rrrf_destroy(impl_->filter); }

void BandPass::Process(std::vector<float>& samples)
{
    for (float& s : samples) {
        float y = 0;
        firfilt_rrrf_execute_one(impl_->filter, s, &y);
        s = y;
    }
}

void NotchBank::Set(const std::vector<int>& hz, double sampleRate)
{
    sections_.clear();
    for (int f : hz) {
        if (f <= 0 || f >= sampleRate / 2)
            continue;
        // A notch about 20 Hz wide: zeros on the unit circle, poles just inside.
        const double w = 2 * std::numbers::pi * f / sampleRate;
        const double r = 1 - std::numbers::pi * 20 / sampleRate;
        Section s{1, -2 * std::cos(w), 1, -2 * r * std::cos(w), r * r};
        // Unity gain far from the notch (at 0 Hz).
        const double gain = (1 + s.a1 + s.a2) / (s.b0 + s.b1 + s.b2);
        s.b0 *= gain;
        s.b1 *= gain;
        s.b2 *= gain;
        sections_.push_back(s);
    }
}

void NotchBank::Process(float* samples, size_t count)
{
    for (Section& s : sections_) {
        for (size_t i = 0; i < count; ++i) {
            const double x = samples[i];
            const double y = s.b0 * x + s.b1 * s.x1 + s.b2 * s.x2 - s.a1 * s.y1 - s.a2 * s.y2;
            s.x2 = s.x1;
            s.x1 = x;
            s.y2 = s.y1;
            s.y1 = y;
            samples[i] = float(y);
        }
    }
}
