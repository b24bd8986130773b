#pragma once

#include <QString>

// Finds call signs in received text: fed with every received character.
class CallRecogniser {
public:
    virtual ~CallRecogniser() = default;
    virtual void RxChar(int /*channel*/, const QString& /*strChar*/) {}
    // A received non-word character ends the word at the end of the channel's
    // receive window; called before the character is shown, not while transmitting.
    virtual void RecognizeRxWord(int /*channel*/) {}
    // The last macro sent called CQ: the first call then decoded on channel 0
    // goes into the entry panel.
    virtual void SetCqCalled(bool /*called*/) {}
    // The active receive window was emptied: its info line and remembered calls go too.
    virtual void RxWindowCleared() {}
};
