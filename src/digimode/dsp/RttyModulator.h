#pragma once

#include "digimode/dsp/Baudot.h"
#include "digimode/dsp/ToneWriter.h"

#include <QChar>

#include <vector>

// Sends RTTY as continuous-phase two-tone audio: a start bit (space), five
// data bits lowest first, 1.5 stop bits (mark); mark idles between characters.
class RttyModulator {
public:
    RttyModulator(double sampleRate, double carrierHz, double baud, bool lowerSideBand);

    void SetCarrier(double hz) { carrier_ = hz; }
    void SetSampleRate(double hz) { tones_.SetSampleRate(hz); }
    void Reset() { baudot_.Reset(); }
    void PushChar(QChar c, std::vector<float>& out);
    void PushIdle(double bits, std::vector<float>& out);

private:
    void PushBit(bool mark, double bits, std::vector<float>& out);
    void PushCode(int code, std::vector<float>& out);

    ToneWriter tones_;
    double carrier_;
    double baud_;
    bool lowerSideBand_;
    BaudotEncoder baudot_;
};
