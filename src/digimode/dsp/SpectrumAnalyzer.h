#pragma once

#include <memory>
#include <vector>

// Power spectrum of the received sound through FFTW: a Hann-windowed FFT of
// the last Size samples every Size/2 samples, in dB per bin from 0 Hz.
class SpectrumAnalyzer {
public:
    static constexpr int kSize = 2048;

    SpectrumAnalyzer();
    ~SpectrumAnalyzer();
    SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

    // True when a new line is ready in Levels().
    bool Push(float sample);
    const std::vector<float>& Levels() const { return levels_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<float> levels_;
};

// Where a signal sits in a spectrum line and how far it stands above the noise.
namespace SpectrumReading {

// The median level of the bins from lowHz to highHz: the noise floor.
double NoiseFloor(const std::vector<float>& db, double binHz, double lowHz, double highHz);
// Where a signal of halfWidth sits within width of hz: the place whose mean
// level over the signal's width is highest, refined to the centre of the power
// there. hz itself when the power there above the floor does not stand levelDb
// above the floor of one bin.
double Centre(const std::vector<float>& db, double binHz, double hz, double width, double halfWidth, double floorDb,
              double levelDb);
// The middle between the strongest bin below hz and the strongest above it,
// each searched within width of its tone (hz -/+ shift/2); hz itself unless
// both stand levelDb above the floor.
double TwoToneCentre(const std::vector<float>& db, double binHz, double hz, double shift, double width, double floorDb,
                     double levelDb);
// Mean level within halfWidth of hz less the floor, in dB.
double SignalToNoise(const std::vector<float>& db, double binHz, double hz, double halfWidth, double floorDb);

} // namespace SpectrumReading
