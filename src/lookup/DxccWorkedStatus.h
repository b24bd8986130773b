#pragma once

#include <QString>

// The worked status of a call's country on a band and mode over the log set:
// its codes, its text and the marks the entry panel shows for it.
class DxccWorkedStatus {
public:
    // Worked on this band and on this mode, but never in this combination.
    static constexpr int WorkedApart = -1;
    static constexpr int NewCountry = 0;
    // Worked but not confirmed: understood by the display, never answered by the index.
    static constexpr int NotConfirmed = 1;
    static constexpr int NewBandAndMode = 2;
    static constexpr int NewMode = 3;
    static constexpr int NewBand = 4;
    static constexpr int WorkedBandAndMode = 5;

    struct Answer {
        int Status = WorkedApart;
        // 1 when the country was worked, but not on this band and mode; else 0.
        int Worked = 0;

        bool operator==(const Answer&) const = default;
    };

    // The images shown for a status.
    struct Marks {
        bool NewCall = false;
        bool NewMode = false;
        bool NewBand = false;
        bool Confirm = false;

        bool operator==(const Marks&) const = default;
    };

    // "New " / "No confirm " / "New [BM] " / "New [M] " / "New [B] " for the
    // statuses 0 to 4, then what, " " and text; empty for any other status.
    static QString WorkedStatusText(const QString& what, const QString& text, int status);
    static Marks MarksFor(int status);
};
