#pragma once

// Test signals: a PSK31 generator of the tests' own (from the published
// varicode, apart from the modem's encoder), noise, WAV files and the
// character errors of what a receiver printed.

#include "digimode/sound/FileSoundPorts.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <map>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace SignalFiles {

// The published varicode of the characters the tests send.
inline const std::map<char, std::string>& TestVaricode()
{
    static const std::map<char, std::string> table{
        {' ', "1"},        {'e', "11"},       {'t', "101"},      {'o', "111"},       {'a', "1011"},
        {'i', "1101"},     {'n', "1111"},     {'r', "10101"},    {'s', "10111"},     {'l', "11011"},
        {'h', "101011"},   {'d', "101101"},   {'c', "101111"},   {'u', "110111"},    {'m', "111011"},
        {'f', "111101"},   {'p', "111111"},   {'g', "1011011"},  {'y', "1011101"},   {'b', "1011111"},
        {'w', "1101011"},  {'v', "1111011"},  {'k', "10111111"}, {'x', "11011111"},  {'q', "110111111"},
        {'j', "111101011"}, {'z', "111010101"}, {'C', "10101101"}, {'Q', "111011101"}, {'D', "10110101"},
        {'E', "1110111"},  {'K', "101111101"}, {'1', "10111101"}, {'2', "11101101"}, {'3', "11111111"},
        {'4', "101110111"}, {'5', "101011011"}, {'6', "101101011"}, {'8', "110101011"}, {'9', "110110111"}, {'7', "110101101"}, {'0', "10110111"}, {'/', "110101111"}, {'.', "1010111"},
        {',', "1110101"},  {'?', "1010101111"}, {'\n', "11101"},   {'\r', "11111"},
    };
    return table;
}

// PSK31 as a transmitter sends it: reversals, the text with "00" after each
// character, steady carrier; amplitude shaped by a cosine across each reversal.
inline std::vector<float> Psk31(const std::string& text, double carrier, double sampleRate, double baud = 31.25)
{
    std::string bits(48, '0');
    for (char c : text)
        bits += TestVaricode().at(c) + "00";
    bits += std::string(48, '1');
    std::vector<float> out;
    const double perSymbol = sampleRate / baud;
    double level = 1;
    double phase = 0;
    long n = 0;
    for (size_t k = 0; k < bits.size(); ++k) {
        const double next = bits[k] == '0' ? -level : level;
        const long end = long(std::llround((k + 1) * perSymbol));
        for (long start = n; n < end; ++n) {
            const double t = double(n - start) / double(end - start);
            const double amplitude = bits[k] == '0' ? level * std::cos(std::numbers::pi * t) : level;
            out.push_back(float(0.5 * amplitude * std::cos(phase)));
            phase += 2 * std::numbers::pi * carrier / sampleRate;
        }
        level = next;
    }
    return out;
}

// Adds white noise for a signal-to-noise ratio in a bandwidth (power of the
// signal over the noise power within bandwidth Hz).
inline void AddNoise(std::vector<float>& samples, double snrDb, double bandwidth, double sampleRate, unsigned seed = 7)
{
    double power = 0;
    for (float s : samples)
        power += double(s) * s;
    power /= double(samples.size());
    const double noiseInBand = power / std::pow(10.0, snrDb / 10);
    const double sigma = std::sqrt(noiseInBand * (sampleRate / 2) / bandwidth);
    std::mt19937 random(seed);
    std::normal_distribution<double> gauss(0, sigma);
    for (float& s : samples)
        s = float(s + gauss(random));
}

inline bool WriteWav(const QString& path, const std::vector<float>& samples, int rate)
{
    return WavFile::Write(path, samples, rate);
}

// The samples of a 16-bit mono WAV file; empty when it is not one.
inline std::vector<float> ReadWav(const QString& path, int* rate = nullptr)
{
    return WavFile::Read(path, rate, nullptr);
}

// Edits (changed, lost or extra characters) that turn the best-fitting part of
// heard into sent: noise printed before and after the text is free.
inline int EditsFrom(const QString& heard, const QString& sent)
{
    std::vector<int> row(size_t(sent.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    int best = row.back();
    for (const QChar h : heard) {
        std::vector<int> next(row.size());
        for (size_t j = 1; j < row.size(); ++j)
            next[j] = std::min({row[j] + 1, next[j - 1] + 1, row[j - 1] + (sent[qsizetype(j - 1)] == h ? 0 : 1)});
        row = std::move(next);
        best = std::min(best, row.back());
    }
    return best;
}

} // namespace SignalFiles
