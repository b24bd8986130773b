#pragma once

#include <QString>

// The digital contest panel: what the window's start, mode changes and close ask of it.
class ContestSide {
public:
    virtual ~ContestSide() = default;
    // At start and after each mode change: the number to send anew.
    virtual void UpdateContestNumber(bool /*force*/) {}
    // Contest mode locks the main window's call and report fields; outside it they are free.
    virtual void LockEntryPanel(bool /*locked*/) {}
    // The contest chosen, kept as "ContestCond" of section "Contest"; empty keeps the stored one.
    virtual QString ContestCond() const { return {}; }
    virtual void Closing() {}
};
