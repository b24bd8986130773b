#pragma once

#include <QString>

// One thing the modem reports, carried from its thread to the engine object.
struct ModemEvent {
    enum class Type { RxChar, RxCarrier, Mode, Speed, Net, DrawFFT, GetTxChar, TxState, TxCarrier, Ptt, PlayBack, Timing, Error, SoundInput };
    Type type;
    int channel = 0;
    int value = 0;
    double number = 0;
    QString text;
};
