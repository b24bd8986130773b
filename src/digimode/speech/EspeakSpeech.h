#pragma once

#include "digimode/speech/SpeechOutput.h"

#include <functional>

// Speech through espeak-ng. The library keeps one engine per process, so at
// most one object exists at a time. Without a sound device the engine is not
// ready and nothing is spoken.
class EspeakSpeech : public SpeechOutput {
public:
    // Samples of 16-bit mono sound as espeak-ng synthesises them.
    using SampleSink = std::function<void(const short* samples, int count)>;

    // Plays through the sound device, asynchronously.
    EspeakSpeech();
    // Hands the samples to sink instead of playing them; Speak returns when
    // the text is synthesised.
    explicit EspeakSpeech(SampleSink sink);
    ~EspeakSpeech() override;
    EspeakSpeech(const EspeakSpeech&) = delete;
    EspeakSpeech& operator=(const EspeakSpeech&) = delete;

    bool Ready() const override { return ready_; }
    void Speak(const QString& text) override;

private:
    void Start(int output);

    SampleSink sink_;
    bool ready_ = false;
};
