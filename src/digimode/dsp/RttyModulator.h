#pragma once

#include "digimode/dsp/Baudot.h"

#include <QChar>

#include <vector>

// Sends RTTY as continuous-phase two-tone audio: a start bit (space), five
// data bits lowest first, 1.5 stop bits (mark); mark idles between characters.
class RttyModulator {
public:
    RttyModulator(double sampleRate, double carrierHz, double baud, bool lowerSideBand);

    void SetCarrier(double hz) { carrier_ = hz; }
    void SetSampleRate(double hz) { sampleRate_ = hz; }
    void Reset() { baudot_.Reset(); }
    void PushChar(QChar c, std::vector<float>& out);
    void PushIdle(double bits, std::vector<float>& out);

private:
    void PushBit(bool mark, double bits, std::vector<float>& out);
    void PushCode(int code, std::vector<float>& out);

    double sampleRate_;
    double carrier_;
    double baud_;
    bool lowerSideBand_;
    double phase_ = 0;
    double clock_ = 0;
    BaudotEncoder baudot_;
};
