#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <vector>

// A recording device as the modem's thread reads it: interleaved frames as
// they arrive. Used on one thread only.
class SoundInput {
public:
    virtual ~SoundInput() = default;
    virtual double Rate() const = 0;
    virtual int Channels() const = 0;
    // Appends the frames that arrived since the last call; false when the
    // device failed or vanished (error says why).
    virtual bool Read(std::vector<float>& frames, QString* error) = 0;
};

// A playback device: mono samples at its rate.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual double Rate() const = 0;
    // Samples that can be written now without waiting.
    virtual size_t Free() const = 0;
    virtual bool Write(const std::vector<float>& samples, QString* error) = 0;
};

// Opens the devices a sound-device text names ("-1", "n", "r,p" or a device name).
struct SoundPortFactory {
    std::function<std::unique_ptr<SoundInput>(const QString& soundId, QString* error)> OpenInput;
    std::function<std::unique_ptr<SoundOutput>(const QString& soundId, QString* error)> OpenOutput;
};
