#pragma once

#include <QString>

// The contest's band and mode lock rules: "TIME_B", "TIME_M", "TIME_1".
struct BandModeLockRules {
    bool LockBand = false;
    bool LockMode = false;
    int Minutes = 0;
};

// The band/mode lock of the contest window: after a contact on a new band or
// in a new mode the main window's band or mode choice stays disabled for
// "TIME_1" minutes. The last band and mode start empty, so the first contact
// saved in the window counts as a change.
class BandModeLock {
public:
    // The clock's tick: true when band or mode changed since last seen.
    bool Watch(const QString& band, const QString& mode);
    // Before a save.
    void BeforeSave(const BandModeLockRules& rules, const QString& band, const QString& mode);
    // After the save: true when the lock starts now.
    bool AfterSave(const BandModeLockRules& rules);
    // The clock's tick while locked: the time left goes down by ms, not below 0.
    void CountDown(int ms);
    // The lock's time is over.
    void End();

    bool Locked() const { return locked_; }
    bool BandLocked() const { return locked_ && band_; }
    bool ModeLocked() const { return locked_ && mode_; }
    int RemainingMs() const { return remaining_; }
    // The time left as "hh:nn:ss".
    QString RemainingText() const;

private:
    QString lastBand_;
    QString lastMode_;
    bool changed_ = false;
    bool locked_ = false;
    bool band_ = false;
    bool mode_ = false;
    int remaining_ = 0;
};
