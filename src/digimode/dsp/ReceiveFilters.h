#pragma once

#include <memory>
#include <vector>

// A receive band-pass the operator sets around channel 0's signal. Kind 0 is
// a Kaiser window with value dB stop-band attenuation (low ripple), 1 a
// Blackman-Harris window (steep skirts, deep stop band), 2 a Hamming window
// (flat, narrow transition); taps coefficients.
struct CustomFilter {
    int kind = 0;
    int taps = 120;
    double lowHz = 0;
    double highHz = 0;
    int value = 60;
};

// The band-pass of a CustomFilter as a running FIR filter.
class BandPass {
public:
    BandPass(const CustomFilter& filter, double sampleRate);
    ~BandPass();
    BandPass(const BandPass&) = delete;
    BandPass& operator=(const BandPass&) = delete;

    void Process(std::vector<float>& samples);
    static std::vector<float> Design(const CustomFilter& filter, double sampleRate);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// Narrow notches at audio frequencies, one second-order section each.
class NotchBank {
public:
    void Set(const std::vector<int>& hz, double sampleRate);
    bool Empty() const { return sections_.empty(); }
    void Process(float* samples, size_t count);

private:
    struct Section {
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    std::vector<Section> sections_;
};
