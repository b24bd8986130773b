#pragma once

#include <QString>

// The RTS and DTR lines of one serial port, switched from any thread.
class SerialLines {
public:
    enum Line { Rts = 1, Dtr = 2 };

    virtual ~SerialLines() = default;
    virtual QString Device() const = 0;
    virtual bool SetLine(Line line, bool on) = 0;
};
