#pragma once

#include "digimode/speech/SpeechOutput.h"

#include <QString>
#include <QStringList>

// Speech through espeak-ng: its voices are the engines the Voice menu offers.
// The library is one per process; the first object to create speech fixes
// whether it is played on the sound device or only synthesised (tests, where
// the words spoken are kept).
class SpeechEngine : public SpeechOutput {
public:
    enum class Output { Playback, Synthesis };

    explicit SpeechEngine(Output output = Output::Playback) : output_(output) {}
    ~SpeechEngine() override;

    // 0 when speech is ready, non-zero when the library could not start.
    int CreateSpeech();
    bool Ready() const override { return ready_; }
    // The voice names, in the library's order.
    QStringList GetEngines() const;
    bool SelectEngine(const QString& name);
    void Stop();
    void Speak(const QString& text) override;

    // Synthesis output: the words spoken so far, oldest first.
    QStringList SpokenWords() const;

private:
    Output output_;
    bool ready_ = false;
};
