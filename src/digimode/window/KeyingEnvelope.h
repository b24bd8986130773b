#pragma once

#include <QPoint>

#include <array>
#include <vector>

// The keying envelope of the received samples: a sliding window of 161 marks
// (a sample louder than 200 marks 1), moved on by 80 at a time; a stretch
// where more than 80 of them are set is drawn raised at 20000, a quiet one on
// the middle line. The marks run on from one wave to the next.
class KeyingEnvelope {
public:
    static constexpr int WaveSampleCount = 2489;
    static constexpr int kMarks = 161;

    // Shapes the first WaveSampleCount samples in place; samples after the
    // last full window stay as they came.
    void Shape(std::vector<int>& samples);
    // The line through the samples in a picture of the given size: the middle
    // line is 0, 47000 reaches the top. Halves round to the even neighbour.
    static std::vector<QPoint> Points(const std::vector<int>& samples, int width, int height);

    int WaveMarkCount() const { return markCount_; }

private:
    std::array<int, kMarks> FMarks{};
    int markCount_ = 0;
};
