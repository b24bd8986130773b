#pragma once

#include <QString>

// The worked status of a call's country on a band and mode over the log set,
// answered by the worked index of the lookup folder:
// 0 never worked, 2 new band and mode, 3 new mode, 4 new band, 5 worked on
// both, -1 worked on the band and in the mode but never both together;
// Worked is 1 when the country was worked, but not on this band and mode.
class DxccWorkedStatusSource {
public:
    virtual ~DxccWorkedStatusSource() = default;
    virtual int GetDxccWorkedStatus(const QString& band, const QString& mode, int& worked,
                                    const QString& call) = 0;
};
