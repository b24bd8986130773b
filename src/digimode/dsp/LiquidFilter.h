#pragma once

#include <complex>
#include <memory>
#include <vector>

// A complex low-pass FIR filter of liquid-dsp (Kaiser window design), owned.
class LiquidLowPass {
public:
    // cutoff relative to the sample rate (0..0.5).
    LiquidLowPass(unsigned taps, double cutoff, double attenuationDb = 60);
    ~LiquidLowPass();
    LiquidLowPass(const LiquidLowPass&) = delete;
    LiquidLowPass& operator=(const LiquidLowPass&) = delete;

    std::complex<float> Filter(std::complex<float> x);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// liquid-dsp's multi-stage arbitrary-rate resampler, owned: for real sound
// (float) or complex baseband samples.
template <typename Sample>
class LiquidResamplerOf {
public:
    explicit LiquidResamplerOf(double ratio);
    ~LiquidResamplerOf();
    LiquidResamplerOf(const LiquidResamplerOf&) = delete;
    LiquidResamplerOf& operator=(const LiquidResamplerOf&) = delete;

    double Ratio() const { return ratio_; }
    // Appends the resampled input to out.
    void Process(const Sample* in, unsigned count, std::vector<Sample>& out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    double ratio_;
};

using LiquidResampler = LiquidResamplerOf<float>;
using LiquidComplexResampler = LiquidResamplerOf<std::complex<float>>;
