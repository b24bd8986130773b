#include "digimode/dsp/SpectrumAnalyzer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include <fftw3.h>

struct SpectrumAnalyzer::Impl {
    float* in = nullptr;
    fftwf_complex* out = nullptr;
    fftwf_plan plan = nullptr;
    std::vector<float> window;
    std::vector<float> history;
    size_t fill = 0;
    size_t sinceLine = 0;
};

SpectrumAnalyzer::SpectrumAnalyzer() : impl_(std::make_unique<Impl>()), levels_(kSize / 2, -100.0f)
{
    impl_->in = fftwf_alloc_real(kSize);
    impl_->out = fftwf_alloc_complex(kSize / 2 + 1);
    impl_->plan = fftwf_plan_dft_r2c_1d(kSize, impl_->in, impl_->out, FFTW_ESTIMATE);
    impl_->window.resize(kSize);
    for (int i = 0; i < kSize; ++i)
        impl_->window[i] = float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / (kSize - 1)));
    impl_->history.assign(kSize, 0.0f);
}

SpectrumAnalyzer::~SpectrumAnalyzer()
{
    fftwf_destroy_plan(impl_->plan);
    fftwf_free(impl_->in);
    fftwf_free(impl_->out);
}

bool SpectrumAnalyzer::Push(float sample)
{
    Impl& d = *impl_;
    d.history[d.fill] = sample;
    d.fill = (d.fill + 1) % kSize;
    if (++d.sinceLine < size_t(kSize / 2))
        return false;
    d.sinceLine = 0;
    for (int i = 0; i < kSize; ++i)
        d.in[i] = d.history[(d.fill + i) % kSize] * d.window[i];
    fftwf_execute(d.plan);
    for (int k = 0; k < kSize / 2; ++k) {
        const double p = double(d.out[k][0]) * d.out[k][0] + double(d.out[k][1]) * d.out[k][1];
        levels_[k] = float(10 * std::log10(p + 1e-12));
    }
    return true;
}

namespace SpectrumReading {

namespace {

std::pair<int, int> Bins(const std::vector<float>& db, double binHz, double lowHz, double highHz)
{
    const int last = int(db.size()) - 1;
    return {std::clamp(int(std::ceil(lowHz / binHz)), 0, last), std::clamp(int(std::floor(highHz / binHz)), 0, last)};
}

} // namespace

double NoiseFloor(const std::vector<float>& db, double binHz, double lowHz, double highHz)
{
    const auto [a, b] = Bins(db, binHz, lowHz, highHz);
    if (db.empty() || b < a)
        return -100;
    std::vector<float> part(db.begin() + a, db.begin() + b + 1);
    std::nth_element(part.begin(), part.begin() + part.size() / 2, part.end());
    return part[part.size() / 2];
}

double Centre(const std::vector<float>& db, double binHz, double hz, double width, double halfWidth, double floorDb,
              double levelDb)
{
    if (db.empty())
        return hz;
    const int span = std::max(1, int(std::lround(halfWidth / binHz)));
    const auto [a, b] = Bins(db, binHz, hz - width, hz + width);
    const int last = int(db.size()) - 1;
    auto power = [&](int k) { return std::pow(10.0, db[std::clamp(k, 0, last)] / 10); };
    int best = -1;
    double bestMean = 0;
    for (int c = a; c <= b; ++c) {
        double sum = 0;
        for (int k = c - span; k <= c + span; ++k)
            sum += power(k);
        const double mean = sum / (2 * span + 1);
        if (best < 0 || mean > bestMean) {
            best = c;
            bestMean = mean;
        }
    }
    if (best < 0)
        return hz;
    const double floorPower = std::pow(10.0, floorDb / 10);
    double weight = 0;
    double moment = 0;
    for (int k = best - span; k <= best + span; ++k) {
        const double p = std::max(0.0, power(k) - floorPower);
        weight += p;
        moment += p * k * binHz;
    }
    // The signal's power over its width against the noise in one bin: a
    // signal of -10 dB in 2.5 kHz stands about 16 dB, noise alone some 4 dB.
    if (weight <= 0 || 10 * std::log10(weight / floorPower) < levelDb)
        return hz;
    return moment / weight;
}

double TwoToneCentre(const std::vector<float>& db, double binHz, double hz, double shift, double width, double floorDb,
                     double levelDb)
{
    auto peak = [&](double tone) -> std::optional<double> {
        const auto [a, b] = Bins(db, binHz, tone - width, tone + width);
        int best = -1;
        for (int k = a; k <= b && !db.empty(); ++k)
            if (best < 0 || db[k] > db[best])
                best = k;
        if (best < 0 || db[best] - floorDb < levelDb)
            return std::nullopt;
        return best * binHz;
    };
    const auto low = peak(hz - shift / 2);
    const auto high = peak(hz + shift / 2);
    return low && high ? (*low + *high) / 2 : hz;
}

double SignalToNoise(const std::vector<float>& db, double binHz, double hz, double halfWidth, double floorDb)
{
    const auto [a, b] = Bins(db, binHz, hz - halfWidth, hz + halfWidth);
    if (db.empty() || b < a)
        return 0;
    double sum = 0;
    for (int k = a; k <= b; ++k)
        sum += std::pow(10.0, db[k] / 10);
    return 10 * std::log10(sum / (b - a + 1)) - floorDb;
}

} // namespace SpectrumReading
