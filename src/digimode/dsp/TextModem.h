#pragma once

#include <QChar>

#include <functional>
#include <vector>

// A keyboard mode's receiver at one carrier: sound in, characters out.
class TextDemodulator {
public:
    virtual ~TextDemodulator() = default;
    virtual void SetCarrier(double hz) = 0;
    virtual double Carrier() const = 0;
    // AFC: the receiver follows the signal's drift; modes that cannot ignore it.
    virtual void SetTracking(bool) {}
    virtual void Process(const float* samples, size_t count, const std::function<void(QChar)>& out) = 0;
};

// A keyboard mode's transmitter: each call appends whole symbols of sound.
class TextModulator {
public:
    virtual ~TextModulator() = default;
    virtual void SetCarrier(double hz) = 0;
    // What a receiver needs before the text (tone, clock, sync).
    virtual void PushStart(std::vector<float>& out) = 0;
    virtual void PushChar(QChar c, std::vector<float>& out) = 0;
    // A short stretch of signal while no text is waiting.
    virtual void PushIdle(std::vector<float>& out) = 0;
    // What carries the last character through the receiver's decoder.
    virtual void PushEnd(std::vector<float>& out) = 0;
};

// Keyboard text the receivers print: control codes other than line ends,
// tab and back space are dropped.
inline bool Printable(QChar c)
{
    return c.unicode() >= 32 || c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') ||
           c == QLatin1Char('\b');
}
