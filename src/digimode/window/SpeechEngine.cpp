#include "digimode/window/SpeechEngine.h"

#include <espeak-ng/speak_lib.h>

#include <QByteArray>
#include <QMutex>
#include <QMutexLocker>

namespace {

struct SpeechState {
    QMutex mutex;
    bool initialised = false;
    int status = -1;
    // Synthesis output: the text being spoken and the words heard of it.
    QByteArray text;
    QStringList words;
    // The library reads its voice files for every listing: once is enough.
    QStringList voices;
    bool voicesListed = false;
};

SpeechState& State() {
    static SpeechState state;
    return state;
}

// Called by the library with each block of samples and its events; word
// events name the spoken word by its position in the UTF-8 text.
int OnSynth(short*, int, espeak_EVENT* events) {
    SpeechState& state = State();
    QMutexLocker lock(&state.mutex);
    for (espeak_EVENT* e = events; e && e->type != espeakEVENT_LIST_TERMINATED; ++e) {
        if (e->type != espeakEVENT_WORD)
            continue;
        const QString text = QString::fromUtf8(state.text);
        state.words << text.mid(e->text_position - 1, e->length);
    }
    return 0;
}

} // namespace

SpeechEngine::~SpeechEngine() {
    if (ready_)
        espeak_Cancel();
}

int SpeechEngine::CreateSpeech() {
    SpeechState& state = State();
    QMutexLocker lock(&state.mutex);
    if (!state.initialised) {
        state.initialised = true;
        const espeak_AUDIO_OUTPUT output =
            output_ == Output::Playback ? AUDIO_OUTPUT_PLAYBACK : AUDIO_OUTPUT_SYNCHRONOUS;
        // The library must never end the program when its data are missing.
        const int rate = espeak_Initialize(output, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
        state.status = rate > 0 ? 0 : 1;
        if (state.status == 0)
            espeak_SetSynthCallback(OnSynth);
    }
    ready_ = state.status == 0;
    return state.status;
}

QStringList SpeechEngine::GetEngines() const {
    if (!ready_)
        return {};
    SpeechState& state = State();
    QMutexLocker lock(&state.mutex);
    if (!state.voicesListed) {
        state.voicesListed = true;
        const espeak_VOICE** voices = espeak_ListVoices(nullptr);
        for (int i = 0; voices && voices[i]; ++i)
            if (voices[i]->name)
                state.voices << QString::fromUtf8(voices[i]->name);
    }
    return state.voices;
}

bool SpeechEngine::SelectEngine(const QString& name) {
    return ready_ && espeak_SetVoiceByName(name.toUtf8().constData()) == EE_OK;
}

void SpeechEngine::Stop() {
    if (ready_)
        espeak_Cancel();
}

void SpeechEngine::Speak(const QString& text) {
    if (!ready_ || text.isEmpty())
        return;
    const QByteArray utf8 = text.toUtf8();
    {
        QMutexLocker lock(&State().mutex);
        State().text = utf8;
    }
    espeak_Synth(utf8.constData(), static_cast<size_t>(utf8.size()) + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8,
                 nullptr, nullptr);
}

QStringList SpeechEngine::SpokenWords() const {
    QMutexLocker lock(&State().mutex);
    return State().words;
}
