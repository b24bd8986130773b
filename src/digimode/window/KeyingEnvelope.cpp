/*
 * Turns received samples into a two-level keying line: Shape flattens each window to loud or
 * quiet, and Points scales the result to pixels.
 */
#include "digimode/window/KeyingEnvelope.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>

void KeyingEnvelope::Shape(std::vector<int>& samples)
{
    const int count = std::min<int>(WaveSampleCount, int(samples.size()));
    for (int i = 0; i < count; ++i) {
        if (markCount_ <= kMarks - 1) {
            FMarks[size_t(markCount_)] = std::abs(samples[size_t(i)]) > 200 ? 1 : 0;
            ++markCount_;
        }
        // First reached at i = 159 on a fresh object, then every 80 samples. Marks carried from
        // the previous wave count too, so the start index is held at 0.
        if (markCount_ == kMarks - 1) {
            const int loud = std::accumulate(FMarks.begin(), FMarks.end(), 0);
            const int level = loud > 80 ? 20000 : 0;
            for (int j = std::max(0, i - (kMarks - 1)); j <= i; ++j)
                samples[size_t(j)] = level;
            // Keeps the newer half of the marks, so successive windows overlap and the later one
            // redraws the shared samples.
            std::copy(FMarks.begin() + 80, FMarks.end(), FMarks.begin());
            markCount_ = 80;
        }
    }
}

std::vector<QPoint> KeyingEnvelope::Points(const std::vector<int>& samples, int width, int height)
{
    const int half = height / 2;
    const double xs = double(width) / WaveSampleCount;
    const double ys = double(half) / 47000;
    std::vector<QPoint> points;
    points.reserve(samples.size());
    // At height 200 a sample of 20000 lands on y = 57, above the middle line at 100.
    for (size_t i = 0; i < samples.size(); ++i)
        points.emplace_back(int(std::nearbyint(double(i) * xs)), int(std::nearbyint(half - samples[i] * ys)));
    return points;
}
