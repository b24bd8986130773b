#pragma once

#include <QString>

// Finds call signs in received text: fed with every received character.
class CallRecogniser {
public:
    virtual ~CallRecogniser() = default;
    virtual void RxChar(int /*channel*/, const QString& /*strChar*/) {}
};
