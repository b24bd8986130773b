#include "station/keyer/ToneSource.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {
constexpr double kAmplitude = 0.5 * 32767;
} // namespace

ToneSource::ToneSource(int sampleRate, double frequencyHz, int durationMs, QObject* parent)
    : QIODevice(parent), sampleRate_(sampleRate), frequency_(frequencyHz),
      samples_(qint64(sampleRate) * std::max(durationMs, 0) / 1000),
      ramp_(std::min<qint64>(sampleRate / 500, samples_ / 4)) {
    open(QIODevice::ReadOnly);
}

QAudioFormat ToneSource::Format(int sampleRate) {
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

qint16 ToneSource::Sample(qint64 index) const {
    if (index < 0 || index >= samples_)
        return 0;
    double gain = 1.0;
    const qint64 edge = std::min(index, samples_ - 1 - index);
    if (edge < ramp_)
        gain = 0.5 - 0.5 * std::cos(std::numbers::pi * double(edge) / double(ramp_));
    const double phase = 2.0 * std::numbers::pi * frequency_ * double(index) / sampleRate_;
    return static_cast<qint16>(std::lround(kAmplitude * gain * std::sin(phase)));
}

qint64 ToneSource::bytesAvailable() const {
    return (samples_ - position_) * qint64(sizeof(qint16)) + QIODevice::bytesAvailable();
}

qint64 ToneSource::readData(char* data, qint64 maxSize) {
    const qint64 count = std::min(maxSize / qint64(sizeof(qint16)), samples_ - position_);
    auto* out = reinterpret_cast<qint16*>(data);
    for (qint64 i = 0; i < count; ++i)
        out[i] = Sample(position_ + i);
    position_ += count;
    return count * qint64(sizeof(qint16));
}
