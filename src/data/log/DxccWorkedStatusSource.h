#pragma once

#include <QString>

// The worked status of a call's country on a band and mode over the log set,
// computed by the call analysis, which implements it:
// -1 unknown, 0 never worked, 2 new band and mode, 3 new mode, 4 new band,
// 5 worked on both; Worked is set to 1 when the country was worked at all.
class DxccWorkedStatusSource {
public:
    virtual ~DxccWorkedStatusSource() = default;
    virtual int GetDxccWorkedStatus(const QString& band, const QString& mode, int& worked,
                                    const QString& call) = 0;
};
