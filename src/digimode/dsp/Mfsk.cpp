#include "digimode/dsp/Mfsk.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Zero bits before the text: a steady lowest tone while the receiver's
// decoder settles; then a few NUL characters (printed by no one) give its
// symbol clock tone changes to lock on.
constexpr int kStartZeros = 32;
constexpr int kStartNuls = 3;
// Zero bits after the text's closing 1: through the interleaver (30 tones)
// and the decoder's memory.
constexpr int kEndZeros = 107;
// Characters are printed only while one tone stands out this clearly (band
// noise alone stays near 0; a signal the code still reads, near 0.3 and above).
constexpr double kMfskSquelch = 0.15;

} // namespace

namespace Mfsk {

int GrayEncode(int symbol) { return symbol ^ (symbol >> 1); }

int GrayDecode(int gray)
{
    int symbol = gray;
    for (int shift = 1; shift < kBitsPerTone; shift <<= 1)
        symbol ^= symbol >> shift;
    return symbol;
}

Interleaver::Interleaver(bool sender)
{
    for (int n = 0; n < kBitsPerTone; ++n)
        lines_[n].assign(size_t(kInterleaveDepth * (sender ? n : kBitsPerTone - 1 - n)), 0.0);
}

void Interleaver::Push(std::array<double, kBitsPerTone>& bits)
{
    for (int n = 0; n < kBitsPerTone; ++n) {
        std::deque<double>& line = lines_[n];
        if (line.empty())
            continue;
        line.push_back(bits[n]);
        bits[n] = line.front();
        line.pop_front();
    }
}

} // namespace Mfsk

// --- Transmitter ------------------------------------------------------------------

MfskModulator::MfskModulator(double sampleRate, double carrierHz, double baud, bool lowerSideBand)
    : tones_(sampleRate), carrier_(carrierHz), baud_(baud), lowerSideBand_(lowerSideBand)
{
}

void MfskModulator::PushTone(int symbol, std::vector<float>& out)
{
    // Neighbouring tones carry bits that differ in one place.
    const int index = Mfsk::GrayDecode(symbol & (Mfsk::kTones - 1));
    const int tone = lowerSideBand_ ? Mfsk::kTones - 1 - index : index;
    const double hz = carrier_ + (tone - (Mfsk::kTones - 1) / 2.0) * baud_;
    tones_.Push(hz, 1 / baud_, out);
}

void MfskModulator::PushBit(int bit, std::vector<float>& out)
{
    const int coded = encoder_.Encode(bit);
    bits_[bitCount_++] = coded >> 1;
    bits_[bitCount_++] = coded & 1;
    if (bitCount_ < Mfsk::kBitsPerTone)
        return;
    bitCount_ = 0;
    interleaver_.Push(bits_);
    int symbol = 0;
    for (double b : bits_)
        symbol = symbol << 1 | int(b != 0);
    PushTone(symbol, out);
}

void MfskModulator::PushStart(std::vector<float>& out)
{
    for (int i = 0; i < kStartZeros; ++i)
        PushBit(0, out);
    for (int i = 0; i < kStartNuls; ++i)
        PushIdle(out);
}

void MfskModulator::PushChar(QChar c, std::vector<float>& out)
{
    const unsigned char byte = c.unicode() < 256 ? (unsigned char)c.unicode() : '?';
    for (int bit : MfskVaricode::Bits(byte))
        PushBit(bit, out);
}

void MfskModulator::PushIdle(std::vector<float>& out) { PushChar(QChar(0), out); }

void MfskModulator::PushEnd(std::vector<float>& out)
{
    PushBit(1, out);
    for (int i = 0; i < kEndZeros; ++i)
        PushBit(0, out);
}

// --- Receiver -----------------------------------------------------------------------

MfskDemodulator::MfskDemodulator(double sampleRate, double baud, bool lowerSideBand)
    : lowerSideBand_(lowerSideBand), spacing_(baud), symbolLength_(int(std::lround(Mfsk::kWorkRate / baud))),
      lowPass_(96, std::min(0.45, 10 * baud / Mfsk::kWorkRate)), ring_(size_t(symbolLength_)),
      clarity_(size_t(symbolLength_), 0.0)
{
    if (std::abs(sampleRate - Mfsk::kWorkRate) > 0.5)
        resampler_ = std::make_unique<LiquidResampler>(Mfsk::kWorkRate / sampleRate);
    for (int k = 0; k < Mfsk::kTones; ++k) {
        const double hz = (k - (Mfsk::kTones - 1) / 2.0) * spacing_;
        oscillator_[k] = {1, 0};
        step_[k] = std::polar(1.0, -2 * std::numbers::pi * hz / Mfsk::kWorkRate);
    }
}

MfskDemodulator::~MfskDemodulator() = default;

void MfskDemodulator::Process(const float* samples, size_t count, const std::function<void(QChar)>& out)
{
    if (!resampler_) {
        for (size_t i = 0; i < count; ++i)
            Sample(samples[i], out);
        return;
    }
    work_.clear();
    resampler_->Process(samples, unsigned(count), work_);
    for (float x : work_)
        Sample(x, out);
}

void MfskDemodulator::Sample(float x, const std::function<void(QChar)>& out)
{
    const std::complex<double> mixed = double(x) * std::polar(1.0, -mixPhase_);
    mixPhase_ = std::fmod(mixPhase_ + 2 * std::numbers::pi * carrier_ / Mfsk::kWorkRate, 2 * std::numbers::pi);
    const std::complex<float> z = lowPass_.Filter(std::complex<float>(mixed));

    const size_t slot = at_ % size_t(symbolLength_);
    auto& products = ring_[slot];
    double total = 1e-20;
    double best = 0;
    previousSum_ = sum_;
    for (int k = 0; k < Mfsk::kTones; ++k) {
        const std::complex<float> p = z * std::complex<float>(oscillator_[k]);
        sum_[k] += std::complex<double>(p) - std::complex<double>(products[k]);
        products[k] = p;
        oscillator_[k] *= step_[k];
        const double power = std::norm(sum_[k]);
        total += power;
        best = std::max(best, power);
    }
    ++at_;
    if (slot == 0) {
        // Rounding would build up in the running sums and the oscillators.
        for (int k = 0; k < Mfsk::kTones; ++k) {
            std::complex<double> s{0, 0};
            for (const auto& row : ring_)
                s += std::complex<double>(row[k]);
            sum_[k] = s;
            oscillator_[k] /= std::abs(oscillator_[k]);
        }
        // A neighbour must be clearly better before the instant moves: a
        // slipped symbol garbles the interleaver's next 30.
        const size_t top = size_t(std::max_element(clarity_.begin(), clarity_.end()) - clarity_.begin());
        if (clarity_[top] > 1.05 * clarity_[instant_])
            instant_ = top;
    }
    // A plain mean over the first symbols settles quickly; then a slower average.
    const double weight = std::max(0.1, 1.0 / double(1 + at_ / size_t(symbolLength_)));
    clarity_[slot] += weight * (best / total - clarity_[slot]);
    ++sinceSymbol_;
    if (slot == instant_ && sinceSymbol_ > size_t(symbolLength_ / 2)) {
        sinceSymbol_ = 0;
        quality_ = std::clamp((clarity_[slot] - 0.25) / 0.75, 0.0, 1.0);
        Symbol(out);
    }
}

void MfskDemodulator::Track(int tone)
{
    // A tone off its bin turns the bin's sum by the offset every sample.
    const double turn = std::arg(sum_[tone] * std::conj(previousSum_[tone]));
    const double offsetHz = turn * Mfsk::kWorkRate / (2 * std::numbers::pi);
    if (std::abs(offsetHz) < spacing_ / 2)
        carrier_ += 0.1 * offsetHz;
}

void MfskDemodulator::Symbol(const std::function<void(QChar)>& out)
{
    std::array<double, Mfsk::kTones> power{};
    double total = 1e-20;
    int strongest = 0;
    for (int k = 0; k < Mfsk::kTones; ++k) {
        power[k] = std::norm(sum_[k]);
        total += power[k];
        if (power[k] > power[strongest])
            strongest = k;
    }
    if (tracking_ && power[strongest] > 0.5 * total)
        Track(strongest);
    // Soft bits, first bit first: the strongest tone that sends a 1 there
    // against the strongest that sends a 0, +1 a sure 1, -1 a sure 0.
    std::array<double, Mfsk::kBitsPerTone> soft{};
    for (int n = 0; n < Mfsk::kBitsPerTone; ++n) {
        const int mask = 1 << (Mfsk::kBitsPerTone - 1 - n);
        double one = 0, zero = 0;
        for (int k = 0; k < Mfsk::kTones; ++k) {
            const int index = lowerSideBand_ ? Mfsk::kTones - 1 - k : k;
            double& side = (Mfsk::GrayEncode(index) & mask) ? one : zero;
            side = std::max(side, power[k]);
        }
        soft[n] = (one - zero) / total;
    }
    deinterleaver_.Push(soft);
    for (int n = 0; n < Mfsk::kBitsPerTone; n += 2) {
        std::array<double, 4> cost{};
        for (int s = 0; s < 4; ++s)
            cost[s] = ((s & 2) ? -soft[n] : soft[n]) + ((s & 1) ? -soft[n + 1] : soft[n + 1]);
        const auto bit = viterbi_.Push(cost);
        if (!bit)
            continue;
        if (const auto byte = varicode_.PushBit(*bit)) {
            const QChar c = QChar::fromLatin1(char(*byte));
            if (*byte != 0 && Printable(c) && quality_ >= kMfskSquelch)
                out(c);
        }
    }
}
