#pragma once

#include <QAudioFormat>
#include <QIODevice>

// A sine tone of an exact length as 16-bit mono samples, with short ramps so
// the key clicks do not sound; it ends (atEnd) after its last sample.
class ToneSource : public QIODevice {
    Q_OBJECT
public:
    ToneSource(int sampleRate, double frequencyHz, int durationMs, QObject* parent = nullptr);

    static QAudioFormat Format(int sampleRate);
    qint64 SampleCount() const { return samples_; }
    qint16 Sample(qint64 index) const;

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    bool atEnd() const override { return position_ >= samples_; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    int sampleRate_;
    double frequency_;
    qint64 samples_;
    qint64 ramp_;
    qint64 position_ = 0;
};
