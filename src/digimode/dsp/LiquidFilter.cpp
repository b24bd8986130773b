#include "digimode/dsp/LiquidFilter.h"

#include <complex>
#include <vector>
// liquid maps its complex type onto std::complex when <complex> comes first.
#include <liquid/liquid.h>

struct LiquidLowPass::Impl {
    firfilt_crcf filter = nullptr;
};

LiquidLowPass::LiquidLowPass(unsigned taps, double cutoff, double attenuationDb) : impl_(std::make_unique<Impl>())
{
    impl_->filter = firfilt_crcf_create_kaiser(taps, float(cutoff), float(attenuationDb), 0.0f);
    // Unity gain at 0 Hz whatever the length.
    firfilt_crcf_set_scale(impl_->filter, float(2 * cutoff));
}

LiquidLowPass::~LiquidLowPass() { firfilt_crcf_destroy(impl_->filter); }

std::complex<float> LiquidLowPass::Filter(std::complex<float> x)
{
    std::complex<float> y;
    firfilt_crcf_execute_one(impl_->filter, x, &y);
    return y;
}

struct LiquidResampler::Impl {
    msresamp_rrrf resampler = nullptr;
    std::vector<float> buffer;
};

LiquidResampler::LiquidResampler(double ratio) : impl_(std::make_unique<Impl>()), ratio_(ratio)
{
    impl_->resampler = msresamp_rrrf_create(float(ratio), 60.0f);
}

LiquidResampler::~LiquidResampler() { msresamp_rrrf_destroy(impl_->resampler); }

void LiquidResampler::Process(const float* in, unsigned count, std::vector<float>& out)
{
    impl_->buffer.resize(size_t(count * ratio_) + 64);
    unsigned produced = 0;
    msresamp_rrrf_execute(impl_->resampler, const_cast<float*>(in), count, impl_->buffer.data(), &produced);
    out.insert(out.end(), impl_->buffer.begin(), impl_->buffer.begin() + produced);
}
