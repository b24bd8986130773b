/*
 * Feeds text to the process-wide espeak-ng engine, which plays it or passes samples back to the
 * caller's sink. The library's callback is a plain function, so it finds the sink through a
 * file-level pointer that the constructor sets and the destructor clears.
 */
#include "digimode/speech/EspeakSpeech.h"

#include "digimode/DigimodeLogging.h"

#include <espeak-ng/speak_lib.h>

namespace {

EspeakSpeech::SampleSink* gSink = nullptr;

// Returning 0 tells espeak-ng to go on; its closing call without samples is not passed to the
// sink.
int SynthCallback(short* samples, int count, espeak_EVENT*) {
    if (gSink && *gSink && samples && count > 0)
        (*gSink)(samples, count);
    return 0;
}

} // namespace

EspeakSpeech::EspeakSpeech() {
    Start(AUDIO_OUTPUT_PLAYBACK);
}

EspeakSpeech::EspeakSpeech(SampleSink sink) : sink_(std::move(sink)) {
    Start(AUDIO_OUTPUT_SYNCHRONOUS);
}

void EspeakSpeech::Start(int output) {
    const int rate = espeak_Initialize(espeak_AUDIO_OUTPUT(output), 0, nullptr, 0);
    if (rate <= 0) {
        qCWarning(lcDigimode) << "espeak-ng did not start; received text is not spoken";
        return;
    }
    if (sink_) {
        gSink = &sink_;
        espeak_SetSynthCallback(SynthCallback);
    }
    ready_ = espeak_SetVoiceByName("en") == EE_OK;
}

EspeakSpeech::~EspeakSpeech() {
    if (gSink == &sink_)
        gSink = nullptr;
    espeak_Terminate();
}

void EspeakSpeech::Speak(const QString& text) {
    if (!ready_ || text.isEmpty())
        return;
    const QByteArray utf8 = text.toUtf8();
    // The size counts the terminating zero: three ASCII letters give 4.
    if (espeak_Synth(utf8.constData(), std::size_t(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                     nullptr, nullptr) != EE_OK)
        qCWarning(lcDigimode) << "espeak-ng could not speak" << text;
}
