#pragma once

#include <QString>

// A speech engine the digital-mode window speaks received words through.
class SpeechOutput {
public:
    virtual ~SpeechOutput() = default;
    virtual bool Ready() const = 0;
    // Returns at once; the text is spoken while the caller goes on.
    virtual void Speak(const QString& text) = 0;
};
