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

// liquid-dsp's arbitrary-rate resampler for real sound, owned.
class LiquidResampler {
public:
    explicit LiquidResampler(double ratio);
    ~LiquidResampler();
    LiquidResampler(const LiquidResampler&) = delete;
    LiquidResampler& operator=(const LiquidResampler&) = delete;

    double Ratio() const { return ratio_; }
    // Appends the resampled input to out.
    void Process(const float* in, unsigned count, std::vector<float>& out);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    double ratio_;
};
