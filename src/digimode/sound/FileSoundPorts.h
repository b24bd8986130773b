#pragma once

#include "digimode/sound/SoundPorts.h"

#include <QElapsedTimer>

#include <memory>
#include <mutex>

// Sound from a 16-bit PCM WAV file, delivered as a device would: as much as
// the elapsed time times pace allows; silence after the end. A reader that
// comes late gets at most kMostPerRead seconds of sound and the file waits for
// it, so a busy machine delays the sound but never loses any of it.
class WavFileInput : public SoundInput {
public:
    static std::unique_ptr<WavFileInput> Open(const QString& path, double pace, QString* error);

    double Rate() const override { return rate_; }
    int Channels() const override { return channels_; }
    bool Read(std::vector<float>& frames, QString* error) override;

    static constexpr double kMostPerRead = 0.25;

private:
    WavFileInput() = default;
    std::vector<float> samples_;
    double rate_ = 11025;
    int channels_ = 1;
    double pace_ = 1;
    size_t at_ = 0;
    // Sound frames the file owes its reader; grows with the elapsed time.
    double owed_ = 0;
    QElapsedTimer clock_;
    qint64 readAt_ = 0;
};

// Keeps what the modem plays, for tests and recordings; shared with the reader.
class RecordedOutput : public SoundOutput {
public:
    struct Tape {
        std::mutex mutex;
        std::vector<float> samples;
    };
    RecordedOutput(double rate, std::shared_ptr<Tape> tape) : rate_(rate), tape_(std::move(tape)) {}

    double Rate() const override { return rate_; }
    size_t Free() const override { return size_t(rate_ / 10); }
    bool Write(const std::vector<float>& samples, QString* error) override;

private:
    double rate_;
    std::shared_ptr<Tape> tape_;
};

// 16-bit PCM WAV reading and writing for the file ports and the tools.
namespace WavFile {

bool Write(const QString& path, const std::vector<float>& samples, int rate);
// Interleaved samples; empty when the file is not 16-bit PCM WAV.
std::vector<float> Read(const QString& path, int* rate, int* channels);

} // namespace WavFile
