#pragma once

// Test signals: a PSK31 generator of the tests' own (from the published
// varicode, apart from the modem's encoder), noise, and 16-bit mono WAV files.

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cmath>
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
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF");
    u32(uint32_t(36 + samples.size() * 2));
    f.write("WAVEfmt ");
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(rate));
    u32(uint32_t(rate * 2));
    u16(2);
    u16(16);
    f.write("data");
    u32(uint32_t(samples.size() * 2));
    for (float s : samples) {
        const int16_t v = int16_t(std::clamp(s, -1.0f, 1.0f) * 32000);
        f.write(reinterpret_cast<const char*>(&v), 2);
    }
    return true;
}

// The samples of a 16-bit mono WAV file; empty when it is not one.
inline std::vector<float> ReadWav(const QString& path, int* rate = nullptr)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    if (bytes.size() < 44 || !bytes.startsWith("RIFF"))
        return {};
    int at = 12;
    std::vector<float> out;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        uint32_t size = 0;
        memcpy(&size, bytes.constData() + at + 4, 4);
        if (id == "fmt " && rate)
            memcpy(rate, bytes.constData() + at + 12, 4);
        if (id == "data") {
            const int n = int(std::min<qsizetype>(size, bytes.size() - at - 8) / 2);
            for (int i = 0; i < n; ++i) {
                int16_t v = 0;
                memcpy(&v, bytes.constData() + at + 8 + 2 * i, 2);
                out.push_back(float(v) / 32768.0f);
            }
            break;
        }
        at += 8 + int(size);
    }
    return out;
}

} // namespace SignalFiles
