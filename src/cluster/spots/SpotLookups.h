#pragma once

#include <QString>

#include <optional>

// The band-plan segment of a frequency as the spot store keeps it.
struct SpotBandPlanRow {
    QString Band;
    QString Modes;
    QString TrcvrMode;
    QString MmvariMode;
    int Preferred = 0; // kHz
};

// What the log says about a spotted call on a band and mode.
struct SpotWorked {
    int Status = -1;    // worked status of the country
    QString Mark;       // "", "*" or "*!"
    int NeedToWork = 0; // 1: the country was worked, but not on this band and mode
};

// The questions the spot store asks of the band plan, the log and the user
// lists; a test answers them from tables of its own.
class SpotLookups {
public:
    virtual ~SpotLookups() = default;
    // A batch of spots begins: what the answers need may be read once here.
    virtual void BeginBatch() {}
    // The segment holding the whole kHz; none outside the plan.
    virtual std::optional<SpotBandPlanRow> FindBandPlan(int khz) = 0;
    // Never throws: a failing look-up answers status -1 and no mark.
    virtual SpotWorked GetWorkedMark(const QString& call, const QString& band, const QString& mode) = 0;
    // Whether the call's country is confirmed; never throws (false on failure).
    virtual bool Confirmed(const QString& call, const QString& band, const QString& mode) = 0;
    // "L" for a LoTW user followed by "E" for an eQSL user.
    virtual QString UserMarks(const QString& call) = 0;
};
