#pragma once

#include <QObject>
#include <QThread>

class QAudioSink;
class ToneSource;

// The keyer's 600 Hz sidetone, played through the default sound output on a
// thread of its own. Play may be called from any thread; without a sound
// output nothing is heard.
class Sidetone {
public:
    static constexpr double FrequencyHz = 600;
    static constexpr int SampleRate = 48000;

    Sidetone();
    ~Sidetone();
    Sidetone(const Sidetone&) = delete;
    Sidetone& operator=(const Sidetone&) = delete;

    void Play(int durationMs);

private:
    QThread thread_;
    QObject* player_; // lives on thread_, deleted when it ends
};
