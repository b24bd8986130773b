#pragma once

#include "digimode/ModemCore.h"

#include <QString>

#include <algorithm>
#include <vector>

// The modem core driven as a sound device would drive it.
namespace ModemAudio {

// Everything the modem printed on a channel.
inline QString Printed(const std::vector<ModemEvent>& events, int channel = 0)
{
    QString text;
    for (const ModemEvent& e : events)
        if (e.type == ModemEvent::Type::RxChar && e.channel == channel)
            text += e.text;
    return text;
}

// Feeds the samples in blocks of the size a sound device delivers.
inline std::vector<ModemEvent> Hear(ModemCore& rx, const std::vector<float>& samples)
{
    std::vector<ModemEvent> all;
    for (size_t at = 0; at < samples.size(); at += 512) {
        rx.Receive(samples.data() + at, std::min<size_t>(512, samples.size() - at));
        for (ModemEvent& e : rx.TakeEvents())
            all.push_back(std::move(e));
    }
    return all;
}

// The whole transmission of text, from switching on to the return to
// receive, and silence after it.
inline std::vector<float> Send(ModemCore& tx, const QString& text, double silenceSeconds = 1)
{
    std::vector<float> audio;
    tx.SetTx(true);
    tx.QueueText(text);
    tx.SetReqRx(true);
    for (int guard = 0; tx.Tx() && guard < 100000; ++guard)
        tx.Transmit(1024, audio);
    audio.insert(audio.end(), size_t(silenceSeconds * tx.SampleRate()), 0.0f);
    return audio;
}

} // namespace ModemAudio
