#pragma once

#include <QList>
#include <QString>

class SqlExecutor;

// The band plan of logs.mdb (table Freq_Mode): which band, modes and rig mode
// a frequency belongs to, and the rig mode for a band and digital mode.
class BandPlan {
public:
    // One segment of the plan; frequencies in kHz.
    struct Segment {
        QString Bands;
        QString Modes;
        QString TrcvrMode;
        QString MmvariMode;
        int StartFreq = 0;
        int EndFreq = 0;
        int Preferred = 0;
    };

    explicit BandPlan(const SqlExecutor& logs);

    bool IsEmpty() const;
    // Appends the segments in one transaction; an error throws DatabaseError
    // and adds none.
    void Add(const QList<Segment>& segments) const;

    // The segment holding frequency (kHz; StartFreq inclusive, EndFreq
    // exclusive). Band, Modes and TrcvrMode are emptied first; when a segment
    // with a rig mode is found they, MmvariMode and Frequency (its preferred
    // frequency) take its values and the result is true. Otherwise Frequency
    // and MmvariMode stay as they were. Database errors throw.
    bool FindBandPlan(QString& Band, QString& Modes, QString& TrcvrMode, QString& MmvariMode,
                      int& Frequency) const;

    // The segments FindBandPlan can answer (those with a rig mode), in its
    // order, for a caller that asks about many frequencies in a row.
    QList<Segment> Segments() const;
    // FindBandPlan over segments read before.
    static const Segment* Find(const QList<Segment>& segments, int frequency);

    // The rig mode of the band's row for the digital mode, else of the band's
    // "SSB" row, else empty.
    QString GetTransceiverMode(const QString& Band, const QString& MmvariMode) const;

private:
    const SqlExecutor& logs_;
};
