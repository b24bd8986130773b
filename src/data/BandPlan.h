#pragma once

#include <QString>

class SqlExecutor;

// The band plan of logs.mdb (table Freq_Mode): which band, modes and rig mode
// a frequency belongs to, and the rig mode for a band and digital mode.
class BandPlan {
public:
    explicit BandPlan(const SqlExecutor& logs);

    // The segment holding frequency (kHz; StartFreq inclusive, EndFreq
    // exclusive). Band, Modes and TrcvrMode are emptied first; when a segment
    // with a rig mode is found they, MmvariMode and Frequency (its preferred
    // frequency) take its values and the result is true. Otherwise Frequency
    // and MmvariMode stay as they were. Database errors throw.
    bool FindBandPlan(QString& Band, QString& Modes, QString& TrcvrMode, QString& MmvariMode,
                      int& Frequency) const;

    // The rig mode of the band's row for the digital mode, else of the band's
    // "SSB" row, else empty.
    QString GetTransceiverMode(const QString& Band, const QString& MmvariMode) const;

private:
    const SqlExecutor& logs_;
};
