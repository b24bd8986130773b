#include "digimode/dsp/BinaryFsk.h"

#include "digimode/dsp/LiquidFilter.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
// liquid maps its complex type onto std::complex when <complex> comes first.
#include <liquid/liquid.h>

namespace {

constexpr unsigned kPerSymbol = 8;
constexpr unsigned kFilterSymbols = 3;
constexpr float kGmskBt = 0.5f;
// Zero bits (alternating tones) before the text, and after it to carry its
// last bits through both sides' filters.
constexpr int kStartBits = 48;
constexpr int kEndBits = 16;
// Characters are printed only while the discriminator runs this steadily
// within a symbol (band noise alone stays near 0, a signal near 1).
constexpr double kFskSquelch = 0.4;
// No tone of these modes turns a radian a sample, even off tune: larger turns
// are silence or noise (the resampler's first samples flip their sign each
// sample), and the carrier tracking and the symbol timing would follow them
// far off before the signal comes.
bool SignalTurn(float turn) { return std::abs(turn) < 1.2f; }

// liquid's FSK tones sit at +-bandwidth (cycles a sample) for two tones.
float FskBandwidth(BinaryFskKind kind) { return (kind == BinaryFskKind::FskWide ? 2.0f : 1.0f) / (2 * kPerSymbol); }

} // namespace

struct BinaryFskModulator::Impl {
    explicit Impl(double ratio) : resampler(ratio) {}
    gmskmod gmsk = nullptr;
    fskmod fsk = nullptr;
    LiquidComplexResampler resampler;
    std::vector<std::complex<float>> block = std::vector<std::complex<float>>(kPerSymbol);
    std::vector<std::complex<float>> resampled;
};

BinaryFskModulator::BinaryFskModulator(BinaryFskKind kind, double sampleRate, double carrierHz, double baud)
    : impl_(std::make_unique<Impl>(sampleRate / (baud * kPerSymbol))), sampleRate_(sampleRate), carrier_(carrierHz)
{
    if (kind == BinaryFskKind::Gmsk)
        impl_->gmsk = gmskmod_create(kPerSymbol, kFilterSymbols, kGmskBt);
    else
        impl_->fsk = fskmod_create(1, kPerSymbol, FskBandwidth(kind));
}

BinaryFskModulator::~BinaryFskModulator()
{
    if (impl_->gmsk)
        gmskmod_destroy(impl_->gmsk);
    if (impl_->fsk)
        fskmod_destroy(impl_->fsk);
}

void BinaryFskModulator::PushBit(int bit, std::vector<float>& out)
{
    if (bit == 0)
        symbol_ ^= 1;
    if (impl_->gmsk)
        gmskmod_modulate(impl_->gmsk, symbol_, impl_->block.data());
    else
        fskmod_modulate(impl_->fsk, symbol_, impl_->block.data());
    impl_->resampled.clear();
    impl_->resampler.Process(impl_->block.data(), kPerSymbol, impl_->resampled);
    const double step = 2 * std::numbers::pi * carrier_ / sampleRate_;
    for (const std::complex<float> z : impl_->resampled) {
        out.push_back(0.8f * (z * std::polar(1.0f, float(phase_))).real());
        phase_ = std::fmod(phase_ + step, 2 * std::numbers::pi);
    }
}

void BinaryFskModulator::PushStart(std::vector<float>& out)
{
    for (int i = 0; i < kStartBits; ++i)
        PushBit(0, out);
}

void BinaryFskModulator::PushChar(QChar c, std::vector<float>& out)
{
    for (char b : Varicode::Bits(uchar(c.unicode() < 128 ? c.unicode() : '?')))
        PushBit(b == '1', out);
    PushBit(0, out);
    PushBit(0, out);
}

void BinaryFskModulator::PushIdle(std::vector<float>& out)
{
    for (int i = 0; i < 4; ++i)
        PushBit(0, out);
}

void BinaryFskModulator::PushEnd(std::vector<float>& out)
{
    for (int i = 0; i < kEndBits; ++i)
        PushBit(0, out);
}

struct BinaryFskDemodulator::Impl {
    explicit Impl(double ratio) : resampler(ratio) {}
    gmskdem gmsk = nullptr;
    fskdem fsk = nullptr;
    LiquidComplexResampler resampler;
    std::vector<std::complex<float>> mixed;
    std::vector<std::complex<float>> resampled;
    // The last symbol's samples and their frequency discriminator values.
    std::vector<std::complex<float>> ring = std::vector<std::complex<float>>(kPerSymbol);
    std::vector<float> turns = std::vector<float>(kPerSymbol);
    std::vector<std::complex<float>> block = std::vector<std::complex<float>>(kPerSymbol);
    std::complex<float> previous{0, 0};
    // The carrier's offset as a turn a sample, followed slowly (the tones
    // are sent about equally often), and the phase it has turned so far.
    double offsetTurn = 0;
    double offsetPhase = 0;
    double maxOffsetTurn;
    std::vector<double> clarity = std::vector<double>(kPerSymbol);
    // Samples between the clearest window's end and the end of the block
    // the demodulator wants.
    unsigned lag = 0;
    unsigned at = 0;
    unsigned instant = 0;
    unsigned sinceSymbol = 0;
    unsigned lastSymbol = 0;
    double quality = 0;
};

BinaryFskDemodulator::BinaryFskDemodulator(BinaryFskKind kind, double sampleRate, double baud)
    : impl_(std::make_unique<Impl>(baud * kPerSymbol / sampleRate)), sampleRate_(sampleRate)
{
    if (kind == BinaryFskKind::Gmsk) {
        impl_->gmsk = gmskdem_create(kPerSymbol, kFilterSymbols, kGmskBt);
        impl_->lag = kPerSymbol / 4;
    } else
        impl_->fsk = fskdem_create(1, kPerSymbol, FskBandwidth(kind));
    // A quarter of the baud rate.
    impl_->maxOffsetTurn = std::numbers::pi / (2 * kPerSymbol);
}

BinaryFskDemodulator::~BinaryFskDemodulator()
{
    if (impl_->gmsk)
        gmskdem_destroy(impl_->gmsk);
    if (impl_->fsk)
        fskdem_destroy(impl_->fsk);
}

void BinaryFskDemodulator::Process(const float* samples, size_t count, const std::function<void(QChar)>& out)
{
    Impl& d = *impl_;
    d.mixed.resize(count);
    const double step = 2 * std::numbers::pi * carrier_ / sampleRate_;
    for (size_t i = 0; i < count; ++i) {
        d.mixed[i] = samples[i] * std::polar(1.0f, float(-mixPhase_));
        mixPhase_ = std::fmod(mixPhase_ + step, 2 * std::numbers::pi);
    }
    d.resampled.clear();
    d.resampler.Process(d.mixed.data(), unsigned(count), d.resampled);
    for (const std::complex<float> z : d.resampled)
        Sample(z, out);
}

void BinaryFskDemodulator::SetCarrier(double hz)
{
    carrier_ = hz;
    impl_->offsetTurn = 0;
}

double BinaryFskDemodulator::Carrier() const
{
    return carrier_ + impl_->offsetTurn * sampleRate_ * impl_->resampler.Ratio() / (2 * std::numbers::pi);
}

void BinaryFskDemodulator::Sample(std::complex<float> z, const std::function<void(QChar)>& out)
{
    Impl& d = *impl_;
    const unsigned slot = d.at % kPerSymbol;
    z *= std::polar(1.0f, float(-d.offsetPhase));
    d.offsetPhase = std::fmod(d.offsetPhase + d.offsetTurn, 2 * std::numbers::pi);
    const float turn = std::arg(z * std::conj(d.previous));
    d.previous = z;
    if (tracking_ && SignalTurn(turn))
        d.offsetTurn = std::clamp(d.offsetTurn + 0.002 * turn, -d.maxOffsetTurn, d.maxOffsetTurn);
    d.turns[slot] = turn;
    d.ring[slot] = z;
    ++d.at;
    // Where the discriminator's sum over one symbol swings furthest, the
    // window holds one whole symbol.
    double signalSum = 0;
    for (float t : d.turns)
        signalSum += SignalTurn(t) ? t : 0;
    // A plain mean over the first symbols settles quickly; then a slow average.
    const double weight = std::max(0.05, 1.0 / double(1 + d.at / kPerSymbol));
    d.clarity[slot] += weight * (std::abs(signalSum) - d.clarity[slot]);
    if (slot == 0) {
        // A neighbour must be clearly better before the instant moves.
        const unsigned best = unsigned(std::max_element(d.clarity.begin(), d.clarity.end()) - d.clarity.begin());
        if (d.clarity[best] > 1.05 * d.clarity[d.instant])
            d.instant = best;
    }
    if (++d.sinceSymbol <= kPerSymbol / 2 || slot != (d.instant + d.lag) % kPerSymbol)
        return;
    d.sinceSymbol = 0;
    double turnSum = 0;
    for (float t : d.turns)
        turnSum += t;
    const double mean = turnSum / kPerSymbol;
    double spread = 0;
    for (float t : d.turns)
        spread += std::abs(t - mean) / kPerSymbol;
    d.quality += 0.2 * (std::clamp(1 - spread / (std::numbers::pi / 2), 0.0, 1.0) - d.quality);
    for (unsigned i = 0; i < kPerSymbol; ++i)
        d.block[i] = d.ring[(slot + 1 + i) % kPerSymbol];
    unsigned symbol = 0;
    if (d.gmsk)
        gmskdem_demodulate(d.gmsk, d.block.data(), &symbol);
    else
        symbol = fskdem_demodulate(d.fsk, d.block.data());
    const int bit = symbol == d.lastSymbol ? 1 : 0;
    d.lastSymbol = symbol;
    if (const auto c = varicode_.PushBit(bit)) {
        const QChar k = QChar::fromLatin1(*c);
        if (Printable(k) && d.quality >= kFskSquelch)
            out(k);
    }
}
