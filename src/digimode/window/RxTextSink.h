#pragma once

#include <QString>

// Where the received characters of a receive channel go. The window gives each
// channel's engine events to its sink; without one they are shown plainly.
class RxTextSink {
public:
    virtual ~RxTextSink() = default;
    virtual void RxChar(int /*channel*/, const QString& /*strChar*/, int /*wChar*/) {}
    virtual void RxCarrier(int /*channel*/, int /*hz*/) {}
    // The window closes: what the sink still holds is written now.
    virtual void Closing() {}
};
