#include "digimode/dsp/LiquidFilter.h"

#include <cmath>
#include <complex>
#include <map>
#include <mutex>
#include <vector>
// liquid maps its complex type onto std::complex when <complex> comes first.
#include <liquid/liquid.h>

namespace {

// Designing a multi-stage resampler takes up to a quarter of a second; every
// receive channel of one mode and every transmission needs the same few
// ratios, so each is designed once and copied (a copy starts afresh).
template <typename Resampler>
struct Designs {
    Resampler (*create)(float, float);
    Resampler (*copy)(Resampler);
    int (*destroy)(Resampler);
    std::mutex mutex;
    std::map<float, Resampler> designed;

    ~Designs() { Forget(); }
    void Forget()
    {
        for (auto& [key, design] : designed)
            destroy(design);
        designed.clear();
    }
    Resampler Make(double ratio)
    {
        const std::lock_guard lock(mutex);
        // Only a handful of sample rates and speeds meet: the map stays small.
        if (designed.size() >= 64)
            Forget();
        auto [it, added] = designed.try_emplace(float(ratio), nullptr);
        if (added)
            it->second = create(float(ratio), 60.0f);
        return copy(it->second);
    }
};

// liquid's functions for each sample type.
template <typename Sample>
struct Liquid;

template <>
struct Liquid<float> {
    using Resampler = msresamp_rrrf;
    static Designs<Resampler>& Designed()
    {
        static Designs<Resampler> designs{msresamp_rrrf_create, msresamp_rrrf_copy, msresamp_rrrf_destroy, {}, {}};
        return designs;
    }
    static constexpr auto Destroy = msresamp_rrrf_destroy;
    static constexpr auto Execute = msresamp_rrrf_execute;
};

template <>
struct Liquid<std::complex<float>> {
    using Resampler = msresamp_crcf;
    static Designs<Resampler>& Designed()
    {
        static Designs<Resampler> designs{msresamp_crcf_create, msresamp_crcf_copy, msresamp_crcf_destroy, {}, {}};
        return designs;
    }
    static constexpr auto Destroy = msresamp_crcf_destroy;
    static constexpr auto Execute = msresamp_crcf_execute;
};

// The most samples liquid's multi-stage resampler writes for count inputs.
// Its arbitrary-rate stage gives up to two samples an input and the half-band
// stages after it double each, so the output comes in bursts: room for only
// the mean number is overrun at most rates.
size_t OutputRoom(double ratio, unsigned count) { return size_t(std::ceil(1 + 2 * ratio * count)); }

} // namespace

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

template <typename Sample>
struct LiquidResamplerOf<Sample>::Impl {
    typename Liquid<Sample>::Resampler resampler = nullptr;
};

template <typename Sample>
LiquidResamplerOf<Sample>::LiquidResamplerOf(double ratio) : impl_(std::make_unique<Impl>()), ratio_(ratio)
{
    impl_->resampler = Liquid<Sample>::Designed().Make(ratio);
}

template <typename Sample>
LiquidResamplerOf<Sample>::~LiquidResamplerOf()
{
    Liquid<Sample>::Destroy(impl_->resampler);
}

template <typename Sample>
void LiquidResamplerOf<Sample>::Process(const Sample* in, unsigned count, std::vector<Sample>& out)
{
    const size_t before = out.size();
    out.resize(before + OutputRoom(ratio_, count));
    unsigned produced = 0;
    Liquid<Sample>::Execute(impl_->resampler, const_cast<Sample*>(in), count, out.data() + before, &produced);
    out.resize(before + produced);
}

template class LiquidResamplerOf<float>;
template class LiquidResamplerOf<std::complex<float>>;
